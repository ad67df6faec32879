// The in-memory event list: order, per-kind indexes, handles, unacknowledged alarms, alarms moved
// aside around a data-file change, range removal and the list a database load fills.

#include "events/store/file_adapter.h"
#include "foundation/time/rlm.h"

#include "events/store/event_fixtures.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <utility>
#include <vector>

using namespace events;
using namespace events::test;

namespace {

// Each test gets an empty list and a log of what it reported, in order. Tests clear the log after
// their setup when only later notifications count.
class EventList : public ::testing::Test {
protected:
    EventList() {
        list.SetOnAdded([this](std::int32_t h, std::uint8_t k) { told.push_back({h, k}); });
        // Sets the numbering from the handles held. With none held, the first Add returns 0, which
        // the tests below rely on.
        list.GetLargestHandle();
    }

    QString channelOfRow(std::int32_t row, std::uint8_t kind) {
        // Rows count from 1 within one kind. A missing row becomes a readable text, so a failed
        // comparison shows it and no null pointer is followed.
        const EventRecord* r = list.getNamedItem(row, kind);
        return r ? r->channel() : QStringLiteral("<none>");
    }

    TFileBasedEventFileAdapter list;
    std::vector<Told> told;
};

}  // namespace

TEST_F(EventList, AlarmsAreListedByTimeThenChannelOtherKindsInListOrder) {
    list.Add(alarm(kSensorBreak, 500, QStringLiteral("B")));
    list.Add(alarm(kSensorBreak, 500, QStringLiteral("A")));
    list.Add(alarm(kSensorBreak, 400, QStringLiteral("C")));
    list.Add(action(900));
    list.Add(action(100));  // older, but added later: still listed after the first action

    // C comes first with time 400. A and B tie at 500, so the channel decides although B was added
    // first.
    EXPECT_EQ(channelOfRow(1, kSensorBreak), QStringLiteral("C"));
    EXPECT_EQ(channelOfRow(2, kSensorBreak), QStringLiteral("A"));
    EXPECT_EQ(channelOfRow(3, kSensorBreak), QStringLiteral("B"));
    EXPECT_EQ(list.getNamedItem(1, kUserAction)->time(), 900);
    EXPECT_EQ(list.getNamedItem(2, kUserAction)->time(), 100);

    // The same order after the indexes were rebuilt from the list.
    list.preScanList();
    EXPECT_EQ(channelOfRow(2, kSensorBreak), QStringLiteral("A"));
    EXPECT_EQ(list.getNamedItem(2, kUserAction)->time(), 100);

    struct Miss {
        std::int32_t row;
        std::uint8_t kind;
    };
    // Rows 0 and 4 lie on either side of the three sensor breaks, and row 3 lies past the two
    // actions. Kinds 0 and 8 are just outside 1 to 7, and system failure is a real kind with no
    // record held.
    for (const Miss m : {Miss{0, kSensorBreak}, Miss{4, kSensorBreak}, Miss{3, kUserAction}, Miss{1, 0},
                         Miss{1, 8}, Miss{1, kSystemFailure}, Miss{-1, kUserAction}}) {
        EXPECT_EQ(list.getNamedItem(m.row, m.kind), nullptr) << m.row << " " << int(m.kind);
    }
    EXPECT_EQ(list.getSensorBrokenCount(), 3);
    EXPECT_EQ(list.GetActionCount(), 2);
    EXPECT_EQ(list.GetCount(), 5);
}

TEST_F(EventList, HandlesContinueAboveTheLargestHeld) {
    list.GetLargestHandle();
    EXPECT_EQ(list.Add(action(1)), 0);
    EXPECT_EQ(list.Add(action(2)), 1);

    list.Clear();
    list.AddExisting(withHandle(action(3), 9));
    list.AddExisting(withHandle(action(4), 5));
    // AddExisting keeps the handles given, here 9 and then 5. The largest counts, not the last
    // added, so the next Add returns 9 + 1 = 10.
    list.GetLargestHandle();
    EXPECT_EQ(list.Add(action(5)), 10);
    // The held list is sorted by handle whatever the order of adding.
    EXPECT_EQ(list.getItemByHandle(5)->time(), 4);
    EXPECT_EQ(list.getItemByHandle(9)->time(), 3);
    EXPECT_EQ(list.getItemByHandle(7), nullptr);
}

