#include "foundation/settings/settings_hold.h"

#include "foundation/settings/ini.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/settings/program_folder.h"
#include "foundation/text/write_failure.h"
#include "support/full_disk.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <functional>
#include <thread>
#include <vector>

using namespace foundation::settings;

namespace {

class SettingsHoldTest : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        writeFile(returnIniFile(), "[ZEIT]\nZyklus=10\n[Keep]\nA=1\n");
        holdRefusedSettings(returnIniFile(), [this](const QString& file, const QString& reason) {
            told_.append(file);
            reasons_.append(reason);
        });
    }
    void TearDown() override {
        stopHoldingRefusedSettings();
        QFile::setPermissions(returnIniFile(), QFile::ReadOwner | QFile::WriteOwner);
        ProgramDirTest::TearDown();
    }

    QStringList told_;
    QStringList reasons_;
};

// Whatever refuses the write, the program goes on with what it wrote, the file stays as it was, the user
// is told once, and no caller meets an exception.
TEST_F(SettingsHoldTest, ARefusedWriteHoldsInMemoryAndIsToldOnce) {
    const QString ini = returnIniFile();
    const QByteArray settings = readFile(ini);
    struct State {
        const char* what;
        std::function<void()> make;
    };
    const std::vector<State> states = {
        {"mode 444", [&] { QFile::setPermissions(ini, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther); }},
        {"mode 000", [&] { QFile::setPermissions(ini, {}); }},
    };
    for (const State& state : states) {
        SCOPED_TRACE(state.what);
        holdRefusedSettings(ini, [this](const QString& file, const QString& reason) {
            told_.append(file);
            reasons_.append(reason);
        });
        told_.clear();
        QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner);
        writeFile(ini, settings);
        state.make();

        EXPECT_NO_THROW(WriteIniInteger("ZEIT", "Zyklus", 60));
        EXPECT_NO_THROW(EraseIniSection("Keep"));
        EXPECT_NO_THROW(IniSaveStrings("LIST", {"a", "b"}));
        EXPECT_EQ(ReadIniInteger("ZEIT", "Zyklus", 0), 60);
        EXPECT_EQ(ReadIniString("Keep", "A", "gone"), "gone");
        QStringList list;
        IniLoadStrings("LIST", list, false);
        EXPECT_EQ(list, QStringList({"a", "b"}));
        EXPECT_EQ(told_, QStringList{ini});
        tellRefusedSettingsOnce();  // the start's notice comes after the first refusal: said once
        EXPECT_EQ(told_.size(), 1);

        QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_EQ(readFile(ini), settings);
    }
}

// The notice says why the file refused the write: a full disk is told as such, not as a read-only file;
// a file found read-only at the start has no reason of the system's.
TEST_F(SettingsHoldTest, TheNoticeCarriesTheReasonOfTheRefusal) {
    {
        const testsupport::FullDisk full;
        ASSERT_TRUE(full.ok());
        EXPECT_NO_THROW(WriteIniInteger("ZEIT", "Zyklus", 60));
    }
    ASSERT_EQ(reasons_.size(), 1);
    EXPECT_EQ(foundation::text::writeFailureOf(reasons_[0]), foundation::text::WriteFailure::NoRoom)
        << reasons_[0].toStdString();
    EXPECT_EQ(ReadIniInteger("ZEIT", "Zyklus", 0), 60);

    stopHoldingRefusedSettings();
    holdRefusedSettings(returnIniFile(), [this](const QString& file, const QString& reason) {
        told_.append(file);
        reasons_.append(reason);
    });
    reasons_.clear();
    QFile::setPermissions(returnIniFile(), QFile::ReadOwner);
    tellRefusedSettingsOnce();
    EXPECT_EQ(reasons_, QStringList{QString()});
}

// Found read-only at the start: the user is told once, also when refused writes follow.
TEST_F(SettingsHoldTest, TheStartsNoticeIsTheOneNotice) {
    QFile::setPermissions(returnIniFile(), QFile::ReadOwner);
    tellRefusedSettingsOnce();
    WriteIniBoolean("ZEIT", "XML", true);
    tellRefusedSettingsOnce();
    EXPECT_EQ(told_.size(), 1);
}

// Only the program's settings file is held: another INI file that refuses a write raises, so that its
// caller can say what failed; and a name that no INI file can store raises also for the held file.
TEST_F(SettingsHoldTest, OtherFilesAndUnstorableNamesStillRaise) {
    QFile::setPermissions(returnIniFile(), QFile::ReadOwner);
    const QString other = folder() + "Export.INI";
    writeFile(other, "[A]\nb=c\n");
    QFile::setPermissions(other, QFile::ReadOwner);
    EXPECT_THROW(fWriteIniString(other, "A", "b", "d"), IniWriteError);
    EXPECT_THROW(fWriteIniString(folder() + "no/such/folder/x.ini", "A", "b", "c"), IniWriteError);
    EXPECT_THROW(WriteIniString("", "b", "c"), IniWriteError);
    EXPECT_THROW(WriteIniString("ZEIT", "a=b", "c"), IniWriteError);
    EXPECT_TRUE(told_.isEmpty());
    WriteIniString("ZEIT", "ok", "1");
    EXPECT_EQ(told_.size(), 1);
    EXPECT_THROW(WriteIniString("ZEIT", "", "c"), IniWriteError);
    EXPECT_EQ(ReadIniString("ZEIT", "ok", ""), "1");
}

// Writes from several threads while the file refuses them: each kept, none lost.
TEST_F(SettingsHoldTest, ThreadsWritingARefusedFileLoseNothing) {
    QFile::setPermissions(returnIniFile(), QFile::ReadOwner);
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([t] {
            for (int i = 0; i < 25; ++i)
                WriteIniInteger("T" + QString::number(t), "K" + QString::number(i), std::int16_t(i));
        });
    for (std::thread& writer : writers)
        writer.join();
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(IniFile(returnIniFile()).keys("T" + QString::number(t)).size(), 25);
    EXPECT_EQ(told_.size(), 1);
}

// Without the program's hold a refused write raises, as every INI write does.
TEST_F(SettingsHoldTest, WithoutTheHoldARefusedWriteRaises) {
    stopHoldingRefusedSettings();
    QFile::setPermissions(returnIniFile(), QFile::ReadOwner);
    EXPECT_THROW(WriteIniInteger("ZEIT", "Zyklus", 60), IniWriteError);
    EXPECT_EQ(ReadIniInteger("ZEIT", "Zyklus", 0), 10);
}

}  // namespace
