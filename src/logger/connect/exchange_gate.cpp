/*
 * A mutex-guarded flag and owner id decide who holds the gate; waiters retry tryTake() when
 * release() wakes them.
 */
#include "logger/connect/exchange_gate.h"

namespace logger::connect {

void ExchangeGate::Turn::release() {
    if (gate_)
        gate_->release();
    // Makes the destructor's call after an explicit release do nothing, so another thread's turn
    // is not freed.
    gate_ = nullptr;
}

bool ExchangeGate::tryTake(std::thread::id me, bool& ownedByMe) {
    std::lock_guard lock(lock_);
    ownedByMe = taken_ && owner_ == me;
    if (taken_)
        return false;
    taken_ = true;
    owner_ = me;
    return true;
}

ExchangeGate::Turn ExchangeGate::enter(const platform::Deadline& deadline) {
    const std::thread::id me = std::this_thread::get_id();
    bool ownedByMe = false;
    bool taken = false;
    // Ends on success or on finding this thread as owner; only success yields a holding turn.
    platform::waitFor(
        freed_, [&] { return (taken = tryTake(me, ownedByMe)) || ownedByMe; }, deadline);
    return taken ? Turn(this) : Turn();
}

bool ExchangeGate::busy() const {
    std::lock_guard lock(lock_);
    return taken_;
}

void ExchangeGate::release() {
    {
        std::lock_guard lock(lock_);
        taken_ = false;
        owner_ = {};
    }
    freed_.wake();
}

}  // namespace logger::connect
