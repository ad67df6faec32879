#pragma once
// The 270-byte LED record a digital value display stores after its header record: the digit counts
// and room for extra information. Plain displays leave the extra information zero; the function-panel
// display keeps its trend window's axis settings there, behind a tag (packed, little-endian):
//
//   0 digits before the point   1 digits after the point
//  14 int32 tag 0xF5A31D99     18 value-axis settings (51 bytes)   69 value axis valid
//  70 int16 main interval index   72 int16 auxiliary interval index   74 relative   75 time axis valid
//  76 label format (length byte + up to 30 characters)

#include "diagrams/axis/axis_records.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace diagrams::items {

inline constexpr std::size_t kLedRecordSize = 270;
using LedRecord = std::array<std::uint8_t, kLedRecordSize>;
inline constexpr std::uint32_t kTrendSettingsTag = 0xF5A31D99;

// A record with the digit counts and no extra information.
LedRecord ledRecord(std::uint8_t vk, std::uint8_t nk);

// What the function-panel display remembers of its trend window.
struct TrendSettings {
    YAxisSet valueAxis;
    bool valueAxisValid = false;
    std::int16_t mainIndex = 0;
    std::int16_t auxIndex = 0;
    bool relative = false;
    bool timeAxisValid = false;
    QString format;
    bool operator==(const TrendSettings&) const = default;
};

void putTrendSettings(LedRecord& record, const TrendSettings& settings);
// nullopt without the tag (a plain display's record).
std::optional<TrendSettings> takeTrendSettings(const LedRecord& record);

}  // namespace diagrams::items
