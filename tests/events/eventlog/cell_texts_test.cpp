/*
 * Turns event records into the texts of the event log's table cells and compares them with fixed
 * strings, then covers the helpers around that table. Filter dialog values become an EventView,
 * selected channels go through a file and back, and comments are broken into lines by a measuring
 * function. Those parts need no store, since they work on records and values built in the test.
 * Only the hook tests create the global event store, add records to it and count which handlers
 * hear of them.
 */
#include "events/eventlog/cell_texts.h"
#include "events/eventlog/event_times.h"
#include "events/eventlog/filter_view.h"
#include "events/eventlog/store_hooks.h"
#include "events/store/event_file_facade.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/time/rlm.h"

#include <gtest/gtest.h>

namespace events::eventlog {
namespace {

using test::secs;

// Has an upper limit of 12.5 but kNoLimit below, so one record covers both a filled and an empty
// limit cell. It carries kValidityTag, which the pre-alarm test later takes away.
EventRecord limitRecord(std::int32_t time, std::int32_t end) {
    EventRecord r;
    r.set(field::Kind, std::uint8_t{kLimitViolation});
    r.set(field::Time, time);
    r.set(field::EndTime, end);
    r.set(field::Validity, kValidityTag);
    r.setText(field::Channel, QStringLiteral("Ixon 5: Kühlraum"));
    r.set(field::Value, 13.25);
    r.set(field::LowerLimit, kNoLimit);
    r.set(field::UpperLimit, 12.5);
    r.set(field::Decimals, std::uint8_t{2});
    r.set(field::AlarmAckTime, kNoTime);
    return r;
}

TEST(EventLogCells, LimitRowTexts) {
    const std::int32_t t = secs(2026, 3, 1, 10, 0, 0);
    // 90061 s is 86400 + 3600 + 60 + 1, hence one day and 01:01:01. An end before the start is
    // shown as zero, not as a negative time, while an end of kNoTime leaves the cell empty.
    const struct {
        std::int32_t end;
        const char* duration;
    } durations[] = {{t + 90061, "1 01:01:01"}, {t + 59, "00:00:59"}, {t - 5, "00:00:00"}, {kNoTime, ""}};
    for (const auto& c : durations) {
        const EventRecord r = limitRecord(t, c.end);
        EXPECT_EQ(cellText(r, kLimitViolation, 1), QString::fromLatin1(c.duration)) << c.duration;
    }
    const EventRecord r = limitRecord(t, t + 60);
    EXPECT_EQ(cellText(r, kLimitViolation, 0), "01.03.2026 10:00:00");
    EXPECT_EQ(cellText(r, kLimitViolation, 2), QStringLiteral("Ixon 5: Kühlraum"));
    // The record's two decimals shape both numbers, so 12.5 becomes 12.50. The space at the end
    // belongs to the expected text.
    EXPECT_EQ(cellText(r, kLimitViolation, 4), "13.25 ");
    EXPECT_EQ(cellText(r, kLimitViolation, 5), "");  // no lower limit
    EXPECT_EQ(cellText(r, kLimitViolation, 6), "12.50 ");
    EXPECT_EQ(cellText(r, kLimitViolation, 7), "");  // not acknowledged
}

TEST(EventLogCells, CodesOutsideTheirTablesAndOtherKinds) {
    EventRecord action;
    action.set(field::Kind, std::uint8_t{kUserAction});
    // Code 12 falls back to n.A. while 11 still has a text, so the pair pins the upper end of the
    // action codes.
    action.set(field::Action, std::uint8_t{12});
    EXPECT_EQ(cellText(action, kUserAction, 3), "n.A.");
    action.set(field::Action, std::uint8_t{11});
    EXPECT_FALSE(cellText(action, kUserAction, 3).isEmpty());

    EventRecord user;
    user.set(field::Kind, std::uint8_t{kUserEvent});
    // Unlike an unknown action code, a user level or user action out of range gives an empty cell,
    // not n.A.
    user.set(field::UserLevel, std::uint8_t{5});
    user.set(field::UserAction, std::uint8_t{7});
    EXPECT_EQ(cellText(user, kUserEvent, 1), "");
    EXPECT_EQ(cellText(user, kUserEvent, 3), "");
    user.set(field::UserLevel, std::uint8_t{3});
    EXPECT_EQ(cellText(user, kUserEvent, 1), "3");

    EventRecord pen;
    pen.set(field::Kind, std::uint8_t{kPlugInNotification});
    pen.set(field::PlugInStatus, std::uint8_t{3});
    pen.set(field::PlugInStart, 1.0e300);
    EXPECT_EQ(cellText(pen, kPlugInNotification, 2), "");
    EXPECT_EQ(cellText(pen, kPlugInNotification, 0), "");  // cannot be formatted

    EventRecord failure;
    failure.set(field::Kind, std::uint8_t{kSystemFailure});
    // From 8:00 to 10:30 the next day is 24 h + 2 h 30 min. This column keeps counting hours,
    // where the duration of a limit row splits off the days.
    failure.set(field::FailureTime, secs(2026, 3, 1, 8));
    failure.set(field::RestartTime, secs(2026, 3, 2, 10, 30));
    EXPECT_EQ(cellText(failure, kSystemFailure, 2), "26:30:00");  // hours beyond a day
}

TEST(EventLogCells, PreAlarmNeedsTheValidityTag) {
    EventRecord r = limitRecord(0, 0);
    r.set(field::PreAlarm, std::uint8_t{1});
    EXPECT_TRUE(isPreAlarmRow(r));
    // The pre-alarm byte is still 1 here; without the tag it must not be believed.
    r.set(field::Validity, 0);
    EXPECT_FALSE(isPreAlarmRow(r));
}

TEST(EventFilterView, DialogValuesToView) {
    const QDateTime first(QDate(2026, 3, 5), QTime(15, 30));
    const QDateTime last(QDate(2026, 3, 4), QTime(8, 0));  // earlier than first: kept as entered
    // One day takes only the date of the first value and ends at its last second, 86399 s after
    // midnight. The text counts as a prefix only when the last flag is set, so "x" vanishes in the
    // first case. With both flags set the channel list wins over the text; items with a space,
    // semicolon or quote are quoted, and inner quotes doubled.
    const struct {
        const char* name;
        FilterDialogValues values;
        EventView expected;
    } cases[] = {
        {"one day",
         {kFilterOneDay, first, last, true, "x", {}, false, false},
         {secs(2026, 3, 5), secs(2026, 3, 5) + 86399, "", true}},
        {"all", {kFilterAll, first, last, false, "", {}, false, false}, {kNoTime, kNoTime + 1, "", false}},
        {"range as entered",
         {kFilterRange, first, last, true, "", {}, false, false},
         {secs(2026, 3, 5, 15, 30), secs(2026, 3, 4, 8), "", true}},
        {"prefix",
         {kFilterRange, first, first, true, "ixon 5", {}, false, true},
         {secs(2026, 3, 5, 15, 30), secs(2026, 3, 5, 15, 30), "ixon 5", true}},
        {"exact channels",
         {kFilterAll, first, first, true, "ignored", {"A", "B C", "x;\"y"}, true, true},
         {kNoTime, kNoTime + 1, "A;\"B C\";\"x;\"\"y\"", true}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(viewFromDialog(c.values), c.expected) << c.name;
}

class SelectionFileTest : public ProgramDirTest {};

TEST_F(SelectionFileTest, RoundTripAndMissingFile) {
    const QString file = folder() + "selchannels.txt";
    // A missing file reads as an empty selection, not as an error.
    EXPECT_TRUE(readSelectedChannels(file).isEmpty());
    ASSERT_TRUE(writeSelectedChannels(file, {"Ixon 1: A", "Ixon 2: B"}));
    EXPECT_EQ(readSelectedChannels(file), (QStringList{"Ixon 1: A", "Ixon 2: B"}));
}

TEST(CommentBreaking, GreedyLinesAndWordsWiderThanTheLine) {
    // Ten units per character make the sums easy: "aa bb" takes 50 of 60, and adding " cc" would
    // need 80. A word wider than the line gets a line of its own and is never cut.
    const auto width = [](const QString& s) { return int(s.size()) * 10; };
    EXPECT_TRUE(breakCommentLines("", 100, width).isEmpty());
    EXPECT_EQ(breakCommentLines("aa bb cc dd", 60, width), (QStringList{"aa bb", "cc dd"}));
    const QString huge(3000, QLatin1Char('w'));
    EXPECT_EQ(breakCommentLines("a " + huge + " b", 1650, width), (QStringList{"a", huge, "b"}));
}

class StoreHooksTest : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        ASSERT_TRUE(CreateEventHandler(EventStoreSetup{}));
    }
    void TearDown() override {
        // The store is closed before the base fixture takes down the program folder it was created
        // in.
        eventFileExit();
        ProgramDirTest::TearDown();
    }
};

TEST_F(StoreHooksTest, WindowsClosedInAnyOrderGiveTheStoreItsOwnHandlerBack) {
    tEventFile& store = *eventFile();
    int own = 0;
    store.SetOnRecordAdded([&](tEventFile*, std::int32_t, std::uint8_t) { ++own; });
    int a = 0;
    int b = 0;
    const auto keyA = addStoreHooks(store, {[&](std::int32_t, std::uint8_t) { ++a; }, {}});
    const auto keyB = addStoreHooks(store, {[&](std::int32_t, std::uint8_t) { ++b; }, {}});
    EventRecord r;
    r.set(field::Kind, std::uint8_t{kUserAction});
    store.Add(r);
    EXPECT_EQ((std::array{own, a, b}), (std::array{1, 1, 1}));
    // If each window saved the previous handler and put it back on closing, closing the first one
    // would cut off the second, and closing the second would revive the first. The counts show
    // that b still hears the next event and a does not.
    removeStoreHooks(store, keyA);  // the first window closes first
    store.Add(r);
    EXPECT_EQ((std::array{own, a, b}), (std::array{2, 1, 2}));
    removeStoreHooks(store, keyB);
    store.Add(r);
    EXPECT_EQ((std::array{own, a, b}), (std::array{3, 1, 2}));
    EXPECT_EQ(storeHookCount(), 0);
}

}  // namespace
}  // namespace events::eventlog
