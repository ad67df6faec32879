/*
 * Compares successive clock readings on a thread of its own and posts a message when they lie too
 * far apart. Resume starts Execute, which sleeps on wake_ between readings. Terminate and the
 * destructor set terminated_ under lock_, so the wake-up cannot slip in between the loop's test
 * and its wait.
 */
#include "foundation/app/compare_time_thread.h"

#include "foundation/services.h"
#include "foundation/time/rlm.h"

#include <chrono>
#include <cstdlib>

namespace foundation::app {

TCompareTimeThread::TCompareTimeThread(Clock clock)
    : clock_(clock ? std::move(clock) : Clock([] { return time::rlm().GMD(); })) {}

TCompareTimeThread::~TCompareTimeThread() {
    {
        std::lock_guard guard(lock_);
        terminated_ = true;
    }
    wake_.notify_all();
    WaitFor();
}

void TCompareTimeThread::Resume() {
    if (!thread_.joinable()) {
        thread_ = std::thread([this] { Execute(); });
    }
}

void TCompareTimeThread::Terminate() {
    {
        std::lock_guard guard(lock_);
        terminated_ = true;
    }
    wake_.notify_all();
    if (freeOnTerminate_) {
        deleteLater();
    }
}

void TCompareTimeThread::WaitFor() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

bool TCompareTimeThread::Terminated() const {
    std::lock_guard guard(lock_);
    return terminated_;
}

void TCompareTimeThread::Execute() {
    std::int32_t previous = clock_();
    std::unique_lock guard(lock_);
    while (!terminated_) {
        if (wake_.wait_for(guard, std::chrono::milliseconds(kWaitMilliseconds),
                           [this] { return terminated_; })) {
            break;
        }
        // Reading the clock and posting happen without the lock, so Terminate need not wait for
        // them.
        guard.unlock();
        const std::int32_t now = clock_();
        // 64 bits: a jump across the whole scale must not overflow.
        const std::int64_t difference = std::int64_t{now} - previous;
        const platform::TargetHandle target = target_;
        // 100 to 101 is ordinary ticking; 100 to 103 or 100 to 98 posts. Without a target the jump
        // is dropped, as previous moves on anyway.
        if (std::llabs(difference) > kJumpSeconds && target != 0) {
            platform::postMessage(target, main_messages::kClockJumped, 0, 0);
        }
        previous = now;
        guard.lock();
    }
}

}  // namespace foundation::app
