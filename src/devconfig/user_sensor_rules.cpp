/*
 * Answers from fixed switches and tables what a user sensor of a given kind starts with.
 * userSensorKind gives the unit, the locks and a name filter, userSensorRanges applies that filter
 * to the range names, and userSensorDefaultRange supplies a range code with its limits. No state
 * changes between calls, so their order does not matter.
 */
#include "devconfig/user_sensor_rules.h"

#include "logger/images/vocabulary.h"

#include <array>

namespace devconfig {

namespace {

// The dialog writes these numbers into the sensor records, so a changed value would no longer
// match sensors already stored.
constexpr std::uint8_t kCurrent = 0;
constexpr std::uint8_t kVoltage = 1;
constexpr std::uint8_t kResistance = 2;
constexpr std::uint8_t kPt100 = 5;
constexpr std::uint8_t kPt1000 = 6;
constexpr std::uint8_t kFrequencyI = 12;
constexpr std::uint8_t kFrequencyU = 13;
constexpr std::uint8_t kPulsesI = 20;
constexpr std::uint8_t kPulsesU = 21;

// Upper limits by range code: the voltage table starts at code 16, the resistance table at code
// 32. Their lengths must match the code checks in userSensorDefaultRange.
constexpr std::array<float, 9> kVoltageMaxima = {20, 40, 80, 100, 160, 320, 640, 1000, 100000};
constexpr std::array<float, 4> kResistanceMaxima = {200, 2000, 20000, 100000};

}  // namespace

const std::vector<std::uint8_t>& userSensorKinds() {
    static const std::vector<std::uint8_t> kinds = {kCurrent,    kVoltage,    kResistance, kPt100,  kPt1000,
                                                    kFrequencyI, kFrequencyU, kPulsesI,    kPulsesU};
    return kinds;
}

UserSensorKind userSensorKind(std::uint8_t kind) {
    switch (kind) {
        case kCurrent:
            return {QStringLiteral("MA"), QStringLiteral("mA"), kTwoWire, true, kUnipolar, true};
        case kVoltage:
            return {QStringLiteral("MV"), QStringLiteral("mV"), kFourWire, false, kBipolar, false};
        case kResistance:
        case kPt100:
        case kPt1000:
            return {QStringLiteral("OHM"), QStringLiteral("Ohm"), kFourWire, false, kUnipolar, true};
        case kFrequencyI:
        case kFrequencyU:
            return {QString(), QStringLiteral("Hertz"), kTwoWire, true, kUnipolar, true};
        case kPulsesI:
        case kPulsesU:
            return {QString(), QStringLiteral("Pulse"), kTwoWire, true, kUnipolar, true};
        default:
            return {};
    }
}

std::vector<std::uint8_t> userSensorRanges(std::uint8_t kind) {
    const QString filter = userSensorKind(kind).rangeFilter;
    std::vector<std::uint8_t> codes;
    // Must come before the search: every string contains the empty one, so an empty filter would
    // list every named range.
    if (filter.isEmpty())
        return codes;
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would not
    // end.
    for (int code = 0; code <= 255; ++code) {
        const QString name = logger::images::getWertebereichnamen(static_cast<std::uint8_t>(code));
        if (!name.isEmpty() && name.contains(filter, Qt::CaseInsensitive))
            codes.push_back(static_cast<std::uint8_t>(code));
    }
    return codes;
}

std::optional<DefaultRange> userSensorDefaultRange(std::uint8_t kind,
                                                   std::optional<std::uint8_t> chosenRange) {
    // These kinds fix their range, so chosenRange is ignored for them, even when it is set.
    switch (kind) {
        case kPt100:
            return DefaultRange{32, -200, 450};
        case kPt1000:
            return DefaultRange{33, -200, 450};
        case kFrequencyI:
            return DefaultRange{0, 10, 10000};
        case kFrequencyU:
            return DefaultRange{16, 10, 10000};
        case kPulsesI:
            return DefaultRange{0, 0, 65000};
        case kPulsesU:
            return DefaultRange{16, 0, 65000};
        default:
            break;
    }
    if (!chosenRange)
        return std::nullopt;
    const std::uint8_t code = *chosenRange;
    if (code == 0)
        return DefaultRange{0, 0, 20};
    if (code == 1)
        return DefaultRange{1, 4, 20};
    // From the chosen code on, the kind no longer counts. Code 20 reads entry 4 and gives 0 to
    // 160; in the resistance table below, code 33 reads entry 1 and gives 0 to 2000.
    if (code >= 16 && code <= 24)
        return DefaultRange{code, 0, kVoltageMaxima[code - 16]};
    if (code >= 32 && code <= 35)
        return DefaultRange{code, 0, kResistanceMaxima[code - 32]};
    return std::nullopt;
}

}  // namespace devconfig
