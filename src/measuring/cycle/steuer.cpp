#include "measuring/cycle/steuer.h"

#include "foundation/app/global_notify.h"
#include "foundation/time/time_scale.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace ft = foundation::time;

namespace measuring::cycle {

namespace {

// Wall and monotonic clock may differ by up to a second between two ticks only because the wall time
// is read in whole seconds; more is a step.
constexpr std::int64_t kStepMs = 1000;
// Two readings of the monotonic clock this far apart around one of the wall clock: the thread was held
// in between, and the pair does not tell the difference of the two clocks.
constexpr std::int64_t kReadingSpreadMs = 20;
constexpr int kReadingTries = 10;

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    return a / b - (a % b < 0 ? 1 : 0);
}

std::int32_t clampTime(std::int64_t t) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(t, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// Clears a flag when the scope ends, also when an exception passes.
class ClearOnExit {
public:
    explicit ClearOnExit(std::function<void()> clear) : clear_(std::move(clear)) {}
    ~ClearOnExit() { clear_(); }
    ClearOnExit(const ClearOnExit&) = delete;
    ClearOnExit& operator=(const ClearOnExit&) = delete;

private:
    std::function<void()> clear_;
};

}  // namespace

TSteuer::TSteuer(CycleSettings& settings, TimeQueue& queue, CycleClock& clock, tCycleCallClass& calls,
                 CycleFlag cycleFlag)
    : settings_(settings), queue_(queue), clock_(clock), calls_(calls), cycleFlag_(std::move(cycleFlag)) {
    if (!cycleFlag_) {
        cycleFlag_ = [](bool flag) {
            if (auto* hub = foundation::app::GlobalNotify()) {
                hub->SetSteuerCallMessung(flag);
            }
        };
    }
}

void TSteuer::setOnMessung(MessungEvent handler) {
    std::lock_guard guard(handlersLock_);
    onMessung_ = std::move(handler);
}

void TSteuer::setOnUpdate(UpdateEvent handler) {
    std::lock_guard guard(handlersLock_);
    onUpdate_ = std::move(handler);
}

void TSteuer::setOnEnde(EndeEvent handler) {
    std::lock_guard guard(handlersLock_);
    onEnde_ = std::move(handler);
}

void TSteuer::setOnSkipped(SkipEvent handler) {
    std::lock_guard guard(handlersLock_);
    onSkipped_ = std::move(handler);
}

void TSteuer::setOnClockSet(ClockSetEvent handler) {
    std::lock_guard guard(handlersLock_);
    onClockSet_ = std::move(handler);
}

void TSteuer::reportSkipped(std::int64_t first, std::int64_t last) {
    if (last < first) {
        return;
    }
    SkipEvent handler;
    {
        std::lock_guard guard(handlersLock_);
        handler = onSkipped_;
    }
    if (handler) {
        handler(*this, clampTime(first), clampTime(last));
    }
}

std::int32_t TSteuer::cycleTime() const {
    // A negative cycle time has no grid; it runs like 0, a cycle on every tick.
    return std::max<std::int32_t>(settings_.getZyklusZeit(), 0);
}

void TSteuer::Initialize() {
    ClearOnExit clear([this] { mustInitialize_ = false; });
    settings_.SetAnfangsZeit(ft::kInvalidTime);
    settings_.SetEndeZeit(ft::kInvalidTime);
    secsToNext_ = 0;
    const ClockReading reading = readClocks();
    const std::int32_t now = reading.wall;
    lastWall_ = now;
    lastMonotonicMs_ = reading.monotonicMs;
    haveReading_ = true;
    const std::int32_t t = cycleTime();
    if (t != 0) {
        // The first grid point not earlier than now.
        settings_.SetAnfangsZeit(
            clampTime(static_cast<std::int64_t>(now) + ft::Longmod(-static_cast<std::int64_t>(now), t)));
        state_ = 1;
    } else {
        state_ = 0;
        nextMess_ = now;
    }
}

// A thread held between reading one clock and the other (a loaded machine) would see the wall clock
// lag the monotonic one by as long as it was held, a step that nobody made: the monotonic clock is read
// on both sides of the wall clock, and the pair again while the two readings lie apart.
TSteuer::ClockReading TSteuer::readClocks() {
    ClockReading reading;
    for (int tries = 0; tries < kReadingTries; ++tries) {
        const std::int64_t before = clock_.monotonicMs();
        reading.wall = clock_.now();
        reading.monotonicMs = clock_.monotonicMs();
        if (reading.monotonicMs - before <= kReadingSpreadMs) {
            break;
        }
    }
    return reading;
}

bool TSteuer::checkClockStep(const ClockReading& reading, std::int64_t due) {
    const std::int32_t now = reading.wall;
    const std::int64_t monotonic = reading.monotonicMs;
    const bool had = haveReading_.exchange(true);
    const std::int64_t lastWall = lastWall_.exchange(now);
    const std::int64_t lastMonotonic = lastMonotonicMs_.exchange(monotonic);
    if (!had) {
        return false;
    }
    // What the wall clock would show had nobody set it.
    const std::int64_t expectedMs = lastWall * 1000 + (monotonic - lastMonotonic);
    if (std::llabs(std::int64_t{now} * 1000 - expectedMs) <= kStepMs) {
        return false;
    }
    followClockStep(now, expectedMs, due);
    return true;
}

void TSteuer::followClockStep(std::int32_t now, std::int64_t expectedMs, std::int64_t due) {
    const std::int32_t from = clampTime(floorDiv(expectedMs + 500, 1000));
    const std::int64_t shift = std::int64_t{now} - from;
    const std::int32_t t = cycleTime();
    if (shift < 0) {
        queue_.forgetTimes();
    }
    // The end of a measurement of a given duration stays that far from its start in real time.
    const std::int32_t end = settings_.getEndeZeit();
    if (end != ft::kInvalidTime) {
        settings_.SetEndeZeit(clampTime(end + shift));
    }
    if (t != 0 && state_ == 1 && settings_.getAnfangsZeit() != ft::kInvalidTime) {
        settings_.SetAnfangsZeit(
            clampTime(static_cast<std::int64_t>(now) + ft::Longmod(-static_cast<std::int64_t>(now), t)));
    } else if (t != 0 && state_ == 2) {
        // The next cycle comes when it was due in real time, stamped with the latest grid point of the
        // new wall time then: every cycle time that passes in real time gets its cycle, none twice.
        const std::int64_t dueInMs = std::max<std::int64_t>(due * 1000 - expectedMs, 0);
        const std::int64_t dueAt = floorDiv(std::int64_t{now} * 1000 + dueInMs, 1000);
        nextMess_ = clampTime(dueAt - ft::Longmod(dueAt, t));
    }
    ClockSetEvent handler;
    {
        std::lock_guard guard(handlersLock_);
        handler = onClockSet_;
    }
    if (handler) {
        handler(*this, from, now);
    }
}

void TSteuer::callUpdate() {
    UpdateEvent handler;
    {
        std::lock_guard guard(handlersLock_);
        handler = onUpdate_;
    }
    if (handler) {
        handler(*this);
    }
}

void TSteuer::startMeasuring(std::int32_t now) {
    state_ = 2;
    const std::int32_t relative = settings_.getRelEndeZeit();
    if (relative != ft::kInvalidTime) {
        settings_.SetEndeZeit(clampTime(static_cast<std::int64_t>(now) + relative));
    }
}

void TSteuer::checkEnd(std::int32_t now) {
    const std::int32_t end = settings_.getEndeZeit();
    if (end == ft::kInvalidTime || now < end) {
        return;
    }
    EndeEvent handler;
    {
        std::lock_guard guard(handlersLock_);
        handler = onEnde_;
    }
    if (handler) {
        handler(*this);
    }
    if (settings_.getRelEndeZeit() != ft::kInvalidTime) {
        settings_.SetEndeZeit(ft::kInvalidTime);  // the end fires once
    }
}

void TSteuer::doUpDate() {
    bool idle = false;
    if (!busy_.compare_exchange_strong(idle, true)) {
        return;
    }
    ClearOnExit clearBusy([this] { busy_ = false; });
    const ClockReading reading = readClocks();
    std::int32_t now = reading.wall;
    const std::int32_t t = cycleTime();
    // What a step sets off may take a while (the measurement keeps the samples stored before a step
    // back): the cycle takes its time after it, so that work is no part of the cycle.
    if (checkClockStep(reading, nextMess_)) {
        now = clock_.now();
    }

    switch (state_) {
        case 1: {
            const std::int32_t start = settings_.getAnfangsZeit();
            if (start == ft::kInvalidTime) {
                break;  // the main thread cleared the start time and is about to initialise again
            }
            if (start > now) {
                secsToNext_ = start - now;
            } else {
                // The first cycle measures now: it takes the latest grid point that has come, as any
                // cycle does. The start time may lie a grid point or more behind (a one-second grid,
                // a first tick that came late): its queries would go out after that cycle's end. The
                // grid points before it were never part of the measurement, so none is named skipped.
                const std::int32_t first =
                    t > 0 ? clampTime(start + (std::int64_t{now} - start) / t * t) : start;
                startMeasuring(now);
                clock_.hold(first);
                // A first cycle that fails (or throws) is due again at its own time.
                nextMess_ = first;
                if (Callmessung()) {
                    CalculateNextMess();
                }
                secsToNext_ = nextMess_ - now;
            }
            callUpdate();
            break;
        }
        case 0: {
            startMeasuring(now);
            clock_.hold(now);
            nextMess_ = now;
            if (Callmessung()) {
                CalculateNextMess();
            }
            secsToNext_ = nextMess_ - now;
            break;
        }
        default: {
            if (t == 0) {
                clock_.hold(now);
                if (Callmessung()) {
                    CalculateNextMess();
                }
                checkEnd(now);
                callUpdate();
                break;
            }
            secsToNext_ = nextMess_ - now;
            if (secsToNext_ <= 2) {
                calls_.RunBeforeCycle();
            }
            // Catch-up: the due time is the latest grid point that has come. A cycle whose next grid
            // point has come too is over (the clock reads whole seconds: it may be nearly a second past
            // its end); its values would be stored under a time before their queries.
            const std::int64_t behind = static_cast<std::int64_t>(now) - nextMess_;
            if (behind >= t) {
                const std::int64_t missed = nextMess_;
                nextMess_ = clampTime(missed + behind / t * t);
                reportSkipped(missed, static_cast<std::int64_t>(nextMess_) - t);
            }
            if (nextMess_ <= now) {
                clock_.hold(nextMess_);
                if (Callmessung()) {
                    CalculateNextMess();
                }
            }
            checkEnd(now);
            callUpdate();
            break;
        }
    }
}

bool TSteuer::Callmessung() {
    if (mustInitialize_) {
        return true;
    }
    cycleFlag_(true);
    ClearOnExit clearFlag([this] { cycleFlag_(false); });
    callUpdate();
    calls_.RunOnCycle();
    bool result = true;
    if (!queue_.isInQueue(clock_.held())) {
        MessungEvent handler;
        {
            std::lock_guard guard(handlersLock_);
            handler = onMessung_;
        }
        if (handler) {
            result = handler(*this);
        }
    }
    calls_.RunAfterCycle();
    return result;
}

void TSteuer::CalculateNextMess() {
    const std::int32_t t = cycleTime();
    if (t == 0) {
        return;
    }
    const ClockReading reading = readClocks();
    // A clock set while the cycle ran: the next cycle is the one after it, moved with the clock.
    if (checkClockStep(reading, static_cast<std::int64_t>(nextMess_) + t)) {
        return;
    }
    const std::int64_t now = reading.wall;
    const std::int64_t next = nextMess_;
    if (next <= now) {
        nextMess_ = clampTime(next + ((now - next) / t + 1) * t);
        // The grid points that fell into the cycle just run.
        reportSkipped(next + t, static_cast<std::int64_t>(nextMess_) - t);
    }
}

}  // namespace measuring::cycle
