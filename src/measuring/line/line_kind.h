#pragma once
// What kind of line a channel record stands for. The channel number is 0 or more for a device
// channel (101..200 the minimum partner of channel n - 100, above 200 the maximum partner of
// channel n - 200); derived lines have a negative channel number and a negative kind code in the
// device field.

#include <QString>

#include <cstdint>

namespace measuring::line {

// Kind codes of derived lines.
enum KindCode : std::int16_t {
    kFormula = -1,
    kMean = -3,
    kComfort = -4,  // PMV/PPD
    kSum = -5,
    kTurbulence = -6,
    kStdDeviation = -7,
    kMeanTurbulence = -8,  // turbulence of the averaging dialog
    kDerivedPF = -10,
    kDerivedVC = -11,
    kText = -12,
    kDerivedLM = -13,
    kTimeLine = -14,
};

// A derived kind with a meaning of its own (every other negative code is a formula line).
constexpr bool isNamedDerivedKind(std::int16_t device) {
    return (device <= kMean && device >= kMeanTurbulence) || (device <= kDerivedPF && device >= kTimeLine);
}

// The line keeps scaled words: device channels and the kinds -10, -11, -13.
constexpr bool keepsWords(std::int16_t device, std::int16_t channel) {
    return channel >= 0 || device == kDerivedPF || device == kDerivedVC || device == kDerivedLM;
}

constexpr bool isFormulaKind(std::int16_t device, std::int16_t channel) {
    return channel < 0 && !isNamedDerivedKind(device);
}

// A device line: the device field holds a device number, not the code -1 or a named derived kind.
constexpr bool isDeviceKind(std::int16_t device) {
    return device != kFormula && !isNamedDerivedKind(device);
}

constexpr std::int16_t baseChannel(std::int16_t channel) {
    if (channel > 200) {
        return static_cast<std::int16_t>(channel - 200);
    }
    if (channel > 100) {
        return static_cast<std::int16_t>(channel - 100);
    }
    return channel;
}

// "IX" + the device number as two digits with a leading zero.
QString deviceTag(std::int16_t device);

}  // namespace measuring::line
