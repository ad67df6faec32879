/*
 * Drives a TDLine through its setters and checks the stored value, the mark read by NeedToSave()
 * and the pending display update. The fixture gives a test one line on a derived channel record,
 * with the changed mark cleared, so a mark seen later comes from the test's own calls. Some
 * settings live in the line's own blocks, others are written through to the channel record. The
 * last test works without the fixture and passes one time variable through several lines to find
 * the earliest last sample.
 */
#include "measuring/line/dline.h"

#include "line_fixture.h"

#include <gtest/gtest.h>

namespace ft = foundation::time;
using namespace measuring;
using namespace measuring::line;

namespace {

class Settings : public ::testing::Test {
protected:
    // A new line marks itself changed. The members are built before this body runs, so the mark is
    // cleared here and the counter starts at 0 for the test.
    Settings() {
        services().needToSave = [this] { ++needToSave; };
        line.SetNTS(0);
        needToSave = 0;
    }
    // Declared first so that the services are there before the line is built and still there when
    // it is destroyed, since its destructor uses them.
    measuring::testing::ScopedServices scoped;
    int needToSave = 0;
    // Must stay ahead of line, which takes its address and works on this record for its whole
    // life.
    TKanalRecord record = measuring::testing::derivedRecord(-1, -1);
    TDLine line{&record};
};

TEST_F(Settings, DisplaySettersMarkChangesOnlyWhenTheValueChanges) {
    line.SetFarbe(0x808000);  // the current colour
    line.SetLineDicke(1);
    line.SetLineStyle(1);
    EXPECT_FALSE(line.NeedToSave());
    EXPECT_EQ(line.display().UpdatePending, 0);
    // One real change gives one save request and leaves the redraw pending.
    line.SetFarbe(0x0000FF);
    EXPECT_TRUE(line.NeedToSave());
    EXPECT_EQ(line.display().UpdatePending, 1);
    EXPECT_EQ(needToSave, 1);

    line.SetNTS(0);
    line.SetAlertDelay(0);
    line.SetFireCount(0);
    EXPECT_FALSE(line.NeedToSave());
    line.SetAlertDelay(60);
    EXPECT_TRUE(line.NeedToSave());

    // Four characters go in and the first three are kept.
    line.SetSignChar(QStringLiteral("ABCD"));
    EXPECT_EQ(line.display().SignChar, QStringLiteral("ABC"));
    EXPECT_EQ(line.display().UpdatePending, 0);  // updated at once
}

TEST_F(Settings, ExtensionSettersMarkTheExtensionUsed) {
    line.SetExtInterval(900);
    EXPECT_EQ(line.composition().Used, 1);
    EXPECT_EQ(line.composition().ExtInterval, 900);
    // Sum and mean exclude each other: setting the mean clears the sum flag set just before.
    line.SetIsItSumme(1);
    line.SetIsItMittel(1);
    EXPECT_EQ(line.composition().IsItSumme, 0);
    EXPECT_EQ(line.composition().IsItMittel, 1);
    line.initializeExtVars();
    EXPECT_EQ(line.composition().Used, 0);
    EXPECT_EQ(line.composition().ExtKanal, -1);
}

TEST_F(Settings, ChannelRecordForwarding) {
    line.setAlarmAblauf(3600);
    line.setAlarmSchwellwert(4.5);
    line.SetForceNewDia(1);
    EXPECT_EQ(record.alarmExpiry(), 3600);
    EXPECT_EQ(line.getAlarmAblauf(), 3600);
    EXPECT_EQ(line.getAlarmSchwellwert(), 4.5);
    EXPECT_EQ(line.GetForceNewDia(), 1);
    line.setEinheit(3);
    EXPECT_EQ(record.unitIndex(), 3);
    EXPECT_EQ(line.getEinheit(), 3);

    // Without a channel record the getters answer with the markers for no time and no value.
    TDLine orphan(nullptr);
    EXPECT_EQ(orphan.getAlarmAblauf(), ft::kInvalidTime);
    EXPECT_EQ(orphan.getAlarmSchwellwert(), ft::kNoValue);
}

TEST_F(Settings, AxisAssignmentsWithBackupAndRestore) {
    EXPECT_EQ(line.GetAchse(500), 1);  // never assigned
    line.setAchse(500, 2);
    line.setAchse(501, 3);
    // A second assignment for 500 replaces the first in its place, so 501 stays at the zero-based
    // index 1.
    line.setAchse(500, 4);
    EXPECT_EQ(line.GetAchse(500), 4);
    int index = -1;
    ASSERT_TRUE(line.SearchAchse(501, index));
    EXPECT_EQ(index, 1);

    line.BackUpAchsList();
    line.DeleteAchsenAttachment(500);
    EXPECT_EQ(line.GetAchse(500), 1);
    line.RestoreBackUp();
    EXPECT_EQ(line.GetAchse(500), 4);
    EXPECT_EQ(line.GetAchse(501), 3);
    // Without a backup the assignments are gone.
    line.RestoreBackUp();
    // The first restore used up the backup.
    EXPECT_TRUE(line.display().AchsList.empty());
}

TEST_F(Settings, BarAxisRecordsOneToThree) {
    TStatAchse custom = defaultStatAchse();
    // Index 50 is the last of the record's 51 bytes, so a copy that stops short would show.
    custom[50] = 7;
    line.setStatAchse(2, custom);
    EXPECT_TRUE(line.NeedToSave());
    TStatAchse out;
    line.getStatAchse(2, out);
    EXPECT_EQ(out, custom);
    // Just outside the range on both sides. out still holds the custom record at first, so the
    // getter has to write the default over it.
    for (int n : {0, 4}) {
        line.getStatAchse(n, out);
        EXPECT_EQ(out, defaultStatAchse());
    }
    line.SetNTS(0);
    line.setStatAchse(5, custom);  // ignored, but marked changed all the same
    EXPECT_TRUE(line.NeedToSave());
}

TEST_F(Settings, StatisticsDisplayBackup) {
    line.display().ShowLV = 1;
    line.statistics()->StatValid = 1;
    line.statistics()->Statistics[0] = 3;
    line.BackupShowLV();
    EXPECT_EQ(line.display().ShowLV, 0);
    EXPECT_EQ(line.statistics()->StatValid, 0);
    // Spoils the live value after the backup, so the 3 expected below can come only from the saved
    // copy.
    line.statistics()->Statistics[0] = 9;
    line.RestoreShowLV();
    EXPECT_EQ(line.display().ShowLV, 1);
    EXPECT_EQ(line.statistics()->StatValid, 1);
    EXPECT_EQ(line.statistics()->Statistics[0], 3);
}

TEST(SettingsExport, TheEarliestLastSampleOverAllLines) {
    measuring::testing::ScopedServices scoped;
    measuring::testing::FakeChannel channel;
    TKanalRecord a = measuring::testing::deviceRecord(channel, 1, 1);
    TKanalRecord b = measuring::testing::deviceRecord(channel, 2, 1);
    TKanalRecord f = measuring::testing::derivedRecord(-1, -1);
    TDLine lineA(&a);
    TDLine lineB(&b);
    TDLine formula(&f);
    TWertRecord r;
    BelegeWertRecord(r, 100, 0, 1.0);
    lineA.AddDaten(1, r);
    BelegeWertRecord(r, 90, 0, 1.0);
    lineB.AddDaten(1, r);
    BelegeWertRecord(r, 10, 0, 1.0);
    formula.AddDaten(1, r);  // formula lines do not count
    // Serves as a running minimum, with kInvalidTime meaning none yet: lineA sets 100, the formula
    // line leaves it alone, lineB lowers it to 90. Were the formula line counted, the result would
    // be 10.
    std::int32_t time = ft::kInvalidTime;
    for (const TDLine* line : {&lineA, &formula, &lineB}) {
        line->GetLastTimeToExport(time);
    }
    EXPECT_EQ(time, 90);
    lineA.SetLastExportTime(100);
    EXPECT_EQ(lineA.GetLastExportedTime(), 100);
    lineA.ResetExportFlags();
    EXPECT_EQ(lineA.GetLastExportedTime(), ft::kInvalidTime);
}

}  // namespace
