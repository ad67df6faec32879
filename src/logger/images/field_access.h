#pragma once
// The one little-endian accessor under every image and channel field: reads answer the neutral value
// and writes do nothing when the field lies outside the buffer (a kind without the field, an image
// without a buffer, an index out of range).

#include "foundation/util/le_bytes.h"
#include "logger/images/layout.h"

#include <QByteArray>
#include <QByteArrayView>

#include <algorithm>
#include <cstdint>
#include <span>

namespace logger::images::detail {

inline bool fits(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t width) {
    return width != 0 && offset + width <= bytes.size();
}

template <typename T>
T readAt(std::span<const std::uint8_t> bytes, std::size_t offset, T neutral) {
    if (!fits(bytes, offset, sizeof(T)))
        return neutral;
    return foundation::util::getLE<T>(bytes, offset);
}

template <typename T>
void writeAt(std::span<std::uint8_t> bytes, std::size_t offset, T value) {
    if (!fits(bytes, offset, sizeof(T)))
        return;
    foundation::util::putLE<T>(bytes, offset, value);
}

// A field of the table, read as T; the width of the table must match the type.
template <typename T>
T readField(std::span<const std::uint8_t> bytes, FieldSpec spec, std::size_t base, T neutral) {
    if (spec.width != sizeof(T))
        return neutral;
    return readAt<T>(bytes, base + spec.offset, neutral);
}

template <typename T>
void writeField(std::span<std::uint8_t> bytes, FieldSpec spec, std::size_t base, T value) {
    if (spec.width != sizeof(T))
        return;
    writeAt<T>(bytes, base + spec.offset, value);
}

inline QByteArray blanks(std::size_t width) {
    return QByteArray(static_cast<qsizetype>(width), ' ');
}

// Fixed-width text: exactly width bytes; blanks when the field is missing.
inline QByteArray readText(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t width) {
    if (!fits(bytes, offset, width))
        return blanks(width);
    return QByteArray(reinterpret_cast<const char*>(bytes.data() + offset), static_cast<qsizetype>(width));
}

// Copies the caller's text into the field, cut to its width and padded with blanks.
inline void writeText(std::span<std::uint8_t> bytes, std::size_t offset, std::size_t width,
                      QByteArrayView text) {
    if (!fits(bytes, offset, width))
        return;
    const std::size_t n = std::min(width, static_cast<std::size_t>(text.size()));
    std::copy_n(reinterpret_cast<const std::uint8_t*>(text.data()), n, bytes.begin() + offset);
    std::fill_n(bytes.begin() + offset + n, width - n, std::uint8_t{' '});
}

}  // namespace logger::images::detail
