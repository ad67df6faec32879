#pragma once
// A line list with channel records on settable channels, a scripted logger query in place of the
// protocol engine, a counting value-table lock, and guards that put the services, hooks, settings
// and clocks back after a test.

#include "foundation/settings/accessors.h"
#include "foundation/settings/ini.h"
#include "foundation/time/rlm.h"
#include "logger/protocol/measurement_reply.h"
#include "measuring/list/cycle_hooks.h"
#include "measuring/list/multi_line.h"
#include "platform/tick_clock.h"

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace measuring::testing {

using line::TDLine;
using list::tMultiLine;

class TestChannel final : public ChannelObject {
public:
    float low = -50.0f;
    float high = 150.0f;
    std::uint8_t logging = 1;
    std::uint8_t storageMode = 1;
    int family = 0;
    std::uint32_t rate = 1000;
    bool pump = true;
    std::uint16_t preMin = 0xFFFD;
    std::uint16_t preMax = 0xFFFD;
    std::uint8_t group = 0;
    std::uint8_t preGroup = 0;
    bool alarmActive = false;
    std::uint8_t alarmIntervals = 0;
    std::uint8_t sensorKind = 0;
    std::uint16_t unitCode = 0x4347;  // "GC"

    float getDarstellungsgroesse_min() const override { return low; }
    float getDarstellungsgroesse_max() const override { return high; }
    std::uint8_t getLoggingModus() const override { return logging; }
    std::uint8_t getSpeicherModus() const override { return storageMode; }
    std::uint8_t getSensorart_Benutzer() const override { return 3; }
    std::uint16_t GetVorAlarmMin() const override { return preMin; }
    std::uint16_t GetVorAlarmMax() const override { return preMax; }
    int getMIxonTyp() const override { return family; }
    std::uint16_t getEinheit() const override { return unitCode; }
    QByteArray getEinheitLang() const override { return "GRADC "; }
    std::uint32_t getSpeicherRate() const override { return rate; }
    bool pumpIsOn() const override { return pump; }
    std::uint8_t GetAlarmGroup() const override { return group; }
    std::uint8_t GetVorAlarmGroup() const override { return preGroup; }
    bool IstAlarmAktiv() const override { return alarmActive; }
    std::uint8_t getAlarm_SpeicherIntervalle() const override { return alarmIntervals; }
    std::uint8_t getSensorArt() const override { return sensorKind; }
};

// Word of a value on the range -50 .. 150 and back.
inline double scaled(std::uint16_t word, double low = -50.0, double high = 150.0) {
    return low + (high - low) / 65520 * word;
}

class CountingLock final : public cycle::ValueTableLock {
public:
    std::atomic<int> locks{0};
    std::atomic<int> unlocks{0};
    void lock() override { ++locks; }
    void unlock() override { ++unlocks; }
};

// Answers measurement queries from a table of words per CAN id; counts the queries.
class ScriptedEngine {
public:
    struct Query {
        std::int32_t canId;
        std::int32_t channel;
        const ChannelObject* first;
        const ChannelObject* second;
    };
    std::map<std::int32_t, std::vector<std::uint16_t>> words;
    std::map<std::int32_t, logger::protocol::ReplyFailure> failures;
    std::vector<Query> queries;
    std::function<void(const Query&)> before;  // may throw or set the stop flag
    std::atomic<bool> stop{false};

    void operator()(std::int32_t canId, std::int32_t channel, const ChannelObject* first,
                    const ChannelObject* second, logger::protocol::MeasurementRecord& reply) {
        queries.push_back({canId, channel, first, second});
        if (before) {
            before(queries.back());
        }
        if (stop) {
            return;  // the engine leaves the record not measured
        }
        logger::protocol::ReplyBuffer b{};
        const auto& w = words[canId];
        for (std::size_t i = 0; i < w.size() && i < 6; ++i) {
            const int at = logger::protocol::kValueWordOffsets.at(i);
            b[at] = static_cast<std::uint8_t>(w[i] & 0xFF);
            b[at + 1] = static_cast<std::uint8_t>(w[i] >> 8);
        }
        const auto f = failures.count(canId) ? failures[canId] : logger::protocol::ReplyFailure::None;
        reply = logger::protocol::makeMeasurementRecord(b, f);
    }
};

// Settings in a fresh program folder, read again after every change.
inline void setIni(const char* section, const char* key, bool value) {
    foundation::settings::WriteIniBoolean(section, key, value);
    foundation::settings::RequeryZeit();
    foundation::settings::ReadRelaisVars();
}

// The system time of TRlm, moved by hand, and a hand-moved tick clock for the re-alarm lock.
class HandClock {
public:
    HandClock() {
        foundation::time::rlm().setClockForTesting(
            [this] { return std::chrono::system_clock::time_point(std::chrono::seconds(wall_.load())); });
        platform::setTickClock(&ticks_);
    }
    ~HandClock() {
        foundation::time::rlm().setClockForTesting({});
        platform::setTickClock(nullptr);
    }
    // System time in seconds (TRlm's scale); the wall clock is set so that GMD answers it.
    void set(std::int32_t systemTime) {
        foundation::time::rlm().setClockForTesting({});
        const std::int64_t offset = std::chrono::duration_cast<std::chrono::seconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count() -
                                    foundation::time::rlm().GMD();
        wall_ = systemTime + offset;
        foundation::time::rlm().setClockForTesting(
            [this] { return std::chrono::system_clock::time_point(std::chrono::seconds(wall_.load())); });
    }
    void advanceSeconds(std::int32_t s) { ticks_.advance(platform::secondsToTicks(s)); }

private:
    std::atomic<std::int64_t> wall_{0};
    platform::ManualTickClock ticks_;
};

// Puts the measuring services and the cycle hooks back after a test; installs the scripted engine,
// the counting lock and a device list of the given CAN ids.
class ListRig {
public:
    ListRig() : savedServices_(services()), savedHooks_(list::cycleHooks()) {
        LineServices& s = services();
        s = LineServices{};
        s.getText = [](int, const QString& name) { return name; };
        list::CycleHooks& h = list::cycleHooks();
        h = list::CycleHooks{};
        h.ixonCycle = [this](std::int32_t canId, std::int32_t channel, const ChannelObject* first,
                             const ChannelObject* second, logger::protocol::MeasurementRecord& reply) {
            engine(canId, channel, first, second, reply);
        };
        h.stopRequested = [this] { return engine.stop.load(); };
        h.deviceExists = [](std::int32_t) { return true; };
        h.valueTableLock = &lock;
    }
    ~ListRig() {
        lines.FreeListe();
        services() = savedServices_;
        list::cycleHooks() = savedHooks_;
    }
    ListRig(const ListRig&) = delete;
    ListRig& operator=(const ListRig&) = delete;

    // A channel record for a line; the rig keeps it (and its channel) alive.
    TKanalRecord& record(std::int16_t device, std::int16_t channel, TestChannel* object = nullptr) {
        TKanalRecord& r = records_.emplace_back();
        r.setDevice(device);
        r.setChannel(channel);
        r.setUnitIndex(-1);
        r.setInUse(1);
        r.setLowerLimit(foundation::time::kNoValue);
        r.setUpperLimit(foundation::time::kNoValue);
        if (object != nullptr) {
            r.setChannelObject(std::shared_ptr<const ChannelObject>(std::shared_ptr<const void>(), object));
        }
        return r;
    }
    TKanalRecord& record(std::int16_t device, std::int16_t channel,
                         std::shared_ptr<const ChannelObject> object) {
        TKanalRecord& r = record(device, channel);
        r.setChannelObject(std::move(object));
        return r;
    }
    TestChannel& channel() { return channels_.emplace_back(); }
    // A device line on a new channel, added to the list.
    TDLine& add(std::int16_t device, std::int16_t number, TestChannel& object) {
        TKanalRecord& r = record(device, number, &object);
        lines.Add(&r);
        return *lines.FindALineByDeviceAndChannel(device, number);
    }

    ScriptedEngine engine;
    CountingLock lock;
    tMultiLine lines;

private:
    LineServices savedServices_;
    list::CycleHooks savedHooks_;
    std::deque<TKanalRecord> records_;
    std::deque<TestChannel> channels_;
};

}  // namespace measuring::testing