TEST_F(EventList, InsertingBeforeHeldRecordsKeepsTheIndexesPointingAtTheRightRecords) {
    list.AddExisting(withHandle(alarm(kSensorBreak, 100, QStringLiteral("late")), 20));
    list.AddExisting(withHandle(action(300), 21));
    // Sorts in front of both held records and moves them one position up.
    list.AddExisting(withHandle(alarm(kSensorBreak, 50, QStringLiteral("early")), 3));

    EXPECT_EQ(channelOfRow(1, kSensorBreak), QStringLiteral("early"));
    EXPECT_EQ(channelOfRow(2, kSensorBreak), QStringLiteral("late"));
    // The new alarm takes position 0, so the action with handle 21 goes from position 1 to 2. An
    // index still pointing at position 1 would return the record with handle 20.
    ASSERT_NE(list.getNamedItem(1, kUserAction), nullptr);
    EXPECT_EQ(list.getNamedItem(1, kUserAction)->handle(), 21);
}

TEST_F(EventList, UnacknowledgedAlarmLines) {
    const QString t = foundation::time::rlm().ReturnDateTimeString(1000);
    // Values use the system's decimal separator.
    auto num = [](QString text) { return text.replace(QLatin1Char('.'), QLocale::system().decimalPoint()); };
    EventRecord pre = alarm(kLimitViolation, 1000, QStringLiteral("IX01M02"));
    // alarm() has already set the validity tag, without which isPreAlarm() stays false.
    pre.set(field::PreAlarm, std::uint8_t{1});
    pre.set(field::LowerLimit, kNoLimit);
    pre.set(field::UpperLimit, 30.0);
    EventRecord readout = alarm(kSensorBreak, 1000, QStringLiteral("IX01M03"));
    readout.set(field::ReadoutMark, kReadoutMarkTag);
    EventRecord acknowledged = alarm(kLimitViolation, 1000, QStringLiteral("IX01M04"));
    acknowledged.set(field::AlarmAckTime, 1200);

    list.Add(alarm(kSensorBreak, 1000, QStringLiteral("IX01M01")));     // 0
    list.Add(pre);                                                      // 1
    list.Add(alarm(kLimitViolation, 1000, QStringLiteral("IX01M05")));  // 2
    list.Add(alarm(kSystemFailure, 1000, QString()));                   // 3
    list.Add(readout);                                                  // 4
    list.Add(acknowledged);                                             // 5
    list.Add(action(1000));                                             // 6

    QStringList lines;
    list.FillStringsWithUnquit(lines, false);
    const QStringList expected = {
        QStringLiteral("0\tFB\t%1\tIX01M01\t\t\t").arg(t),
        QStringLiteral("1\tPRE\t%1\tIX01M02\t").arg(t) + num("21.50 \t\t30.00 "),
        QStringLiteral("2\tGW\t%1\tIX01M05\t").arg(t) + num("21.50 \t18.00 \t"),
        QStringLiteral("3\tPD\t%1\t").arg(t),
        QStringLiteral("4\tFB\t%1\tIX01M03\t\t\t").arg(t),
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(list.GetUnquitCount(), 5);
    EXPECT_TRUE(list.HasUnquitEvents());

    // Passing true keeps just the alarm with the readout mark. The five lines of the first call
    // are gone, so the method replaces the contents of the list it is given.
    list.FillStringsWithUnquit(lines, true);
    EXPECT_EQ(lines, QStringList{expected[4]});
}

TEST_F(EventList, PendingAlarmsSurviveADataFileChange) {
    EventRecord acknowledged = alarm(kLimitViolation, 100, QStringLiteral("done"));
    acknowledged.set(field::AlarmAckTime, 150);
    list.Add(alarm(kSensorBreak, 90, QStringLiteral("open1")));
    list.Add(acknowledged);
    list.Add(alarm(kSystemFailure, 110, QStringLiteral("open2")));
    list.Add(action(120));
    told.clear();

    list.BackupPendingEvents();
    ASSERT_TRUE(list.HasPending());
    // What is saved with the old file: everything but the open alarms.
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetUnquitCount(), 0);
    EXPECT_EQ(channelOfRow(1, kLimitViolation), QStringLiteral("done"));
    EXPECT_EQ(list.getNamedItem(1, kSensorBreak), nullptr);

    list.Clear();  // the new file's events replace the old ones
    list.Add(action(500));
    told.clear();
    list.RestorePendingEvents();
    EXPECT_FALSE(list.HasPending());
    // Both alarms come back under one notification of handle 0 and kind 0. No event has kind 0, so
    // it can't be mistaken for news of the event with handle 0.
    EXPECT_EQ(told, (std::vector<Told>{{0, 0}}));
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetUnquitCount(), 2);
    for (const auto& [row, kind] : {std::pair{1, kSensorBreak}, std::pair{1, kSystemFailure}}) {
        const EventRecord* r = list.getNamedItem(row, kind);
        ASSERT_NE(r, nullptr);
        // This mark is what keeps a restored alarm in the list when a range removal would
        // otherwise drop it.
        EXPECT_EQ(r->get(field::CarriedOver), 1);
    }
    // As the first event added to the old list, open1 had handle 0 and is found under it again.
    EXPECT_EQ(list.getItemByHandle(0)->channel(), QStringLiteral("open1"));
}

