// The online measurement while the main thread or the cycle thread gets no processor for a while, on a
// clock the test moves by hand: every grid point is stored once under its own time or named as skipped.

#include "measurement_fixture.h"

#include "foundation/text/lang.h"
#include "foundation/time/markers.h"
#include "mainwindow/measurement/answer_watch.h"
#include "measuring/cycle/cycle_calls.h"
#include "measuring/cycle/value_table_lock.h"
#include "measuring/list/cycle_hooks.h"

#include <QRegularExpression>
#include <QScopeGuard>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>

#include <gtest/gtest.h>

namespace mainwindow {
namespace {

using namespace measurement_test;

// The program's value-table lock, noting the cycle whose commit it released last.
class ObservedTableLock final : public measuring::cycle::ValueTableLock {
public:
    ObservedTableLock(measuring::cycle::ValueTableLock& inner, HandClock& clock)
        : inner_(inner), clock_(clock) {}
    void lock() override { inner_.lock(); }
    void unlock() override {
        inner_.unlock();
        clock_.watchThisThread();
        readsAtRelease = clock_.watchedMonotonicReads.load();
        released = committed.load();
    }
    std::atomic<std::int32_t> committed{ft::kInvalidTime};  // set when the lines committed a cycle
    std::atomic<std::int32_t> released{ft::kInvalidTime};
    std::atomic<int> readsAtRelease{0};

private:
    measuring::cycle::ValueTableLock& inner_;
    HandClock& clock_;
};

// Long runs in which the main thread or the cycle thread gets no processor for a while. Whatever the
// threads meet, every grid point from the first cycle to the last is stored once, under its own time, or
// named as skipped in the log; the online text export holds the same cycles under the same times.
class StarvedMeasurement : public Measurement {
protected:
    void SetUp() override {
        Measurement::SetUp();
        if (HasFatalFailure())
            return;
        programLock = measuring::list::cycleHooks().valueTableLock;
        ASSERT_NE(programLock, nullptr);
        tableLock = std::make_unique<ObservedTableLock>(*programLock, clock);
        measuring::list::cycleHooks().valueTableLock = tableLock.get();
        measuring::list::MultiLine().SetOnAllAdded(
            [this] { tableLock->committed = ft::rlm().GetTimeHolded(); });
        measurement->peers().diagramsBeforeCycle = [this] {
            measuring::list::MultiLine().BeforeCycle();
            begun = ft::rlm().GetTimeHolded();
            if (parkInCycle.exchange(false))
                park();
        };
        measurement->peers().log = [this](const QString& text) { logged << text; };
        foundation::settings::INIsetSave({5, true, true});
        foundation::settings::INIgetSave();
        foundation::settings::DaylySetSave(ft::kPeriodDay, true, QString(), false);  // online text export
        foundation::settings::DaylyGetSave();
        clock.now_ = at(1) - 5;
    }
    void TearDown() override {
        openGate();
        if (measurement && measurement->measuring()) {
            measurement->MessungstoppenClick();
            until([this] { return !measurement->measuring(); });
        }
        measuring::list::MultiLine().SetOnAllAdded({});
        measuring::list::cycleHooks().valueTableLock = programLock;
        Measurement::TearDown();
    }
    // Grid point k of the runs, well inside today.
    std::int32_t at(int k) const { return dayEnd + 1 - 3000 + k * kCycle; }

    // Waits, without taking events, until the controller has read the clocks after the cycle released
    // the tables: it has then set its next due time from the time the cycle ended, so that moving the
    // clock on does not make the cycle end late.
    void awaitNextDueTime() {
        ASSERT_TRUE(testsupport::eventually(
            [this] { return clock.watchedMonotonicReads >= tableLock->readsAtRelease + 2; }));
    }
    // Holds the cycle thread where it is until openGate().
    void park() {
        std::unique_lock lock(gate);
        parked = true;
        opened.wait(lock, [this] { return open; });
        parked = false;
        open = false;
    }
    void openGate() {
        std::lock_guard lock(gate);
        open = true;
        opened.notify_all();
    }
    // Until the guard goes, the cycle thread is held between two cycles whenever parkBetween is set.
    auto parkBetweenCyclesWhenAsked() {
        const std::int32_t key = measuring::cycle::CycleCallHandle();
        measuring::cycle::CycleCallClass().addBeforeCycle(key, [this](measuring::cycle::tCycleCallClass&) {
            if (parkBetween.exchange(false))
                park();
        });
        return qScopeGuard([key] { measuring::cycle::CycleCallClass().addBeforeCycle(key, {}); });
    }
    bool isParked() {
        std::lock_guard lock(gate);
        return parked;
    }

