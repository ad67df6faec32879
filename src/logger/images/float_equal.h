#pragma once
// Equality of the single-precision fields of images. An erased EEPROM holds 0xFFFFFFFF there, a NaN,
// which never equals itself as a value: two fields are the same when their values are equal or their
// bit patterns are (so +0 and -0 agree, and so does a NaN with its own copy).

#include <bit>
#include <cstdint>

namespace logger::images {

inline bool sameFloat(float a, float b) {
    return a == b || std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

}  // namespace logger::images
