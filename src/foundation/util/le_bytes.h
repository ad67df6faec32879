/*
 * Moves values between byte spans and variables with memcpy, so an offset need not be aligned for
 * its type.
 */
#pragma once
// Little-endian fields at fixed offsets of packed records, images and telegrams.

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>

namespace foundation::util {

// offset + sizeof(T) must not pass the end of bytes. Bytes 34 12 read as a 16-bit value give
// 0x1234.
template <typename T>
T getLE(std::span<const std::uint8_t> bytes, std::size_t offset) {
    static_assert(std::is_trivially_copyable_v<T>);
    static_assert(std::endian::native == std::endian::little, "records are stored little-endian");
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

// The argument's type sets how many bytes are written, so cast to the field's width.
template <typename T>
void putLE(std::span<std::uint8_t> bytes, std::size_t offset, T value) {
    static_assert(std::is_trivially_copyable_v<T>);
    static_assert(std::endian::native == std::endian::little, "records are stored little-endian");
    std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

}  // namespace foundation::util