    // last: the grid point of the last cycle measured.
    void stopAndCheck(int last) {
        ASSERT_TRUE(until([&] { return cycles == measured; })) << measured << " measured; " << state();
        measurement->MessungstoppenClick();
        ASSERT_TRUE(until([this] { return !measurement->measuring(); }));
        std::vector<std::int32_t> times;
        const auto* line = measuring::list::MultiLine().FindALineByDeviceAndChannel(1, 1);
        for (std::int32_t i = 1; i <= line->getAnzahl(); ++i) {
            measuring::line::TWertRecord r;
            line->getDaten(i, r);
            times.push_back(r.Zeit);
        }
        ASSERT_EQ(static_cast<int>(times.size()), measured);
        EXPECT_EQ(times.front(), at(1));
        EXPECT_EQ(times.back(), at(last));
        const auto text = [](std::int32_t t) { return ft::rlm().ReturnDateTimeString(t); };
        // The log names each run of skipped cycles once when it starts and once with its span and the count
        // of the cycles skipped in it (the grid points of the span not stored); the end of measuring ends
        // a run still open. A run may reach past the last cycle stored.
        const QString runStarts = foundation::text::GetText(0, QStringLiteral("StResCyclesSkipping"))
                                      .section(QStringLiteral("%1"), 0, 0);
        const QRegularExpression runCount(QStringLiteral("\\((\\d+) "));
        const auto runs = [&](bool started) {
            return static_cast<int>(std::count_if(logged.begin(), logged.end(), [&](const QString& entry) {
                return started ? entry.startsWith(runStarts) : runCount.match(entry).hasMatch();
            }));
        };
        ASSERT_TRUE(until([&] { return runs(false) == runs(true); })) << logged.join('\n').toStdString();
        std::map<QString, int> gridOf;
        for (int k = 0; k <= last + 10; ++k)
            gridOf[text(at(k))] = k;
        const std::set<std::int32_t> storedTimes(times.begin(), times.end());
        std::set<int> reported;
        for (const QString& entry : logged) {
            const QRegularExpressionMatch count = runCount.match(entry);
            if (!count.hasMatch())
                continue;
            std::vector<int> named;
            for (const auto& [name, k] : gridOf) {
                if (entry.contains(name))
                    named.push_back(k);
            }
            ASSERT_FALSE(named.empty()) << entry.toStdString();
            int skipped = 0;
            for (int k = *std::min_element(named.begin(), named.end());
                 k <= *std::max_element(named.begin(), named.end()); ++k) {
                if (storedTimes.count(at(k)))
                    continue;
                ++skipped;
                EXPECT_TRUE(reported.insert(k).second) << "reported twice: " << text(at(k)).toStdString();
            }
            EXPECT_EQ(skipped, count.captured(1).toInt()) << entry.toStdString();
        }
        QStringList stored;
        for (std::size_t i = 0; i < times.size(); ++i) {
            stored << text(times[i]);
            if (i == 0)
                continue;
            ASSERT_GT(times[i], times[i - 1]) << "a time twice or back: " << text(times[i]).toStdString();
            EXPECT_EQ((times[i] - at(0)) % kCycle, 0) << text(times[i]).toStdString();
            for (std::int32_t t = times[i - 1] + kCycle; t < times[i]; t += kCycle)
                EXPECT_TRUE(reported.count((t - at(0)) / kCycle)) << "no word of " << text(t).toStdString();
        }
        const auto reportedUpToLast =
            std::count_if(reported.begin(), reported.end(), [&](int k) { return k <= last; });
        EXPECT_EQ(static_cast<int>(reportedUpToLast + times.size()), last) << logged.join('\n').toStdString();
        std::int32_t from = 0;
        std::int32_t to = 0;
        const QString today = TDocuments::ErmittleDateiname(ft::kPeriodDay, at(1), from, to);
        QStringList exported;
        for (const QByteArray& row : readFile(OnlineTextExport::targetOf(today)).split('\n')) {
            if (!row.isEmpty() && std::isdigit(static_cast<unsigned char>(row.at(0))))
                exported << QString::fromLatin1(row).section(QLatin1Char(';'), 0, 0);
        }
        EXPECT_EQ(exported.join(" | ").toStdString(), stored.join(" | ").toStdString());
        EXPECT_EQ(fileErrors, 0);
    }

