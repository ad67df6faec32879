#pragma once
// The CRC-16 step of the device image blocks: CCITT polynomial in reflected form (0x8408). The caller
// chooses the start value and any final step.

#include <cstdint>

namespace foundation::util {

std::uint16_t UpdateCRC16(std::uint16_t crc, std::uint8_t byte);

}  // namespace foundation::util
