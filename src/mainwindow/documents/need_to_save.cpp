/*
 * Limits menu refreshes by two gates: an atomic flag keeps one message pending at a time, and a
 * due time turns down messages handled before 2000 ms have passed.
 */
#include "mainwindow/documents/need_to_save.h"

#include "foundation/app/timer_pool.h"

namespace mainwindow {

NeedToSaveCoalescing::NeedToSaveCoalescing(Clock clock) : clock_(std::move(clock)) {}

std::int64_t NeedToSaveCoalescing::now() const {
    return clock_ ? clock_() : foundation::app::steadyMilliseconds();
}

void NeedToSaveCoalescing::startTimer() {
    due_ = now() + kIntervalMs;
}

bool NeedToSaveCoalescing::callNeedToSave() {
    return !posted_.exchange(true);
}

bool NeedToSaveCoalescing::handle() {
    // Cleared before the time check, so a change arriving during handling can post again even when
    // this message refreshes nothing.
    posted_ = false;
    if (now() < due_)
        return false;
    startTimer();
    return true;
}

}  // namespace mainwindow
