/*
 * Feeds setAsideDamagedSettings one file after another and checks which ones it moves away. The
 * rows share one path and run in order, so the second random row comes when the first one's new
 * name is already taken. A returned path is where the bytes went; an empty result means that
 * nothing was moved.
 */
#include "foundation/settings/damaged_settings.h"

#include "foundation/settings/program_dir_fixture.h"

#include <QByteArray>
#include <QFileInfo>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace foundation::settings;

using DamagedSettings = ProgramDirTest;

// Random bytes are set aside unchanged, under a name that does not replace an earlier one; settings in
// any of their usual forms stay where they are.
TEST_F(DamagedSettings, OnlyAFileOfNoTextIsSetAsideAndItsBytesAreKept) {
    QByteArray random(4096, '\0');
    // A fixed seed gives the same bytes in each run, so a failure can be repeated.
    QRandomGenerator generator(117);
    for (char& c : random)
        c = static_cast<char>(generator.bounded(256));
    const struct {
        const char* what;
        QByteArray bytes;
        bool setAside;
    } cases[] = {
        {"random bytes", random, true},
        {"random bytes once more", random, true},
        {"an empty file", {}, false},
        {"settings with CR LF and Latin-1", "[SYSTEM]\r\nName=M\xfcnchen\r\n\x1a", false},
        {"settings with LF and a tab", "[COMSETTINGS]\n\tCom=/dev/ttyS0\n", false},
        {"a section head among control bytes", QByteArray("\x01\x02\n[ZEIT]\nCYCLE=10\n"), false},
    };
    const QString file = folder() + "VRG7.INI";
    QStringList keptAs;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(file, c.bytes);
        const QString aside = setAsideDamagedSettings(file);
        if (!c.setAside) {
            EXPECT_TRUE(aside.isEmpty());
            EXPECT_EQ(readFile(file), c.bytes);
            continue;
        }
        ASSERT_FALSE(aside.isEmpty());
        EXPECT_FALSE(keptAs.contains(aside)) << "an earlier damaged file was replaced";
        keptAs << aside;
        EXPECT_EQ(readFile(aside), c.bytes);
        EXPECT_FALSE(QFileInfo::exists(file));
    }
    // A path with no file behind it gets the same empty answer as a file that stays in place.
    EXPECT_TRUE(setAsideDamagedSettings(folder() + "missing.INI").isEmpty());
}
