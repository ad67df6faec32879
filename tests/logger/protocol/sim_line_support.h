#pragma once
// The simulated logger network in-process, behind the engine's line interface: what the engine sends
// goes straight into the simulator and its replies are handed to the engine at once. The simulator's
// time is the tick clock (55 ms a tick), so a scripted delay reaches the engine only when a test
// moves a hand-moved clock past it. Fast and without real waiting; the routes over real terminals and
// sockets are tested elsewhere.

#include "ixonsim/simulator.h"
#include "logger/images/ixon200.h"
#include "logger/protocol/protocol_line.h"
#include "logger/protocol/transfer.h"
#include "platform/tick_clock.h"

#include <QByteArray>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace logger::protocol::testing {

class SimLine : public ProtocolLine {
public:
    enum class Kind { Serial, Tcp, Modem };

    // keepFrameLog false: the simulator keeps no frames in memory (a long run; sent() is then empty).
    SimLine(TTransfer& engine, const char* networkJson, Kind kind = Kind::Serial, bool keepFrameLog = true);
    ~SimLine() override;

    // A fault script as JSON text ({"faults": [...]}).
    void setFaults(const char* json);
    ixonsim::Simulator& sim() { return *sim_; }
    TTransfer& engine() { return engine_; }
    // Frames of one kind the engine sent, as the simulator logged them.
    std::vector<ixonsim::LogEntry> sent(const QString& kind) const;
    std::size_t countSent(const QString& kind) const { return sent(kind).size(); }
    // Hands the engine every reply byte that is due by now.
    void deliverDue();

    bool usesModem() const override { return kind_ == Kind::Modem; }
    bool usesTcp() const override { return kind_ == Kind::Tcp; }
    int putBlock(std::span<const std::uint8_t> bytes) override;
    std::uint8_t getChar() override;
    void flushIn() override;
    void flushOut() override {}
    std::int32_t lastWakeUp() const override { return lastWakeUp_.load(); }
    void setLastWakeUp(std::int32_t time) override { lastWakeUp_ = time; }

private:
    std::int64_t nowUs() const { return platform::tickClock().now() * 55'000; }

    TTransfer& engine_;
    const Kind kind_;
    mutable std::mutex lock_;
    std::unique_ptr<ixonsim::Simulator> sim_;
    std::deque<std::uint8_t> received_;
    std::atomic<std::int32_t> lastWakeUp_;
};

// The network most engine tests use: a two-channel logger (id 1) and an eight-channel logger (id 291),
// and the program's stored images of them with the same channel set-up.
extern const char* const kLoggerNetwork;
struct StoredImages {
    std::unique_ptr<images::TIxon200> twoChannel;
    std::unique_ptr<images::TIxon200> eightChannel;
    StoredImages();
    images::tIxon200Kanal* ch(int n) const;
};

// A hand-moved tick clock installed for the life of the object, and a system time that stands still
// until a test sets it (15 June 2024, 12:00:00 at first).
class ManualTime {
public:
    ManualTime();
    ~ManualTime();
    platform::ManualTickClock& clock() { return clock_; }
    void setSystemTime(std::int32_t secs);
    std::int32_t systemTime() const { return systemTime_.load(); }

private:
    platform::ManualTickClock clock_;
    std::atomic<std::int32_t> systemTime_{0};
    std::atomic<std::int64_t> wallSeconds_{0};
};

// Runs work on a thread of its own (as the cycle thread runs the measurement query). While the engine
// waits on the tick clock for a time that has not yet come, the hand-moved clock goes on one tick at a
// time and due replies are handed to the engine; while it does anything else (a pause in
// milliseconds, or noticing that its wait has timed out), the clock stands still.
void runWithClock(ManualTime& time, SimLine& line, const std::function<void()>& work);

// Waits (real time, a few seconds at most) until done() holds.
bool eventually(const std::function<bool()>& done);

}  // namespace logger::protocol::testing
