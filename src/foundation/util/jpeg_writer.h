#pragma once
// Writing JPEG pictures through libjpeg's compressor with the library's default settings, and an
// error manager of our own (the library's default one ends the process on an error).

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <span>

namespace foundation::util {

// Compresses height rows of width x 3 bytes (8-bit RGB, top row first). Nothing when the sizes do
// not fit the pixels or the library fails.
std::optional<QByteArray> encodeJpeg(int width, int height, std::span<const std::uint8_t> rgb);

}  // namespace foundation::util
