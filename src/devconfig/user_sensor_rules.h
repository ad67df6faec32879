#pragma once
// The rules of the user sensor dialog: the nine sensor kinds a user sensor may have, what choosing a
// kind fixes, the ranges listed for it and the default ranges of kinds and ranges.

#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace devconfig {

// The kinds offered, in list order: current, voltage, resistance, PT 100, PT 1000, frequency and
// pulses (each over current and over voltage).
const std::vector<std::uint8_t>& userSensorKinds();

inline constexpr int kFourWire = 0;
inline constexpr int kTwoWire = 2;
inline constexpr int kBipolar = 0;
inline constexpr int kUnipolar = 1;

struct UserSensorKind {
    QString rangeFilter;  // the listed range names contain it (any case); empty: no range, list locked
    QString unit;
    int connection = kFourWire;  // list position selected
    bool connectionLocked = false;
    int polarity = kBipolar;
    bool polarityLocked = false;
};
UserSensorKind userSensorKind(std::uint8_t kind);

// The range codes listed for the kind, in code order.
std::vector<std::uint8_t> userSensorRanges(std::uint8_t kind);

struct DefaultRange {
    std::uint8_t code;
    float min;
    float max;
};
// The range code and the input and display range that choosing applies: the kind's own for kinds that
// fix it, else those of the chosen range (nothing for a range without defaults or none chosen).
std::optional<DefaultRange> userSensorDefaultRange(std::uint8_t kind,
                                                   std::optional<std::uint8_t> chosenRange);

}  // namespace devconfig
