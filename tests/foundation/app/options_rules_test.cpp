/*
 * Checks the rules behind the options: which pages and controls are enabled for an account and its
 * boxes, how two name lengths share one limit, and what writing the options does. The first two
 * tests pass values to plain functions. The WriteOptions tests need a program folder, the
 * program-wide hub and a diagram manager in services(), which the fixture sets up and takes down
 * again. They read the current values, change a few fields, write them back, and look at the file,
 * the held settings and the number of redraws.
 */
#include "foundation/app/options_rules.h"

#include "foundation/app/global_notify.h"
#include "foundation/services.h"
#include "foundation/settings/accessors.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/settings/program_folder.h"
#include "platform/qt_test_app.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace foundation::app {
namespace {

TEST(OptionsRules, EnablingFollowsTheAccountsAndTheBoxes) {
    // One row of the table. Rows are filled by position, so the order of the flags after pages
    // must match the columns below; what names the row when a check fails.
    struct Case {
        const char* what;
        OptionsAccess access;
        OptionsChecks checks;
        std::array<bool, kOptionPageCount> pages;
        bool eventControls, external, externalConfigure, autoPrint, autoPrintConfigure, relays, zip, clear;
    };
    // The accounts differ in few flags: none and admin in the first only, admin and locked in the
    // second only, admin and mainUser in the last only, and plainUser has the third set on top of
    // mainUser.
    const OptionsAccess none{false, true, false, true};
    const OptionsAccess admin{true, true, false, true};
    const OptionsAccess mainUser{true, true, false, false};
    const OptionsAccess plainUser{true, true, true, false};
    const OptionsAccess locked{true, false, false, true};
    const OptionsChecks all{true, true, true, true, true};
    OptionsChecks noEvents = all;
    noEvents.useEV = false;
    // Only the first box stays on.
    OptionsChecks unchecked{true, false, false, false, false};
    // Copied into Case::pages, so this compiles only while kOptionPageCount is seven.
    const std::array<bool, 7> everyPage{true, true, true, true, true, true, true};
    const std::array<bool, 7> firstAndLast{true, false, false, false, false, false, true};
    // With events off the administrator loses the event controls, external alarm, auto print,
    // relay panel and both configure entries, but keeps the zip box. Clearing the relay
    // assignments is enabled only in the rows without accounts. Main user, plain user and locked
    // system all end with the first and last page and the event controls.
    const std::vector<Case> cases = {
        {"no accounts", none, all, {true, true, false, false, false, true, true}, true, true, true, false, false,
         false, true, true},
        {"no accounts, events off", none, noEvents, {true, true, false, false, false, true, true}, false, false,
         false, false, false, false, true, true},
        {"administrator", admin, all, everyPage, true, true, true, true, true, true, true, false},
        {"administrator, boxes off", admin, unchecked, everyPage, true, true, false, true, false, false, false, false},
        {"administrator, events off", admin, noEvents, everyPage, false, false, false, false, false, false, true,
         false},
        {"main user", mainUser, all, firstAndLast, true, false, false, false, false, false, false, false},
        {"plain user", plainUser, all, firstAndLast, true, false, false, false, false, false, false, false},
        {"system locked", locked, all, firstAndLast, true, false, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        // The checks below do not stop the test, so one wrong row does not hide the others.
        const OptionsEnabling e = optionsEnabling(c.access, c.checks);
        EXPECT_EQ(e.pages, c.pages) << c.what;
        EXPECT_EQ(e.eventControls, c.eventControls) << c.what;
        EXPECT_EQ(e.externalAlarm, c.external) << c.what;
        EXPECT_EQ(e.externalConfigure, c.externalConfigure) << c.what;
        EXPECT_EQ(e.autoPrint, c.autoPrint) << c.what;
        EXPECT_EQ(e.autoPrintConfigure, c.autoPrintConfigure) << c.what;
        EXPECT_EQ(e.relayPanel, c.relays) << c.what;
        EXPECT_EQ(e.zipRunErrors, c.zip) << c.what;
        EXPECT_EQ(e.clearRelayAssignments, c.clear) << c.what;
    }
}

TEST(OptionsRules, TheTwoNameLengthsShareSixteenCharacters) {
    // The raised length comes first, the other one second. 9 leaves 16 - 9 = 7, so 8 shrinks to 7;
    // 8 and 8 fit exactly; 4 and 3 are below the limit and the 3 is not raised to fill it.
    EXPECT_EQ(otherNameLengthAfterRaise(9, 8), 7);
    EXPECT_EQ(otherNameLengthAfterRaise(8, 8), 8);
    EXPECT_EQ(otherNameLengthAfterRaise(4, 3), 3);
    // Both lengths are passed by reference and may be changed: with both at 0 the channel length
    // becomes 16.
    int device = 0, channel = 0;
    EXPECT_TRUE(validateNameLengths(device, channel));
    EXPECT_EQ(channel, 16);
    // 10 + 7 = 17 is over the limit of 16 and is rejected.
    device = 10;
    channel = 7;
    EXPECT_FALSE(validateNameLengths(device, channel));
    // 16 + 0 just fits. The channel length stays 0, as the device length is not 0 here.
    device = 16;
    channel = 0;
    EXPECT_TRUE(validateNameLengths(device, channel));
    EXPECT_EQ(channel, 0);
}

// Stands in for the diagram manager and counts the line diagram redraws; the other notification is
// ignored.
class CountingDiagrams final : public DiagramManager {
public:
    int redraws = 0;
    void InvalidateAfterDelete() override {}
    void InvalidateLineDias() override { ++redraws; }
};

class WriteOptionsTest : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        testsupport::coreApp();
        CreateGlobalNotify();
        // services() now points into this fixture, so TearDown has to clear the pointer before the
        // fixture is destroyed.
        services().diagrams = &diagrams;
        settings::RequeryZeit();
    }
    void TearDown() override {
        services().diagrams = nullptr;
        // Ends the hub made in SetUp. CreateGlobalNotify keeps an existing hub, so without this a
        // measuring flag set by one test would carry over into the next.
        GlobalExit();
        settings::detail::resetForTesting();
        ProgramDirTest::TearDown();
    }
    // "section/key" of every line, in file order.
    QStringList keysInFile() const {
        QStringList keys;
        QString section;
        // For "[GWL]" the bracket is at index 4, so three characters from index 1 give GWL. Lines
        // that neither open a section nor contain '=' are skipped.
        for (const QString& line : QString::fromUtf8(readFile(settings::returnIniFile())).split('\n')) {
            if (line.startsWith('['))
                section = line.mid(1, line.indexOf(']') - 1);
            else if (line.contains('='))
                keys << section + "/" + line.left(line.indexOf('='));
        }
        return keys;
    }
    CountingDiagrams diagrams;
};

