#pragma once
// A logging channel of a fixed display range, for benchmarks that build data lines without a logger image.

#include "measuring/line/dline.h"
#include "measuring/line/sample_entry.h"

#include "foundation/time/markers.h"

#include <QByteArray>

#include <cmath>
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

// A data line on the channel holding `samples` samples one second apart from t0: a slow sine with a
// little noise, stored as whole words the way a logger's samples are.
struct RangeLine {
    measuring::TKanalRecord record;
    std::unique_ptr<measuring::line::TDLine> line;
    RangeLine(const RangeChannel& channel, std::int16_t number, std::int32_t samples, std::int32_t t0) {
        record = rangeRecord(channel, number);
        line = std::make_unique<measuring::line::TDLine>(&record);
        line->display().Farbe = 0x010101 * (number * 7);
        for (std::int32_t i = 0; i < samples; ++i)
            add(t0 + i, 32760 + static_cast<int>(20000 * std::sin(i * 1e-4 + number)) + (i * 7919) % 301);
    }
    void add(std::int32_t time, int word) {
        measuring::line::SampleEntry e;
        e.setZeit(time);
        e.setWord(static_cast<std::uint16_t>(word));
        e.setMinWord(static_cast<std::uint16_t>(word));
        e.setMaxWord(static_cast<std::uint16_t>(word));
        e.setFlag2(1);
        line->IxonAddDatenNoAction(line->getAnzahl() + 1, e);
    }
};

}  // namespace bench