    measuring::cycle::ValueTableLock* programLock = nullptr;
    std::unique_ptr<ObservedTableLock> tableLock;
    std::atomic<std::int32_t> begun{ft::kInvalidTime};
    std::atomic<bool> parkInCycle{false};
    std::atomic<bool> parkBetween{false};
    std::mutex gate;
    std::condition_variable opened;
    bool parked = false;
    bool open = false;
    QStringList logged;
    int measured = 0;
    // What a failed wait saw.
    std::string state() {
        return "clock " + std::to_string(clock.now_ - at(0)) + ", begun " + std::to_string(begun - at(0)) +
               ", released " + std::to_string(tableLock->released - at(0)) + ", cycles " +
               std::to_string(cycles) + ", measuring " + std::to_string(measurement->measuring()) + "\n" +
               logged.join('\n').toStdString();
    }
};

// The main thread stops taking its events as soon as a cycle has released the value tables, so its
// after-cycle work is still waiting when the next cycle holds its time; every tenth time it also stays
// away while that next cycle waits for the tables until two more grid points have passed.
TEST_F(StarvedMeasurement, AStarvedMainThreadStoresEachCycleOnceUnderItsOwnTimeOrReportsIt) {
    start();
    clock.now_ = at(1);
    ASSERT_TRUE(until([&] { return tableLock->released == at(1); }));
    awaitNextDueTime();
    measured = 1;
    int next = 2;
    int current = 1;
    for (int step = 1; step <= 100; ++step) {
        clock.now_ = at(next);
        ASSERT_TRUE(testsupport::eventually([&] { return begun == at(next); })) << step << ' ' << state();
        current = next;
        if (step % 10 == 0) {
            clock.now_ = at(next + 2) + kCycle / 2;
            next += 3;
        } else {
            next += 1;
        }
        ++measured;
        ASSERT_TRUE(until([&] { return tableLock->released == at(current); })) << step << ' ' << state();
        awaitNextDueTime();
    }
    stopAndCheck(current);
}

// The cycle thread is held, in turn, inside a cycle and between two cycles, while the clock passes
// two more grid points; the main thread keeps taking its events.
TEST_F(StarvedMeasurement, AStarvedCycleThreadStoresEachCycleOnceUnderItsOwnTimeOrReportsIt) {
    const auto unhook = parkBetweenCyclesWhenAsked();
    start();
    int next = 1;
    int stamped = 1;
    for (int step = 0; step <= 100; ++step) {
        stamped = next;
        if (step % 3 == 1) {
            parkInCycle = true;  // held inside the cycle: it is stored late under its own time
            clock.now_ = at(next);
            ASSERT_TRUE(until([&] { return isParked(); })) << step << ' ' << state();
            clock.now_ = at(next + 2) + kCycle / 2;
            next += 3;
        } else if (step % 3 == 2) {
            clock.now_ = at(next) - 1;  // the before-cycle ticks of the next cycle
            parkBetween = true;
            ASSERT_TRUE(until([&] { return isParked(); })) << step << ' ' << state();
            clock.now_ = at(next + 2) + kCycle / 2;
            stamped = next + 2;
            next += 3;
        } else {
            clock.now_ = at(next);
            next += 1;
        }
        if (step % 3 != 0)
            openGate();
        ++measured;
        ASSERT_TRUE(until([&] { return tableLock->released == at(stamped); })) << step << ' ' << state();
        awaitNextDueTime();
    }
    stopAndCheck(stamped);
}

// A noisy line: every second cycle comes too late and is skipped. The log says the run of skips once when
// it starts and once, when measuring ends, with its span and all six cycles counted, not a line a skip.
TEST_F(StarvedMeasurement, ANoisyLineTellsItsRunOfSkippedCyclesOnceWithItsSpanAndCount) {
    const auto unhook = parkBetweenCyclesWhenAsked();
    start();
    clock.now_ = at(1);
    ASSERT_TRUE(until([&] { return tableLock->released == at(1); })) << state();
    awaitNextDueTime();
    measured = 1;
    int stamped = 1;
    for (int skip = 2; skip <= 12; skip += 2) {
        clock.now_ = at(skip) - 1;  // the before-cycle ticks of the cycle that comes too late
        parkBetween = true;
        ASSERT_TRUE(until([&] { return isParked(); })) << skip << ' ' << state();
        clock.now_ = at(skip + 1) + kCycle / 2;
        stamped = skip + 1;
        openGate();
        ++measured;
        ASSERT_TRUE(until([&] { return tableLock->released == at(stamped); })) << skip << ' ' << state();
        awaitNextDueTime();
    }
    stopAndCheck(stamped);
    const auto text = [](std::int32_t t) { return ft::rlm().ReturnDateTimeString(t); };
    EXPECT_EQ(
        logged.filter(QStringLiteral("ausgelassen")),
        QStringList({foundation::text::GetText(0, QStringLiteral("StResCyclesSkipping")).arg(text(at(2))),
                     skippedCyclesLine(at(2), at(12), 6, text)}));
}

}  // namespace
}  // namespace mainwindow