TEST_F(EventList, BackupOfAnEmptyListKeepsNothingAsideAndRestoreTellsNobody) {
    list.BackupPendingEvents();
    EXPECT_FALSE(list.HasPending());
    list.RestorePendingEvents();
    EXPECT_TRUE(told.empty());
}

TEST_F(EventList, RangeRemovalKeepsCarriedOverAlarms) {
    EventRecord carried = alarm(kSensorBreak, 10, QStringLiteral("carried"));
    carried.set(field::CarriedOver, std::uint8_t{1});
    list.Add(carried);
    list.Add(alarm(kSensorBreak, 20, QStringLiteral("old")));
    list.Add(alarm(kSensorBreak, 200, QStringLiteral("in")));
    list.Add(alarm(kSensorBreak, 900, QStringLiteral("late")));

    list.SetRangeRemoved(false);
    // Times 20 and 900 fall outside 100 to 500 and go. Time 10 is outside too, but its CarriedOver
    // mark keeps the record.
    list.FilterInRange(100, 500);
    EXPECT_TRUE(list.RangeRemoved());
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(channelOfRow(1, kSensorBreak), QStringLiteral("carried"));
    EXPECT_EQ(channelOfRow(2, kSensorBreak), QStringLiteral("in"));
    EXPECT_EQ(list.getNamedItem(3, kSensorBreak), nullptr);
}

TEST_F(EventList, FirstAndLastEntryIgnoreNoTime) {
    EXPECT_EQ(list.FirstEntrydate(), kNoTime);
    EXPECT_EQ(list.LastEntryDate(), kNoTime);
    list.Add(action(kNoTime));
    EXPECT_EQ(list.FirstEntrydate(), kNoTime);
    list.Add(action(300));
    // Negative times are real times. kNoTime is itself a negative number far below -5, so a plain
    // minimum would pick it; it has to be skipped.
    list.Add(action(-5));
    EXPECT_EQ(list.FirstEntrydate(), -5);
    EXPECT_EQ(list.LastEntryDate(), 300);
}

TEST_F(EventList, ALoadedListReplacesTheHeldOneOnSwap) {
    list.Add(action(1));
    list.StartTempList();
    list.AddToTempList(withHandle(alarm(kSensorBreak, 700, QStringLiteral("B")), 40));
    list.AddToTempList(withHandle(alarm(kSensorBreak, 600, QStringLiteral("A")), 41));
    EXPECT_EQ(list.GetCount(), 1);  // not visible before the swap
    list.SwapLists();
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetActionCount(), 0);
    EXPECT_EQ(channelOfRow(1, kSensorBreak), QStringLiteral("A"));
    EXPECT_EQ(list.getItemByHandle(40)->channel(), QStringLiteral("B"));

    list.StartTempList();
    list.AddToTempList(action(2));
    list.DiscardTempList();
    list.SwapLists();  // nothing left to swap
    // Swapping in an empty list would leave 0 events. The count of 2 shows that after a discard
    // the swap does nothing.
    EXPECT_EQ(list.GetCount(), 2);
}

TEST_F(EventList, LockedChangesAreToldOnceAtTheEnd) {
    list.LockChanges();
    list.Add(action(1));
    list.Add(action(2));
    list.Change(0, kUserAction, list.getItemByHandle(0));
    EXPECT_TRUE(told.empty());
    list.UnLockChanges();
    // Two additions and one change shrink to one notification for the whole list, sent by the
    // unlock.
    EXPECT_EQ(told, (std::vector<Told>{{0, 0}}));
}
