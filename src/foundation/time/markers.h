#pragma once
// Marker values: a measured value that is no measurement travels through lines, lists, diagrams and
// exports as one of eight reserved doubles. Any value at or above kPumpStop is a marker.

#include <cstdint>

namespace foundation::time {

inline constexpr double kNoValue = 1.7e308;       // nothing measured, empty field, sensor broken
inline constexpr double kNoNumber = 1.7e307;      // a field that is no number
inline constexpr double kDeviceErrorK = 1.7e306;  // device error code (shown "K")
inline constexpr double kDeviceErrorD = 1.7e305;  // device error code (shown "D")
inline constexpr double kDeviceErrorX = 1.7e304;  // device error code (shown "X")
inline constexpr double kMarkerO = 1.7e303;       // marker (shown "O")
inline constexpr double kPumpStart = 1.7e302;
inline constexpr double kPumpStop = 1.7e301;

// Stores that keep values as single-precision floats use this for every marker.
inline constexpr float kSingleMarker = 3.4e38f;

// Raw 16-bit device words up to kRawFullScale are measurements; these words are markers.
inline constexpr std::uint16_t kRawFullScale = 65520;
inline constexpr std::uint16_t kWordNoValue = 0xFFF3;       // -> kNoValue
inline constexpr std::uint16_t kWordDeviceErrorK = 0xFFF4;  // -> kDeviceErrorK
inline constexpr std::uint16_t kWordDeviceErrorX = 0xFFF5;  // -> kDeviceErrorX
inline constexpr std::uint16_t kWordDeviceErrorD = 0xFFF6;  // -> kDeviceErrorD

// True for a marker value; false for every measurement and for NaN.
constexpr bool compWrongData(double x) {
    return x >= kPumpStop;
}

}  // namespace foundation::time
