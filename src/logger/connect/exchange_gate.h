#pragma once
// One exchange at a time: an exchange with a logger (send, then wait for the reply or the time-out,
// or a whole block transfer) holds the gate of its protocol engine from its first send to its last
// wait, so that no second exchange can write into it or take its reply.
//
// Waiting for the gate follows platform/event_wait.h: the main thread waits in a local event loop,
// so that the cycle thread's blocking lock message to the main thread is served meanwhile and the
// two threads never deadlock; any other thread blocks. The gate is not re-entrant: a thread that
// already holds it (an exchange whose wait runs code that starts another exchange) is refused at
// once instead of waiting for itself.

#include <mutex>
#include <thread>

#include "platform/event_wait.h"

namespace logger::connect {

class ExchangeGate {
public:
    class Turn {
    public:
        Turn() = default;
        Turn(Turn&& other) noexcept : gate_(other.gate_) { other.gate_ = nullptr; }
        Turn& operator=(Turn&&) = delete;
        ~Turn() { release(); }
        // Whether this turn holds the gate.
        explicit operator bool() const { return gate_ != nullptr; }
        void release();

    private:
        friend class ExchangeGate;
        explicit Turn(ExchangeGate* gate) : gate_(gate) {}
        ExchangeGate* gate_ = nullptr;
    };

    // Waits for the gate until the deadline; an empty turn when it passed or when this thread holds
    // the gate already.
    Turn enter(const platform::Deadline& deadline = platform::Deadline::never());
    bool busy() const;

private:
    bool tryTake(std::thread::id me, bool& ownedByMe);
    void release();

    mutable std::mutex lock_;
    bool taken_ = false;
    std::thread::id owner_;
    platform::WaitPoint freed_;
};

}  // namespace logger::connect
