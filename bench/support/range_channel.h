#pragma once
// A logging channel of a fixed display range, for benchmarks that build data lines without a logger image.

#include "measuring/line/dline.h"

#include "foundation/time/markers.h"

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <utility>

namespace bench {

class RangeChannel final : public measuring::ChannelObject {
public:
    RangeChannel(float low, float high, std::uint16_t unit = 0x2020, QByteArray unitText = "      ")
        : low_(low), high_(high), unit_(unit), unitText_(std::move(unitText)) {}

    float getDarstellungsgroesse_min() const override { return low_; }
    float getDarstellungsgroesse_max() const override { return high_; }
    std::uint8_t getLoggingModus() const override { return 1; }
    std::uint8_t getSpeicherModus() const override { return 1; }
    std::uint8_t getSensorart_Benutzer() const override { return 0; }
    std::uint16_t GetVorAlarmMin() const override { return 0xFFFD; }
    std::uint16_t GetVorAlarmMax() const override { return 0xFFFD; }
    int getMIxonTyp() const override { return 0; }
    std::uint16_t getEinheit() const override { return unit_; }
    QByteArray getEinheitLang() const override { return unitText_; }

private:
    float low_;
    float high_;
    std::uint16_t unit_;
    QByteArray unitText_;
};

// A channel record of device 1 on the channel (which outlives the record): no unit, no limits.
inline measuring::TKanalRecord rangeRecord(const RangeChannel& channel, std::int16_t number) {
    measuring::TKanalRecord r;
    r.setDevice(1);
    r.setChannel(number);
    r.setUnitIndex(-1);
    r.setLowerLimit(foundation::time::kNoValue);
    r.setUpperLimit(foundation::time::kNoValue);
    r.setChannelObject(
        std::shared_ptr<const measuring::ChannelObject>(std::shared_ptr<const void>(), &channel));
    return r;
}

}  // namespace bench
