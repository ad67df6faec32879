/*
 * Converts single samples to line bytes and back, without any state between calls.
 */
#include "plugins/isdn/alaw.h"

namespace plugins::isdn {
namespace {

// Swaps the halves, then the pairs, then the neighbouring bits: 0x01 becomes 0x10, 0x40 and at
// last 0x80.
constexpr std::uint8_t reverseBits(std::uint8_t b) {
    b = static_cast<std::uint8_t>((b & 0xF0) >> 4 | (b & 0x0F) << 4);
    b = static_cast<std::uint8_t>((b & 0xCC) >> 2 | (b & 0x33) << 2);
    b = static_cast<std::uint8_t>((b & 0xAA) >> 1 | (b & 0x55) << 1);
    return b;
}

}  // namespace

std::uint8_t LinearToALaw(std::int16_t sample) {
    const int x = sample;
    const int sign = x < 0 ? 0x80 : 0;
    // One's complement for negatives keeps -32768 inside 13 bits.
    const int magnitude = (x >= 0 ? x : -x - 1) / 8;
    int segment = 0;
    int mantissa = 0;
    if (magnitude > 31) {
        segment = 1;
        // Finds the segment whose upper limit holds the magnitude: sample 1000 has magnitude 125,
        // above 63 but not above 127, so segment 2 and mantissa 15.
        while (segment < 7 && magnitude > (32 << segment) - 1) {
            ++segment;
        }
        mantissa = (magnitude >> segment) & 15;
    } else {
        mantissa = magnitude >> 1;
    }
    const auto code = static_cast<std::uint8_t>(sign | segment << 4 | mantissa);
    // 0xAA is A-law's usual 0x55 inversion with its bits reversed.
    return static_cast<std::uint8_t>(reverseBits(code) ^ 0xAA);
}

std::int16_t ALawToLinear(std::uint8_t lineByte) {
    const std::uint8_t code = reverseBits(static_cast<std::uint8_t>(lineByte ^ 0xAA));
    const int segment = (code >> 4) & 7;
    const int mantissa = code & 15;
    // Adds back the leading bit that the mantissa leaves out: segment 2 with mantissa 15 gives
    // 124, so 1000 returns as 992.
    const int magnitude = segment == 0 ? 2 * mantissa : (mantissa + 16) << segment;
    const int value = magnitude * 8;
    return static_cast<std::int16_t>((code & 0x80) != 0 ? -value : value);
}

}  // namespace plugins::isdn
