/*
 * Advances a CRC-16 one byte at a time with a table computed at compile time.
 */
#include "foundation/util/crc16.h"

#include <array>

namespace foundation::util {

namespace {

constexpr std::array<std::uint16_t, 256> makeTable() {
    std::array<std::uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned value = i;
        for (int bit = 0; bit < 8; ++bit) {
            // Bits leave at the low end, and the polynomial is applied when a 1 drops out.
            value = (value & 1u) != 0 ? (value >> 1) ^ 0x8408u : value >> 1;
        }
        table[i] = static_cast<std::uint16_t>(value);
    }
    return table;
}

constexpr std::array<std::uint16_t, 256> kTable = makeTable();
static_assert(kTable[1] == 0x1189);

}  // namespace

std::uint16_t UpdateCRC16(std::uint16_t crc, std::uint8_t byte) {
    // The low byte of crc selects the entry together with the new byte.
    return static_cast<std::uint16_t>(kTable[(crc ^ byte) & 0xFF] ^ (crc >> 8));
}

}  // namespace foundation::util
