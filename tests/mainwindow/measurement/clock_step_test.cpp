// Someone sets the clock while the measurement saves into day parts with the text export on: the
// cycles go on, every file stays in time order, and each step is said once.

#include "measurement_fixture.h"

#include "events/store/event_file.h"
#include "events/store/event_file_facade.h"
#include "events/store/event_fixtures.h"
#include "foundation/text/lang.h"
#include "foundation/time/time_scale.h"
#include "logger/setup/cycle_settings.h"
#include "mainwindow/document_samples_support.h"
#include "mainwindow/documents/document_blocks.h"
#include "mainwindow/measurement/part_backup.h"
#include "measuring/cycle/cycle_calls.h"
#include "measuring/list/multi_line.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace mainwindow {
namespace {

using namespace measurement_test;

class ClockStep : public Measurement {
protected:
    // Two hours before the end of today, so that a step forward of half an hour stays in the day.
    std::int32_t at(int k) const { return dayEnd + 1 - 7200 + k * kCycle; }
    static QString text(std::int32_t time) { return ft::rlm().ReturnDateTimeString(time); }

    void stepClock(std::int32_t seconds) {
        clock.step(seconds);
        ASSERT_TRUE(until([this] { return clock.stepTaken(); }));
        idle();
    }
    // The sample times a document file holds, in the order stored.
    static std::vector<std::int32_t> storedTimes(const QString& file) {
        measuring::list::MultiLine().deleteAllDaten();  // a read adds to the lines' samples
        QString error;
        EXPECT_EQ(readDocumentFile(file, &error), DocumentRead::Loaded)
            << file.toStdString() << error.toStdString();
        std::vector<std::int32_t> times;
        for (const auto& [time, value] : mainwindow_test::allSamples())
            times.push_back(time);
        return times;
    }
    // The times of the data rows of an export file, in the order written.
    static QStringList exportedTimes(const QString& part) {
        QStringList rows;
        for (const QByteArray& row : readFile(OnlineTextExport::targetOf(part)).split('\n')) {
            if (!row.isEmpty() && std::isdigit(static_cast<unsigned char>(row.at(0))))
                rows << QString::fromLatin1(row).section(QLatin1Char(';'), 0, 0);
        }
        return rows;
    }
    QStringList texts(const std::vector<std::int32_t>& times) const {
        QStringList out;
        for (std::int32_t t : times)
            out << text(t);
        return out;
    }

    // Four cycles, the clock set back by `back` seconds, two cycles from grid point `firstAfter` on, the
    // clock set forward by half an hour, one more cycle.
    void setBackThenForward(std::int32_t back, int firstAfter) {
        const QString today = saveIntoDayParts(true);
        QStringList logged;
        measurement->peers().log = [&logged](const QString& line) { logged << line; };
        clock.now_ = at(1) - 5;
        start();
        for (int k = 1; k <= 4; ++k)
            cycleAt(at(k), k);
        stepClock(-back);
        cycleAt(at(firstAfter), 5);
        cycleAt(at(firstAfter + 1), 6);
        stepClock(1800);
        const std::int32_t last = at(firstAfter + 1) + 1800 + kCycle;
        cycleAt(last, 7);
        measurement->MessungstoppenClick();
        ASSERT_TRUE(until([this] { return !measurement->measuring(); }));

        const std::vector<std::int32_t> before{at(1), at(2), at(3), at(4)};
        const std::vector<std::int32_t> after{at(firstAfter), at(firstAfter + 1), last};
        const QString kept = numberedPartName(today, 1);
        EXPECT_EQ(storedTimes(kept), before);
        EXPECT_EQ(storedTimes(today), after);
        EXPECT_EQ(exportedTimes(kept).join(" | ").toStdString(), texts(before).join(" | ").toStdString());
        EXPECT_EQ(exportedTimes(today).join(" | ").toStdString(), texts(after).join(" | ").toStdString());
        EXPECT_TRUE(backedUp.contains(QFileInfo(kept).fileName())) << backedUp.join(' ').toStdString();

        // One line for each step and one for the kept part; no cycle is reported skipped.
        const auto naming = [&logged](const QStringList& parts) {
            int n = 0;
            for (const QString& line : logged)
                n += std::all_of(parts.begin(), parts.end(),
                                 [&](const QString& p) { return line.contains(p); });
            return n;
        };
        const std::string all = logged.join('\n').toStdString();
        EXPECT_EQ(naming({text(at(4)), text(at(4) - back)}), 1) << all;
        EXPECT_EQ(naming({QFileInfo(kept).fileName()}), 1) << all;
        EXPECT_EQ(naming({text(at(firstAfter + 1)), text(at(firstAfter + 1) + 1800)}), 1) << all;
        EXPECT_EQ(logged.size(), 3) << all;
        EXPECT_EQ(fileErrors, 0);
    }

