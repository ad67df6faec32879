/*
 * Builds a bitmap file in memory from a BitmapSpec: headers, then masks, palette and padded rows.
 * Values are written as given, without checking them against each other, so tests can describe
 * inconsistent files.
 */
#include "bitmap_fixture.h"

namespace diagrams::visual::test {

// Writes the low byte first, as bitmap files store numbers; the four bytes must already exist.
void putU32(QByteArray& bytes, int at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
    }
}

QByteArray makeBitmap(const BitmapSpec& spec) {
    const int colourBlock = 4 * static_cast<int>(spec.palette.size() + spec.masks.size());
    const int offset = 14 + 40 + colourBlock;
    // Rounds up to whole 32-bit units: 3 pixels of 4 bits give (12 + 31) / 32 = 1 unit, 4 bytes.
    const int rowBytes = ((spec.width * spec.bitCount + 31) / 32) * 4;
    QByteArray bytes(offset, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    putU32(bytes, kOffsetField, static_cast<std::uint32_t>(offset));
    putU32(bytes, kInfoSizeField, 40);
    putU32(bytes, kWidthField, static_cast<std::uint32_t>(spec.width));
    putU32(bytes, kHeightField, static_cast<std::uint32_t>(spec.height));
    bytes[26] = 1;  // planes
    bytes[kBitCountField] = static_cast<char>(spec.bitCount);
    putU32(bytes, kCompressionField, spec.compression);
    putU32(bytes, kColoursUsedField, static_cast<std::uint32_t>(spec.palette.size()));
    int at = 54;
    for (std::uint32_t mask : spec.masks) {
        putU32(bytes, at, mask);
        at += 4;
    }
    for (std::uint32_t colour : spec.palette) {
        putU32(bytes, at, colour);
        at += 4;
    }
    for (const auto& row : spec.rows) {
        QByteArray stored(rowBytes, '\0');
        for (std::size_t i = 0; i < row.size() && static_cast<int>(i) < rowBytes; ++i) {
            stored[static_cast<qsizetype>(i)] = static_cast<char>(row[i]);
        }
        bytes += stored;
    }
    // The total size is known only after the rows are added.
    putU32(bytes, 2, static_cast<std::uint32_t>(bytes.size()));
    return bytes;
}

}  // namespace diagrams::visual::test
