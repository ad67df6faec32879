/*
 * Runs a tick function periodically on its own thread until a stop is requested. The lock guards
 * the stop flag and the change of the running state, and the condition variable cuts the wait
 * short on a stop.
 */
#include "measuring/cycle/cycle_thread.h"

#include <QtGlobal>

#include <exception>

namespace measuring::cycle {

CycleThread::CycleThread(Tick tick, std::chrono::milliseconds period)
    : tick_(std::move(tick)), period_(period) {}

CycleThread::~CycleThread() {
    requestStop();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void CycleThread::start() {
    std::lock_guard guard(lock_);
    if (running_) {
        return;
    }
    if (thread_.joinable()) {
        // Joining under the lock cannot deadlock: the loop clears running_ as its last step under
        // this lock, so it no longer needs it.
        thread_.join();  // an earlier run has ended (running_ is false)
    }
    stop_ = false;
    running_ = true;
    thread_ = std::thread([this] { loop(); });
}

void CycleThread::requestStop() {
    {
        std::lock_guard guard(lock_);
        stop_ = true;
    }
    wake_.notify_all();
}

void CycleThread::loop() {
    using Clock = std::chrono::steady_clock;
    auto next = Clock::now() + period_;
    std::unique_lock guard(lock_);
    while (!wake_.wait_until(guard, next, [this] { return stop_; })) {
        // Without this, a tick calling requestStop would block on its own thread's lock.
        guard.unlock();
        try {
            tick_();
        } catch (const std::exception& e) {
            qWarning("cycle tick failed: %s", e.what());
        } catch (...) {
            qWarning("cycle tick failed");
        }
        // A tick that overran does not cause a burst of ticks to catch up.
        next += period_;
        const auto now = Clock::now();
        // With a 100 ms period, a tick due at 100 that ends at 130 is followed by one at 200; if
        // it ends at 350, the next comes at 450.
        if (next < now) {
            next = now + period_;
        }
        guard.lock();
    }
    running_ = false;
}

}  // namespace measuring::cycle
