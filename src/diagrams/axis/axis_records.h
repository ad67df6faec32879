#pragma once
// The settings records through which diagrams, dialogs, view histories and stored diagram records
// exchange axis states: the time axis's 62 bytes and the value axis's 51 bytes, packed little-endian.
//
// Time axis:  0 int32 start   4 int32 end   8 int16 main interval index   10 int16 auxiliary index
//            12 String[30] label format   43 relative   44 grid at auxiliary interval
//            45 value axis in use   46 reserved   47 keep window   48 tenths   49 hundredths
//            50 automatic interval choice   51..61 reserved
// Value axis: 0 double lower   8 double upper   16 double main   24 double auxiliary
//            32 int16 label format   34 grid at auxiliary interval   35 tracking
//            36 double tracking step   44 automatic division   45..50 reserved
// Reserved bytes travel unchanged.

#include <QString>

#include <array>
#include <cstdint>
#include <span>

namespace diagrams {

inline constexpr std::size_t kXAxisSetSize = 62;
inline constexpr std::size_t kYAxisSetSize = 51;

struct XAxisSet {
    std::int32_t start = 0;
    std::int32_t end = 600;
    std::int16_t mainIndex = 7;
    std::int16_t auxIndex = 6;
    QString format = QStringLiteral("hh:nn:ss");
    bool relative = false;
    bool gridAux = true;
    bool valueAxis = false;
    std::uint8_t reserved46 = 0;
    std::uint8_t keepWindow = 0;
    bool tenths = false;
    bool hundredths = false;
    bool autoInterval = true;
    std::array<std::uint8_t, 11> reserved51{};
    bool operator==(const XAxisSet&) const = default;
};

struct YAxisSet {
    double lower = 0;
    double upper = 100;
    double main = 20;
    double aux = 5;
    std::int16_t format = 1;
    bool gridAux = true;
    bool tracking = false;
    double trackingStep = 1.0;
    bool autoDivision = true;
    std::array<std::uint8_t, 6> reserved{};
    bool operator==(const YAxisSet&) const = default;
};

std::array<std::uint8_t, kXAxisSetSize> encodeXAxisSet(const XAxisSet& s);
XAxisSet decodeXAxisSet(std::span<const std::uint8_t, kXAxisSetSize> bytes);
std::array<std::uint8_t, kYAxisSetSize> encodeYAxisSet(const YAxisSet& s);
YAxisSet decodeYAxisSet(std::span<const std::uint8_t, kYAxisSetSize> bytes);

}  // namespace diagrams
