#pragma once
// A tick clock for tests against real peers (a simulator behind socat or ser2net, a modem or ISDN
// controller stand-in) with short ticks. Its ticks count only while the test program and every
// process it started are asleep and no kernel worker is busy: while an answer is on its way (a peer
// working on it, a relay passing it on, the kernel passing a pseudo-terminal's bytes on, the program
// reading it) the clock stands still, however long a loaded machine keeps them waiting for a
// processor, so no time-out runs out under an answer that is coming. A silent peer still costs only
// its ticks of real time (a little more while other work of the machine keeps kernel workers busy).
// Needs vrg_test_rig.

#include "platform/tick_clock.h"
#include "support/process_tree.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <stop_token>
#include <thread>

namespace testsupport {

class IdleTickClock final : public platform::TickClock {
public:
    explicit IdleTickClock(std::chrono::milliseconds tickLength)
        : tickLength_(tickLength), ticker_([this](std::stop_token stop) { run(stop); }) {}

    std::int64_t now() const override { return ticks_.load(); }
    // Moves only by its ticker, which wakes the waits.
    std::optional<Moment> momentOf(std::int64_t) const override { return std::nullopt; }

private:
    void run(std::stop_token stop) {
        const pid_t self = static_cast<pid_t>(syscall(SYS_gettid));
        while (!stop.stop_requested()) {
            std::this_thread::sleep_for(tickLength_);
            if (rig::processTreeAsleep(self) && rig::kernelWorkersIdle()) {
                ++ticks_;
                wakeWaiters();
            }
        }
    }

    const std::chrono::milliseconds tickLength_;
    std::atomic<std::int64_t> ticks_{0};
    std::jthread ticker_;  // last: starts once the rest is made, stops before it goes
};

}  // namespace testsupport
