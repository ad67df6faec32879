/*
 * Runs the engine against a simulated logger network in memory, on time that moves only when a
 * test moves it. Telegrams go into the simulator with the current tick time, and replies that are
 * due pass through a receive queue to the engine, which is told their number and fetches them byte
 * by byte. The clock loop works on one thread and the engine on another, so a mutex guards
 * simulator and queue and is released before the engine is called. ManualTime must exist before a
 * line is used with runWithClock.
 */
#include "sim_line_support.h"

#include "foundation/time/rlm.h"
#include "logger/images/channel.h"
#include "logger/images/image_factory.h"
#include "platform/qt_test_app.h"

#include <QDateTime>
#include <QJsonDocument>

#include <chrono>

namespace logger::protocol::testing {

namespace {
ixonsim::Options inProcessOptions(bool keepLog) {
    ixonsim::Options o;
    o.keepLog = keepLog;
    o.baud = 1'000'000'000;  // replies are there at once; only scripted delays take time
    o.turnaroundUs = 0;
    o.scanGapUs = 0;
    return o;
}
}  // namespace

// Type codes, channel numbers, loggingMode and storageMode have to agree with what StoredImages
// sets below; change both together.
const char* const kLoggerNetwork = R"({"devices": [
    {"canId": 1, "type": 1, "channels": [
        {"channel": 1, "loggingMode": 1, "storageMode": 7, "min": 100, "max": 300, "value": 200},
        {"channel": 2, "loggingMode": 1, "storageMode": 7, "min": 1000, "max": 3000, "value": 2000}]},
    {"canId": 291, "type": 10, "channels": [
        {"channel": 3, "loggingMode": 1, "storageMode": 6, "min": 7, "max": 65520}]}]})";

StoredImages::StoredImages()
    : twoChannel(images::createImageForTypeCode(1)), eightChannel(images::createImageForTypeCode(10)) {
    for (int n : {1, 2}) {
        twoChannel->getKanal(n)->setLoggingModus(1);
        twoChannel->getKanal(n)->setSpeicherModus(7);
    }
    eightChannel->getKanal(3)->setLoggingModus(1);
    eightChannel->getKanal(3)->setSpeicherModus(6);
}

// Reaches the two-channel image only; channel 3 of the other one has to be fetched through
// eightChannel.
images::tIxon200Kanal* StoredImages::ch(int n) const {
    return twoChannel->getKanal(n);
}

SimLine::SimLine(TTransfer& engine, const char* networkJson, Kind kind, bool keepFrameLog)
    : engine_(engine), kind_(kind), lastWakeUp_(foundation::time::kInvalidTime) {
    QString error;
    auto network = ixonsim::Network::fromJson(QJsonDocument::fromJson(networkJson).object(), {}, &error);
    if (!network)
        qFatal("network fixture: %s", qPrintable(error));
    sim_ = std::make_unique<ixonsim::Simulator>(std::move(*network), inProcessOptions(keepFrameLog));
    engine_.setActiveLine(this);
}

SimLine::~SimLine() {
    engine_.setActiveLine(nullptr);
}

void SimLine::setFaults(const char* json) {
    QString error;
    auto script = ixonsim::FaultScript::fromJson(QJsonDocument::fromJson(json).object(), &error);
    if (!script)
        qFatal("fault script: %s", qPrintable(error));
    // The script is parsed before the lock is taken; only the swap must not collide with a
    // telegram being received on the worker thread.
    std::lock_guard l(lock_);
    sim_->setFaults(std::move(*script));
}

std::vector<ixonsim::LogEntry> SimLine::sent(const QString& kind) const {
    std::lock_guard l(lock_);
    return ixonsim::framesOf(sim_->log(), true, kind);
}

int SimLine::putBlock(std::span<const std::uint8_t> bytes) {
    {
        std::lock_guard l(lock_);
        sim_->receive(QByteArrayView(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())),
                      nowUs());
    }
    // Called after the lock is released, since deliverDue locks the same mutex. Replies without a
    // scripted delay reach the engine within this call.
    deliverDue();
    return int(bytes.size());
}

void SimLine::deliverDue() {
    int count = 0;
    {
        std::lock_guard l(lock_);
        const QByteArray due = sim_->takeDue(nowUs());
        for (char c : due)
            received_.push_back(static_cast<std::uint8_t>(c));
        count = int(due.size());
    }
    if (count > 0)
        engine_.BasisComTriggerAvail(*this, count);
}

std::uint8_t SimLine::getChar() {
    std::lock_guard l(lock_);
    if (received_.empty())
        return 0;
    const std::uint8_t b = received_.front();
    received_.pop_front();
    return b;
}

void SimLine::flushIn() {
    std::lock_guard l(lock_);
    received_.clear();
}

ManualTime::ManualTime() {
    platform::setTickClock(&clock_);
    // The arguments run month, day, two zeros, hour, year. The time is set before the test clock
    // is installed, so the service does not read a wall time of 0.
    setSystemTime(foundation::time::rlm().ConvertDateTimeToSecs(6, 15, 0, 0, 12, 2024));
    foundation::time::rlm().setClockForTesting(
        [this] { return std::chrono::system_clock::time_point(std::chrono::seconds(wallSeconds_.load())); });
}

ManualTime::~ManualTime() {
    // The installed function captures this object and reads its members, so it is taken out before
    // they are destroyed.
    foundation::time::rlm().setClockForTesting({});
    platform::setTickClock(nullptr);
}

void ManualTime::setSystemTime(std::int32_t secs) {
    // The system time scale counts local seconds; the service reads a wall-clock moment.
    const foundation::time::TTimeRec f = foundation::time::rlm().ReturnNumberRec(secs);
    // In a zone two hours ahead of UTC, 12:00 local is stored as 10:00 UTC; the local reading
    // stays 12:00 whatever zone the machine is in.
    const QDateTime local(QDate(f.year, f.month, f.day), QTime(f.hour, f.minute, f.second), Qt::LocalTime);
    wallSeconds_ = local.toSecsSinceEpoch();
    systemTime_ = secs;
}

void runWithClock(ManualTime& time, SimLine& line, const std::function<void()>& work) {
    std::atomic<bool> done{false};
    std::thread worker([&] {
        work();
        done = true;
    });
    while (!done) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        if (!line.engine().clockCanMove())
            continue;
        // Replies are looked for after each single tick: one delayed by 200 ms is not due after 3
        // ticks (165 ms) and is handed over at the fourth (220 ms).
        time.clock().advance(1);
        line.deliverDue();
    }
    // The worker uses done and work by reference, so it must have ended before this function
    // returns.
    worker.join();
}

bool eventually(const std::function<bool()>& done) {
    return testsupport::eventually(done);
}

}  // namespace logger::protocol::testing
