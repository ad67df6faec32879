// The settings as a dialog found them, put back by its Cancel: the very bytes when only the dialog's
// keys changed, and only the dialog's keys when another part of the program wrote meanwhile.

#include "foundation/settings/settings_checkpoint.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/program_folder.h"
#include "program_dir_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace foundation::settings {
namespace {

class SettingsCheckpointTest : public ProgramDirTest {};

// Hand-written, with a comment, blanks around "=", CR LF and no line end at the close: no writer of
// ours lays a file out like that, so only the kept bytes can bring it back.
const QByteArray kOpened =
    "; kept as typed\r\n[ZYKLUS]\r\nSave_After = 5\r\nSAVE_ASPART=1\r\n\r\n[Other]\r\nA=1";

TEST_F(SettingsCheckpointTest, CancelBringsBackTheFileAsItWasWhenOnlyTheKeptKeysChanged) {
    struct Case {
        const char* what;
        std::function<void()> dialogWrites;
    };
    const Case cases[] = {
        {"a kept key changed", [] { WriteIniBoolean("ZYKLUS", "SAVE_ASPART", false); }},
        {"a kept key added", [] { WriteIniBoolean("ZYKLUS", "USEASCII", true); }},
        {"a kept section made", [] { WriteIniBoolean("GWL", "PRINT", true); }},
        {"a key of a kept section", [] { WriteIniString("DECT", "TimeOutFactor", "3"); }},
        {"all at once",
         [] {
             WriteIniInteger("ZYKLUS", "Save_After", 9);
             WriteIniBoolean("ZYKLUS", "USEASCII", true);
             WriteIniBoolean("GWL", "PRINT", true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(returnIniFile(), kOpened);
        const SettingsCheckpoint opened({{"ZYKLUS", "Save_After"},
                                         {"ZYKLUS", "SAVE_ASPART"},
                                         {"ZYKLUS", "USEASCII"},
                                         {"GWL", "PRINT"},
                                         {"DECT", QString()}});
        c.dialogWrites();
        ASSERT_NE(readFile(returnIniFile()), kOpened);
        opened.restore();
        EXPECT_EQ(readFile(returnIniFile()), kOpened);
    }
}

TEST_F(SettingsCheckpointTest, WhatOthersWroteMeanwhileStays) {
    writeFile(returnIniFile(), kOpened);
    const SettingsCheckpoint opened(
        {{"ZYKLUS", "SAVE_ASPART"}, {"ZYKLUS", "USEASCII"}, {"DECT", QString()}, {"GWL", "PRINT"}});
    WriteIniBoolean("ZYKLUS", "SAVE_ASPART", false);
    WriteIniBoolean("GWL", "PRINT", true);
    WriteIniBoolean("ZYKLUS", "USEASCII", true);
    WriteIniString("DECT", "PauseNachAbfrage", "40");
    WriteIniString("Other", "A", "2");  // the program, not the dialog
    WriteIniString("Other", "LastExport", "7");
    opened.restore();
    EXPECT_EQ(ReadIniString("ZYKLUS", "SAVE_ASPART", "-"), "1");
    EXPECT_EQ(ReadIniString("ZYKLUS", "USEASCII", "missing"), "missing");
    EXPECT_EQ(ReadIniString("DECT", "PauseNachAbfrage", "missing"), "missing");
    EXPECT_EQ(ReadIniString("ZYKLUS", "Save_After", "-"), "5");
    EXPECT_EQ(ReadIniString("Other", "A", "-"), "2");
    EXPECT_EQ(ReadIniString("Other", "LastExport", "-"), "7");
    EXPECT_FALSE(IniFile(returnIniFile()).sectionExists("GWL"));
}

}  // namespace
}  // namespace foundation::settings
