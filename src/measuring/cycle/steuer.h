#pragma once
// The cycle controller: on every tick of the 100 ms cycle timer it decides whether a measuring cycle
// is due and runs it.
//
// Cycles lie on a grid of whole multiples of the cycle time T on the system time scale (T = 60 gives
// whole minutes, 86400 local midnight). When cycles were missed the due time jumps to the latest
// grid point that is due, so at most one cycle runs per tick. A cycle is stamped with its grid time,
// which the controller holds in the clock (TRlm) for everything the cycle stores. With T = 0 a cycle
// is attempted on every tick; the time queue of measured cycle times lets one per second measure.
//
// The controller knows no logger and no line: a cycle is the callbacks the main window installs
// (measure, update, end) and the before-, on- and after-cycle lists of tCycleCallClass.
//
// Threads: doUpDate and every callback run on the cycle thread; Initialize, SetMustInitialize and
// the callback setters run on the main thread. The fields are atomic and no lock is held while a
// callback runs, so the main thread never waits for a cycle. While MustInitialize is set a due
// cycle does nothing and counts as done, which keeps a cycle from measuring while the main thread
// re-initialises for a changed cycle time. Grid points that the controller passes over without a cycle of
// their own (catch-up after a late tick, cycles that fell into a long cycle) are told to the skip
// callback, so that no due cycle goes without a word. Busy keeps ticks from overlapping and is
// cleared also when a callback throws; the exception then leaves doUpDate.
//
// Someone setting the wall clock, or a daylight-saving change of the local time, is a step: the wall
// clock moved more than a second away from the monotonic clock between two ticks. The controller
// tells it once to the clock-set callback and moves the due time with the clock, so that the next
// cycle comes when it was due in real time, on the grid of the new wall time: no cycle is lost and
// none is reported skipped for the hour that a step forward passes over. After a step back the
// measured cycle times are forgotten (the queue), so the grid times of the repeated span are
// measured again. A tick reads the clock again after the clock-set callback, so whatever that
// callback does (the main window keeps its part) is no part of the cycle that follows.

#include "measuring/cycle/cycle_calls.h"
#include "measuring/cycle/cycle_clock.h"
#include "measuring/services.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

namespace measuring::cycle {

class TSteuer {
public:
    // Returns whether the cycle was measured (false: the same cycle time is tried again).
    using MessungEvent = std::function<bool(TSteuer&)>;
    using UpdateEvent = std::function<void(TSteuer&)>;
    using EndeEvent = std::function<void(TSteuer&)>;
    // Grid points first, first + T, ..., last were due and get no cycle (cycle thread).
    using SkipEvent = std::function<void(TSteuer&, std::int32_t first, std::int32_t last)>;
    // The notification hub's cycle-in-progress flag (`SetSteuerCallMessung`).
    using CycleFlag = std::function<void(bool)>;
    // The wall clock was set from about `from` to `to` (cycle thread, before the next cycle).
    using ClockSetEvent = std::function<void(TSteuer&, std::int32_t from, std::int32_t to)>;

    // settings: the cycle settings (`Zyklus`); queue: the measured cycle times (`timeQueue`).
    // An empty cycleFlag sets the notification hub's flag when the hub exists.
    TSteuer(CycleSettings& settings, TimeQueue& queue, CycleClock& clock,
            tCycleCallClass& calls = CycleCallClass(), CycleFlag cycleFlag = {});
    TSteuer(const TSteuer&) = delete;
    TSteuer& operator=(const TSteuer&) = delete;

    void setOnMessung(MessungEvent handler);
    void setOnUpdate(UpdateEvent handler);
    void setOnEnde(EndeEvent handler);
    void setOnSkipped(SkipEvent handler);
    void setOnClockSet(ClockSetEvent handler);

    // Clears the start and end times and starts a new grid: the first grid point not earlier than
    // now becomes the start time (state 1), or with T = 0 a cycle runs on the next tick (state 0).
    void Initialize();
    void SetMustInitialize(bool flag) { mustInitialize_ = flag; }

    // One tick of the cycle timer.
    void doUpDate();

    // 0 start at the next tick, 1 wait for the start time, 2 running.
    std::uint8_t State() const { return state_; }
    // Seconds to the next due time (to the start time while waiting); shown by the update callback.
    std::int32_t SecsToNext() const { return secsToNext_; }
    std::int32_t NextMess() const { return nextMess_; }
    bool Busy() const { return busy_; }
    bool MustInitialize() const { return mustInitialize_; }

private:
    // One cycle; true when it counts as done.
    bool Callmessung();
    // Moves NextMess to the first grid point after the time at which the cycle ended.
    void CalculateNextMess();
    void startMeasuring(std::int32_t now);
    void checkEnd(std::int32_t now);
    void callUpdate();
    // Tells the skip callback of the grid points from first to last, when there are any.
    void reportSkipped(std::int64_t first, std::int64_t last);
    std::int32_t cycleTime() const;
    struct ClockReading {
        std::int32_t wall = 0;
        std::int64_t monotonicMs = 0;
    };
    // The wall clock and the monotonic clock as at one instant.
    ClockReading readClocks();
    // Compares the clocks with their readings at the last tick; a step is followed and told. due is
    // the time of the next cycle on the wall clock before the step. True when the clock stepped.
    bool checkClockStep(const ClockReading& reading, std::int64_t due);
    void followClockStep(std::int32_t now, std::int64_t expectedMs, std::int64_t due);

    CycleSettings& settings_;
    TimeQueue& queue_;
    CycleClock& clock_;
    tCycleCallClass& calls_;
    CycleFlag cycleFlag_;

    std::mutex handlersLock_;
    MessungEvent onMessung_;
    UpdateEvent onUpdate_;
    EndeEvent onEnde_;
    SkipEvent onSkipped_;
    ClockSetEvent onClockSet_;

    std::atomic<std::uint8_t> state_{0};
    std::atomic<std::int32_t> secsToNext_{0};
    std::atomic<std::int32_t> nextMess_{0};
    std::atomic<bool> busy_{false};
    std::atomic<bool> mustInitialize_{false};
    // The clocks at the last tick (or at Initialize).
    std::atomic<bool> haveReading_{false};
    std::atomic<std::int32_t> lastWall_{0};
    std::atomic<std::int64_t> lastMonotonicMs_{0};
};

}  // namespace measuring::cycle
