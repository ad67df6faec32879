// Reading an INI file again opens it only when it changed, and every change is seen: by this program's
// writes, by another program's (a new file renamed into place, or the file rewritten in place), and
// twice within one tick of the file system's clock.
#include "foundation/settings/ini_read_cache.h"

#include "foundation/settings/accessors.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/settings/program_folder.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

#include <atomic>

using namespace foundation::settings;

namespace {

class IniReads : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        previous_ = setIniReadObserver([this](const QString&) { ++reads; });
    }
    void TearDown() override {
        setIniReadObserver(previous_);
        ProgramDirTest::TearDown();
    }
    // The file as a run finds it that was written long before (a settings file is written seldom).
    static void age(const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    }
    // Another program replaces the file: a new file renamed into place.
    static void replaceByRename(const QString& path, const QByteArray& bytes) {
        writeFile(path + ".new", bytes);
        ASSERT_EQ(::rename(QFile::encodeName(path + ".new").constData(), QFile::encodeName(path).constData()), 0);
    }

    std::atomic<int> reads{0};

private:
    IniReadObserver previous_;
};

TEST_F(IniReads, AnUnchangedFileIsOpenedOnceHoweverOftenItIsRead) {
    writeFile(returnIniFile(), "[SYSTEM]\nAlwaysAlertPre=1\n[COMSETTINGS]\nModem=1\n[CURRENTMODEM]\nMODEM=X\n");
    age(returnIniFile());
    for (int i = 0; i < 1000; ++i) {
        ASSERT_TRUE(AlwaysAlertPre());
        ASSERT_TRUE(ShouldUseModem());
    }
    EXPECT_EQ(reads, 1);
}

TEST_F(IniReads, EveryChangeIsSeenAtTheNextRead) {
    const QString ini = returnIniFile();
    struct Change {
        const char* how;
        std::function<void(const QByteArray&)> write;
    } changes[] = {
        {"this program's write", [](const QByteArray& v) { WriteIniString("SYSTEM", "Value", QString::fromLatin1(v)); }},
        {"another program's new file", [&](const QByteArray& v) { replaceByRename(ini, "[SYSTEM]\nValue=" + v + "\n"); }},
        {"the file rewritten in place", [&](const QByteArray& v) { writeFile(ini, "[SYSTEM]\nValue=" + v + "\n"); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.how);
        writeFile(ini, "[SYSTEM]\nValue=aa\n");
        age(ini);
        EXPECT_EQ(ReadIniString("SYSTEM", "Value", ""), "aa");
        EXPECT_EQ(ReadIniString("SYSTEM", "Value", ""), "aa");
        // The same length, so that only the file's identity and times tell the change.
        c.write("bb");
        EXPECT_EQ(ReadIniString("SYSTEM", "Value", ""), "bb");
        // A second change at once, within the same tick of the file system's clock.
        c.write("cc");
        EXPECT_EQ(ReadIniString("SYSTEM", "Value", ""), "cc");
        c.write("dd");
        EXPECT_EQ(ReadIniString("SYSTEM", "Value", ""), "dd");
    }
}

TEST_F(IniReads, AMissingFileReadsAsEmptyAndItsCreationIsSeen) {
    const QString ini = returnIniFile();
    EXPECT_EQ(ReadIniString("SYSTEM", "Value", "none"), "none");
    writeFile(ini, "[SYSTEM]\nValue=aa\n");
    age(ini);
    EXPECT_EQ(ReadIniString("SYSTEM", "Value", "none"), "aa");
    QFile::remove(ini);
    EXPECT_EQ(ReadIniString("SYSTEM", "Value", "none"), "none");
}

}  // namespace
