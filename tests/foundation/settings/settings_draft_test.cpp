#include "foundation/settings/settings_draft.h"

#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/settings/program_folder.h"
#include "foundation/settings/settings_hold.h"

#include <QFile>

#include <thread>

using namespace foundation::settings;

namespace {

const QByteArray kFound = "[ZYKLUS]\nSave_After=5\nSAVE_ASPART=1\n\n[COMSETTINGS]\nModem=1\n\n[LIST]\nCOUNT=1\nITEM0=a\n";

class SettingsDraftTest : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        writeFile(returnIniFile(), kFound);
    }
    // What a dialog does before its OK: a key set, a key removed, a list section written anew.
    static void changeAsADialogDoes() {
        WriteIniBoolean("COMSETTINGS", "Modem", false);
        WriteIniInteger("ZYKLUS", "Save_After", 9);
        fWriteIniString(returnIniFile(), "NEW", "Key", "v");
        EraseIniSection("LIST");
        IniSaveStrings("LIST2", {"b"});
    }
    static void expectTheDialogsChanges() {
        EXPECT_FALSE(ReadIniBoolean("COMSETTINGS", "Modem", true));
        EXPECT_EQ(ReadIniInteger("ZYKLUS", "Save_After", 0), 9);
        EXPECT_EQ(ReadIniInteger("ZYKLUS", "SAVE_ASPART", 0), 1);
        EXPECT_EQ(ReadIniString("NEW", "Key", ""), "v");
        EXPECT_EQ(ReadIniString("LIST", "ITEM0", "gone"), "gone");
        EXPECT_EQ(ReadIniString("LIST2", "ITEM0", ""), "b");
    }
};

// While the dialog is open the program reads what it changed, the file stays; its OK writes the
// changes, and a key another part of the program wrote meanwhile keeps its value.
TEST_F(SettingsDraftTest, TheFileIsWrittenAtTheOkOnly) {
    SettingsDraft draft;
    changeAsADialogDoes();
    expectTheDialogsChanges();
    EXPECT_EQ(readFile(returnIniFile()), kFound);
    std::thread([] { WriteIniString("OTHER", "Thread", "1"); }).join();  // not the dialog's
    EXPECT_EQ(ReadIniString("OTHER", "Thread", ""), "");  // the draft was taken before
    draft.commit();
    expectTheDialogsChanges();
    EXPECT_EQ(ReadIniString("OTHER", "Thread", ""), "1");
    EXPECT_EQ(ReadIniInteger("ZYKLUS", "SAVE_ASPART", 0), 1);
}

// Left any other way, the dialog leaves the file and the program's reads as they were.
TEST_F(SettingsDraftTest, LeftWithoutOkNothingIsWritten) {
    for (const bool explicitly : {true, false}) {
        SCOPED_TRACE(explicitly);
        {
            SettingsDraft draft;
            changeAsADialogDoes();
            if (explicitly)
                draft.discard();
        }
        EXPECT_EQ(readFile(returnIniFile()), kFound);
        EXPECT_TRUE(ReadIniBoolean("COMSETTINGS", "Modem", false));
    }
}

// A dialog opened from the dialog commits into the outer one: nothing reaches the file before the
// outer OK, and the outer Cancel drops the inner OK as well.
TEST_F(SettingsDraftTest, AnInnerOkWaitsForTheOuterOk) {
    for (const bool outerOk : {false, true}) {
        SCOPED_TRACE(outerOk);
        writeFile(returnIniFile(), kFound);
        SettingsDraft outer;
        WriteIniBoolean("COMSETTINGS", "Modem", false);
        {
            SettingsDraft inner;
            WriteIniInteger("ZYKLUS", "Save_After", 9);
            inner.commit();
        }
        {
            SettingsDraft cancelled;
            WriteIniInteger("ZYKLUS", "SAVE_ASPART", 0);
        }
        EXPECT_EQ(ReadIniInteger("ZYKLUS", "Save_After", 0), 9);
        EXPECT_EQ(ReadIniInteger("ZYKLUS", "SAVE_ASPART", 0), 1);
        EXPECT_EQ(readFile(returnIniFile()), kFound);
        if (outerOk)
            outer.commit();
        else
            outer.discard();
        EXPECT_EQ(ReadIniInteger("ZYKLUS", "Save_After", 0), outerOk ? 9 : 5);
        EXPECT_EQ(ReadIniBoolean("COMSETTINGS", "Modem", true), !outerOk);
    }
}

// The OK of a dialog whose settings file refuses the write: held in memory by the program, the file
// as it was, the user told once.
TEST_F(SettingsDraftTest, AnOkIntoARefusedFileIsHeld) {
    int told = 0;
    holdRefusedSettings(returnIniFile(), [&told](const QString&, const QString&) { ++told; });
    QFile::setPermissions(returnIniFile(), QFile::ReadOwner);
    {
        SettingsDraft draft;
        changeAsADialogDoes();
        EXPECT_NO_THROW(draft.commit());
    }
    expectTheDialogsChanges();
    EXPECT_EQ(told, 1);
    stopHoldingRefusedSettings();
    QFile::setPermissions(returnIniFile(), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(readFile(returnIniFile()), kFound);
}

}  // namespace