    // Four cycles, then the clock set back by 25 s while the keep of the part so far takes `seconds` of
    // the clock (its first sync is that slow); the clock goes on to each grid point up to at(6). Every
    // cycle is stamped with the grid point at which its loggers were asked, and from the first cycle
    // after the keep on each grid point has its cycle.
    void keepTakes(std::int32_t seconds) {
        saveIntoDayParts(true);
        std::mutex lock;
        std::vector<std::pair<std::int32_t, std::int32_t>> asked;  // stamp, clock after the query
        const std::int32_t key = measuring::cycle::CycleCallHandle();
        measuring::cycle::CycleCallClass().addAfterCycle(key, [&](measuring::cycle::tCycleCallClass&) {
            std::lock_guard guard(lock);
            asked.emplace_back(clock.held(), clock.now_.load());
        });
        const auto removeCall = qScopeGuard([key] { measuring::cycle::CycleCallClass().addAfterCycle(key, {}); });
        clock.now_ = at(1) - 5;
        start();
        for (int k = 1; k <= 4; ++k)
            cycleAt(at(k), k);
        std::atomic<bool> slow{true};
        const auto previous = foundation::util::setSyncObserver([&](foundation::util::SyncKind, const QString&) {
            if (slow.exchange(false))
                clock.now_ += seconds;
        });
        const auto restoreObserver = qScopeGuard([&] { foundation::util::setSyncObserver(previous); });
        const std::size_t before = [&] {
            std::lock_guard guard(lock);
            return asked.size();
        }();
        // Whether a cycle after the step asked its loggers at `from` or later.
        const auto queried = [&](std::int32_t from) {
            std::lock_guard guard(lock);
            return std::any_of(asked.begin() + static_cast<std::ptrdiff_t>(before), asked.end(),
                               [from](const auto& a) { return a.second >= from; });
        };
        stepClock(-25);
        // The clock never goes back but where the keep left it.
        for (int k = 2; k <= 6; ++k) {
            clock.now_ = std::max<std::int32_t>(clock.now_, at(k));
            ASSERT_TRUE(until([&] { return queried(at(k)); })) << seconds << " s: no cycle at " << text(at(k)).toStdString();
        }
        cycleAt(clock.now_, 0);
        EXPECT_FALSE(slow) << "the keep made no sync";

        std::lock_guard guard(lock);
        ASSERT_GT(asked.size(), before);
        std::vector<std::int32_t> stamps;
        for (std::size_t i = before; i < asked.size(); ++i) {
            const auto [stamp, wall] = asked[i];
            EXPECT_EQ(text(stamp).toStdString(), text(wall - ft::Longmod(wall, kCycle)).toStdString())
                << seconds << " s, asked at " << text(wall).toStdString();
            stamps.push_back(stamp);
        }
        std::vector<std::int32_t> everyOne;
        for (std::int32_t t = stamps.front(); t <= at(6); t += kCycle)
            everyOne.push_back(t);
        EXPECT_EQ(texts(stamps).join(" | ").toStdString(), texts(everyOne).join(" | ").toStdString()) << seconds << " s";
    }
};

TEST_F(ClockStep, AKeepThatOutlastsACycleTimeIsNoPartOfTheCycleAfterIt) {
    keepTakes(12);
}

TEST_F(ClockStep, AKeepThatOutlastsSeveralCycleTimesIsNoPartOfTheCycleAfterIt) {
    keepTakes(33);
}

TEST_F(ClockStep, SetBackIntoMeasuredTimeKeepsThePartSoFarAndMeasuresTheRepeatedTimesInANewOne) {
    setBackThenForward(25, 2);
}

TEST_F(ClockStep, SetBackBeforeTheFirstSampleKeepsThePartSoFarAndMeasuresOnInANewOne) {
    setBackThenForward(100, -5);
}

// At a step back the part so far keeps its events; the part that goes on under the day's name holds
// only its own and the alarms still open, carried over, as a new day's part does.
TEST_F(ClockStep, AfterASetBackTheNewPartHoldsOnlyItsOwnEventsAndTheOpenAlarms) {
    const QString today = saveIntoDayParts(false);
    events::tEventFile& store = *events::eventFile();
    clock.now_ = at(1) - 5;
    start();
    cycleAt(at(1), 1);
    store.Add(events::test::alarm(events::kUserEvent, at(1) + 1, QStringLiteral("before")));
    store.Add(events::test::alarm(events::kLimitViolation, at(1) + 2, QStringLiteral("open")));
    for (int k = 2; k <= 4; ++k)
        cycleAt(at(k), k);
    stepClock(-25);
    cycleAt(at(2), 5);
    store.Add(events::test::alarm(events::kUserEvent, at(2) + 1, QStringLiteral("after")));
    cycleAt(at(3), 6);
    measurement->MessungstoppenClick();
    ASSERT_TRUE(until([this] { return !measurement->measuring(); }));

    struct Held {
        std::set<std::int32_t> handles;  // of the records not carried over
        QStringList channels;
        QStringList carried;
    };
    const auto heldIn = [](const QString& part) {
        const events::EventFileContent content = events::readEventFile(eventFileBeside(part), 1000);
        EXPECT_TRUE(content.result.ok) << content.result.message.toStdString();
        Held held;
        for (const auto& r : content.records) {
            held.channels << r->channel();
            if (r->carriedOver())
                held.carried << r->channel();
            else
                held.handles.insert(r->handle());
        }
        return held;
    };
    const Held kept = heldIn(numberedPartName(today, 1));
    const Held goingOn = heldIn(today);
    EXPECT_TRUE(kept.channels.contains("before")) << kept.channels.join(' ').toStdString();
    EXPECT_FALSE(kept.channels.contains("open")) << "the open alarm went on with the new part";
    EXPECT_EQ(goingOn.carried, QStringList{"open"}) << goingOn.channels.join(' ').toStdString();
    EXPECT_TRUE(goingOn.channels.contains("after")) << goingOn.channels.join(' ').toStdString();
    for (std::int32_t handle : goingOn.handles)
        EXPECT_FALSE(kept.handles.count(handle)) << "a record of the kept part repeated: handle " << handle;
    EXPECT_EQ(fileErrors, 0);
}

// A step back across midnight goes on in the day before's part: the line that tells of the kept part
// names that file, not the part just kept.
TEST_F(ClockStep, SetBackAcrossMidnightNamesThePartMeasuringGoesOnIn) {
    const QString today = saveIntoDayParts(true);
    std::int32_t from = 0;
    std::int32_t to = 0;
    const QString tomorrow = TDocuments::ErmittleDateiname(ft::kPeriodDay, dayEnd + 5, from, to);
    QStringList logged;
    measurement->peers().log = [&logged](const QString& line) { logged << line; };
    const auto around = [this](int k) { return dayEnd + 1 + k * kCycle; };  // k = 0: midnight
    clock.now_ = around(-2) - 5;
    start();
    for (int k = -2; k <= 1; ++k)
        cycleAt(around(k), k + 3);
    stepClock(-40);
    cycleAt(around(-2), 5);
    const QString said = foundation::text::GetText(0, "StResKeptAtClockSetBack")
                             .arg(QDir::toNativeSeparators(today),
                                  QDir::toNativeSeparators(numberedPartName(tomorrow, 1)));
    EXPECT_TRUE(logged.contains(said)) << logged.join('\n').toStdString();
}

// Saving one document every fifth cycle: at the step back the document is saved and kept under a
// numbered name with the samples so far, and goes on under its own name with the later ones.
TEST_F(ClockStep, SetBackWhileSavingOneDocumentKeepsItSoFarAndGoesOnInOrder) {
    foundation::settings::INIsetSave({5, true, false});
    foundation::settings::INIgetSave();
    const QString document = folder() + "m.VRG";
    documents->setName(document);
    clock.now_ = at(1) - 5;
    start();
    for (int k = 1; k <= 3; ++k)
        cycleAt(at(k), k);
    stepClock(-25);
    cycleAt(at(1), 4);
    cycleAt(at(2), 5);
    measurement->MessungstoppenClick();
    ASSERT_TRUE(until([this] { return !measurement->measuring(); }));
    EXPECT_EQ(storedTimes(numberedPartName(document, 1)), (std::vector<std::int32_t>{at(1), at(2), at(3)}));
    EXPECT_EQ(storedTimes(document), (std::vector<std::int32_t>{at(1), at(2)}));
    EXPECT_EQ(fileErrors, 0);
}

// The watcher's clock-jump message while the measurement ends (a stop waits for the cycle in
// progress) and after it has ended does nothing: the controller is not set up anew, no cycle comes
// after the stop, and the end completes. The cycle the stop came into has not measured yet, and is
// dropped whole.
TEST_F(ClockStep, AClockJumpMessageWhileTheMeasurementEndsOrAfterItDoesNothing) {
    std::mutex gate;
    std::condition_variable opened;
    bool open = false;
    std::atomic<bool> inCycle{false};
    start();
    cycleAt(grid(1), 1);
    measurement->peers().diagramsBeforeCycle = [&] {
        measuring::list::MultiLine().BeforeCycle();
        inCycle = true;
        std::unique_lock lock(gate);
        opened.wait(lock, [&] { return open; });
    };
    clock.now_ = grid(2);
    ASSERT_TRUE(until([&] { return inCycle.load(); }));
    measurement->MessungstoppenClick();
    idle();
    ASSERT_TRUE(measurement->measuring());  // the stop waits for the cycle
    clock.now_ = grid(3);                   // the next cycle is due
    const std::int32_t startTime = logger::setup::Zyklus().getAnfangsZeit();
    target.post(msg::kClockJumped);
    idle();
    EXPECT_EQ(logger::setup::Zyklus().getAnfangsZeit(), startTime) << "the controller was set up anew";
    {
        std::lock_guard lock(gate);
        open = true;
    }
    opened.notify_all();
    ASSERT_TRUE(until([this] { return !measurement->measuring(); }));
    idle();
    EXPECT_EQ(cycles, 1) << "the cycle the stop came into is dropped before it measures";
    target.post(msg::kClockJumped);
    idle();
    EXPECT_FALSE(measurement->measuring());
    EXPECT_EQ(cycles, 1);
}

}  // namespace
}  // namespace mainwindow
