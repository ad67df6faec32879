#pragma once
// A channel object with settable fields, and a guard that puts the measuring services back after a test.

#include "measuring/line/dline.h"
#include "measuring/services.h"

#include <QByteArray>

#include <memory>

namespace measuring::testing {

class FakeChannel final : public ChannelObject {
public:
    float low = -50.0f;
    float high = 150.0f;
    std::uint8_t logging = 1;
    std::uint8_t storageMode = 1;
    std::uint8_t sensor = 3;
    std::uint16_t preMin = 0xFFFD;
    std::uint16_t preMax = 0xFFFD;
    int family = 0;
    std::uint16_t unit = 0x4347;  // "GC"
    QByteArray longUnit = "GRADC ";

    float getDarstellungsgroesse_min() const override { return low; }
    float getDarstellungsgroesse_max() const override { return high; }
    std::uint8_t getLoggingModus() const override { return logging; }
    std::uint8_t getSpeicherModus() const override { return storageMode; }
    std::uint8_t getSensorart_Benutzer() const override { return sensor; }
    std::uint16_t GetVorAlarmMin() const override { return preMin; }
    std::uint16_t GetVorAlarmMax() const override { return preMax; }
    int getMIxonTyp() const override { return family; }
    std::uint16_t getEinheit() const override { return unit; }
    QByteArray getEinheitLang() const override { return longUnit; }
};

// Replaces the program's services for one test and restores them afterwards.
class ScopedServices {
public:
    ScopedServices() : saved_(services()) {
        LineServices& s = services();
        s = LineServices{};
        s.getText = [](int, const QString& name) { return name; };
    }
    ~ScopedServices() { services() = saved_; }
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

private:
    LineServices saved_;
};

// The channel object without taking ownership: the test keeps the channel alive.
inline std::shared_ptr<const ChannelObject> unowned(const ChannelObject& channel) {
    return std::shared_ptr<const ChannelObject>(std::shared_ptr<const void>(), &channel);
}

// A record as the set-up makes one for a line: no alarm limits, no unit.
inline TKanalRecord lineRecord(std::int16_t device, std::int16_t number) {
    TKanalRecord r;
    r.setDevice(device);
    r.setChannel(number);
    r.setUnitIndex(-1);
    r.setLowerLimit(foundation::time::kNoValue);
    r.setUpperLimit(foundation::time::kNoValue);
    return r;
}

// A device channel record on the fake channel.
inline TKanalRecord deviceRecord(FakeChannel& channel, std::int16_t device, std::int16_t number) {
    TKanalRecord r = lineRecord(device, number);
    r.setChannelObject(unowned(channel));
    return r;
}

inline TKanalRecord derivedRecord(std::int16_t kind, std::int16_t number) {
    return lineRecord(kind, number);
}

// A device line whose stored words are its values (display range 0 .. 65520), for tests that check
// values read back on another thread exactly.
struct WordScaleLine {
    ScopedServices scoped;
    FakeChannel channel = [] {
        FakeChannel c;
        c.low = 0.0f;
        c.high = 65520.0f;
        return c;
    }();
    TKanalRecord record = deviceRecord(channel, 1, 1);
    line::TDLine line{&record};
};

// A sample of value at time, with no flag.
inline line::TWertRecord sample(double value, std::int32_t time) {
    line::TWertRecord r;
    line::BelegeWertRecord(r, time, 0, value);
    return r;
}

}  // namespace measuring::testing
