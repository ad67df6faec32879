#pragma once
// Windows bitmap files made by the tests: the headers as a writer lays them out, the rows given as
// stored (bottom row first unless the height is negative), padded to 4 bytes here.

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace diagrams::visual::test {

struct BitmapSpec {
    std::int32_t width = 2;
    std::int32_t height = 2;  // negative: top row first
    std::uint16_t bitCount = 24;
    std::uint32_t compression = 0;
    std::vector<std::uint32_t> palette;  // 0x00RRGGBB
    std::vector<std::uint32_t> masks;    // red, green, blue (compression 3)
    std::vector<std::vector<std::uint8_t>> rows;  // as stored, without padding
};

QByteArray makeBitmap(const BitmapSpec& spec);

// Offsets of fields in the file (file header 14 bytes, then the 40-byte information header).
inline constexpr int kOffsetField = 10;
inline constexpr int kInfoSizeField = 14;
inline constexpr int kWidthField = 18;
inline constexpr int kHeightField = 22;
inline constexpr int kBitCountField = 28;
inline constexpr int kCompressionField = 30;
inline constexpr int kColoursUsedField = 46;

void putU32(QByteArray& bytes, int at, std::uint32_t value);

}  // namespace diagrams::visual::test
