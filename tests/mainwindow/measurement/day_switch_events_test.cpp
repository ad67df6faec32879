// The event files of the day parts across midnight: each part's event file holds the events of its own
// day, and the next day's begins with the alarms still open, carried over; the day's events are never
// lost on the way, not even when its event file cannot be written at the switch.

#include "measurement_fixture.h"

#include "events/store/event_file.h"
#include "events/store/event_file_facade.h"
#include "events/store/event_fixtures.h"
#include "mainwindow/measurement/part_backup.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <set>

#include <gtest/gtest.h>

namespace mainwindow {
namespace {

using namespace measurement_test;

// What a part's event file holds, read back from the disk.
struct Held {
    std::set<std::int32_t> handles;  // of the records not carried over
    QStringList channels;
    QStringList carried;
};

Held heldIn(const QString& part) {
    const events::EventFileContent content = events::readEventFile(eventFileBeside(part), 1000);
    EXPECT_TRUE(content.result.ok) << part.toStdString() << content.result.message.toStdString();
    Held held;
    for (const auto& r : content.records) {
        held.channels << r->channel();
        if (r->carriedOver()) {
            held.carried << r->channel();
        } else {
            held.handles.insert(r->handle());
        }
    }
    return held;
}

class DaySwitchEvents : public Measurement {
protected:
    // Two cycles of today with an acknowledged alarm and an open one, the switch to tomorrow's part,
    // an event of tomorrow, one more cycle. Before the switch `beforeSwitch` runs.
    void measureAcrossMidnight(const std::function<void()>& beforeSwitch) {
        today = saveIntoDayParts(false);
        std::int32_t from = 0;
        std::int32_t to = 0;
        tomorrow = TDocuments::ErmittleDateiname(ft::kPeriodDay, dayEnd + 5, from, to);
        events::tEventFile& store = *events::eventFile();
        start();
        cycleAt(grid(1), 1);
        const std::int32_t seen =
            store.Add(events::test::alarm(events::kLimitViolation, grid(1) + 1, QStringLiteral("seen")));
        ASSERT_TRUE(store.QuittiereEvent(seen, QStringLiteral("checked")));
        store.Add(events::test::alarm(events::kLimitViolation, grid(1) + 2, QStringLiteral("open")));
        cycleAt(grid(2), 2);
        beforeSwitch();
        cycleAt(grid(3), 3);  // the first cycle of tomorrow
        store.Add(events::test::alarm(events::kUserEvent, grid(3) + 1, QStringLiteral("tomorrow")));
        cycleAt(grid(4), 4);
        measurement->MessungstoppenClick();
        ASSERT_TRUE(until([this] { return !measurement->measuring(); }));
    }

    QString today;
    QString tomorrow;
};

TEST_F(DaySwitchEvents, TheNewDaysPartHoldsOnlyItsOwnEventsAndTheOpenAlarmsCarriedOver) {
    measureAcrossMidnight([] {});
    const Held before = heldIn(today);
    const Held after = heldIn(tomorrow);
    EXPECT_TRUE(before.channels.contains("seen")) << before.channels.join(' ').toStdString();
    EXPECT_TRUE(before.carried.isEmpty()) << before.channels.join(' ').toStdString();
    EXPECT_EQ(after.carried, QStringList{"open"}) << after.channels.join(' ').toStdString();
    EXPECT_TRUE(after.channels.contains("tomorrow")) << after.channels.join(' ').toStdString();
    EXPECT_FALSE(after.channels.contains("seen")) << "today's acknowledged alarm repeated in tomorrow's part";
    for (std::int32_t handle : after.handles)
        EXPECT_FALSE(before.handles.count(handle)) << "a record of today's part repeated: handle " << handle;
    EXPECT_EQ(fileErrors, 0);
}

// Today's event file cannot be replaced at the switch (a folder took its name): its events are not
// dropped, tomorrow's part repeats them instead.
TEST_F(DaySwitchEvents, WhenTodaysEventFileCannotBeWrittenTomorrowsPartKeepsTodaysEvents) {
    measureAcrossMidnight([this] {
        const QString events = eventFileBeside(today);
        ASSERT_TRUE(QFile::remove(events));
        ASSERT_TRUE(QDir().mkpath(events));
    });
    const Held after = heldIn(tomorrow);
    EXPECT_TRUE(after.channels.contains("seen")) << after.channels.join(' ').toStdString();
    EXPECT_EQ(after.carried, QStringList{"open"}) << after.channels.join(' ').toStdString();
    EXPECT_TRUE(after.channels.contains("tomorrow")) << after.channels.join(' ').toStdString();
}

// Runs started from a document with events of its own (the first and a later run of the program):
// the document's event file keeps them and gets none of the run's; the run's first part holds the
// run's own events, its first alarm (raised before the part was written) not carried over, and of the
// document's only the alarm still open, carried over.
TEST_F(DaySwitchEvents, TheFirstPartOfARunHoldsItsOwnEventsAndTheDocumentsOpenAlarmCarriedOver) {
    today = saveIntoDayParts(false);
    const QString document = folder() + "m.VRG";
    const QString documentEvents = eventFileBeside(document);
    events::tEventFile& store = *events::eventFile();
    store.SetFileName(documentEvents);
    const std::int32_t seen =
        store.Add(events::test::alarm(events::kLimitViolation, earlyGrid(1) - 100, QStringLiteral("earlier seen")));
    ASSERT_TRUE(store.QuittiereEvent(seen, QStringLiteral("checked")));
    store.Add(events::test::alarm(events::kLimitViolation, earlyGrid(1) - 90, QStringLiteral("earlier open")));
    store.Add(events::test::alarm(events::kUserEvent, earlyGrid(1) - 80, QStringLiteral("earlier logon")));
    ASSERT_TRUE(store.SaveToFile().ok);
    const QByteArray documentBytes = readFile(documentEvents);

    for (const int firstCycle : {1, 5}) {
        SCOPED_TRACE(firstCycle);
        // The document opened again, its lines empty.
        documents->setName(document);
        measuring::list::MultiLine().deleteAllDaten();
        store.SetFileName(documentEvents);
        ASSERT_TRUE(store.LoadFromFile().ok);
        clock.now_ = earlyGrid(firstCycle) - 5;
        start();
        const QString first = QStringLiteral("first %1").arg(firstCycle);
        store.Add(events::test::alarm(events::kLimitViolation, earlyGrid(firstCycle) - 1, first));
        cycleAt(earlyGrid(firstCycle), cycles + 1);
        cycleAt(earlyGrid(firstCycle + 1), cycles + 1);
        measurement->MessungstoppenClick();
        ASSERT_TRUE(until([this] { return !measurement->measuring(); }));

        const Held part = heldIn(today);
        EXPECT_EQ(part.carried.join('|').toStdString(), "earlier open") << part.channels.join('|').toStdString();
        EXPECT_EQ(part.channels.count(first), 1) << part.channels.join('|').toStdString();
        for (const char* earlier : {"earlier seen", "earlier logon"})
            EXPECT_FALSE(part.channels.contains(QLatin1String(earlier))) << part.channels.join('|').toStdString();
        EXPECT_TRUE(readFile(documentEvents) == documentBytes) << "the document's event file changed";
    }
}

}  // namespace
}  // namespace mainwindow