TEST_F(WriteOptionsTest, OkWritesTheKeysInOrderAndReReadsTheHeldSettings) {
    settings::OptionValues v = settings::readOptionValues();
    v.deviceNameLength = 9;
    v.channelNameLength = 7;
    v.overflowMinutes = 5;
    WriteOptions(v);
    // Sections in the order of their first key, keys in the order written (ZEIT and Zeit are one).
    EXPECT_EQ(keysInFile(),
              QStringList({"ZEIT/XML", "ZEIT/XMLProgID", "ZEIT/System", "ZEIT/Overflow", "ZEIT/TIMESYNC",
                           "ZEIT/CYCLEDELAYWAIT", "Optionen/Anzeigen", "GWL/QUITAUTOPRINT", "GWL/SOUND", "GWL/BROKEN",
                           "GWL/EMAIL", "GWL/RESTART", "GWL/PWSaveStart", "GWL/UseEV", "GWL/DeviceNameLength",
                           "GWL/ChannelNameLength", "LSP/SPEvents", "SYSTEM/Abgleich", "SYSTEM/Backup",
                           "SYSTEM/ForceRecalculate", "SYSTEM/bakfile", "SYSTEM/UseRelais", "SYSTEM/ADRALarm",
                           "SYSTEM/IndRelais", "CONFIGCHECK/DOCHECK", "RUNERROR/CREATE", "RUNERROR/ZIPIT", "DP/Screen",
                           "DP/ScreenDelta", "DP/Printer", "DP/PrinterDelta"}));
    EXPECT_EQ(settings::cachedSettings().deviceNameLength, 9);
    // The option is given in minutes and held in seconds: 5 * 60 = 300.
    EXPECT_EQ(settings::cachedSettings().overflowSeconds, 300);
    EXPECT_EQ(diagrams.redraws, 0);
}

// A redraw needs two things at once: the reduction goes from on to off, and a measurement is
// running. Each write below leaves out one of them, except the third.
TEST_F(WriteOptionsTest, SwitchingOffThePointReductionWhileMeasuringRedrawsTheLineDiagrams) {
    settings::OptionValues v = settings::readOptionValues();
    v.screenReduction = false;
    WriteOptions(v);  // not measuring
    EXPECT_EQ(diagrams.redraws, 0);
    GlobalNotify()->setMessungLaeuft(true);
    v.screenReduction = true;
    WriteOptions(v);  // switched on
    EXPECT_EQ(diagrams.redraws, 0);
    v.screenReduction = false;
    WriteOptions(v);  // switched off while measuring
    EXPECT_EQ(diagrams.redraws, 1);
    // The write before already left the reduction off, so nothing changes here and the count stays
    // at 1.
    WriteOptions(v);  // already off
    EXPECT_EQ(diagrams.redraws, 1);
}

}  // namespace
}  // namespace foundation::app
