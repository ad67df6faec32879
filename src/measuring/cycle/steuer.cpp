#include "measuring/cycle/steuer.h"

#include "foundation/app/global_notify.h"
#include "foundation/time/time_scale.h"

#include <algorithm>
#include <limits>

namespace ft = foundation::time;

namespace measuring::cycle {

namespace {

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

TSteuer::TSteuer(CycleSettings& settings, const TimeQueue& queue, CycleClock& clock, tCycleCallClass& calls,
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
    const std::int32_t now = clock_.now();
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
    const std::int32_t now = clock_.now();
    const std::int32_t t = cycleTime();

    switch (state_) {
        case 1: {
            const std::int32_t start = settings_.getAnfangsZeit();
            if (start == ft::kInvalidTime) {
                break;  // the main thread cleared the start time and is about to initialise again
            }
            if (start > now) {
                secsToNext_ = start - now;
            } else {
                startMeasuring(now);
                clock_.hold(start);
                // A first cycle that fails (or throws) is due again at its start time.
                nextMess_ = start;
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
            // Catch-up: the due time ends at most one cycle time before now.
            const std::int64_t behind = static_cast<std::int64_t>(now) - t - nextMess_;
            if (behind > 0) {
                const std::int64_t missed = nextMess_;
                nextMess_ = clampTime(missed + (behind + t - 1) / t * t);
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
    const std::int64_t now = clock_.now();
    const std::int64_t next = nextMess_;
    if (next <= now) {
        nextMess_ = clampTime(next + ((now - next) / t + 1) * t);
        // The grid points that fell into the cycle just run.
        reportSkipped(next + t, static_cast<std::int64_t>(nextMess_) - t);
    }
}

}  // namespace measuring::cycle
