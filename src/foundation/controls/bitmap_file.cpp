/*
 * Parses the headers of a Windows bitmap held in memory and works out where its colour table and
 * pixels lie. readBitmapFile goes from the cheap checks to the derived sizes, and each size is
 * compared with the byte count before it is used. Broken files and unsupported formats both throw
 * TBitmapError, with different texts.
 */
#include "foundation/controls/bitmap_file.h"

#include "foundation/util/bitmap_head.h"

#include <cstdlib>

namespace foundation::controls {

namespace {

constexpr qsizetype kFileHeader = 14;
constexpr qsizetype kInfoHeader = 40;

// Reads little-endian at any alignment. It does no bounds check, so the caller must know that at +
// 4 bytes exist.
std::uint32_t u32(const QByteArray& b, qsizetype at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData()) + at;
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t u16(const QByteArray& b, qsizetype at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData()) + at;
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

[[noreturn]] void invalid() {
    throw TBitmapError("Invalid bitmap image");
}

}  // namespace

BitmapFileInfo readBitmapFile(const QByteArray& bytes) {
    // The size test comes first: it guarantees the 54 header bytes that the fixed offsets below
    // read.
    if (bytes.size() < kFileHeader + kInfoHeader || bytes[0] != 'B' || bytes[1] != 'M') {
        invalid();
    }
    // The head alone, against the file's length, before anything is sized from it.
    const auto check = util::checkBitmapHead(bytes.left(util::kBitmapHeadBytes), bytes.size());
    if (!check.head) {
        using util::BitmapRefusal;
        const bool unsupported = check.refusal == BitmapRefusal::Size || check.refusal == BitmapRefusal::BitCount ||
                                 check.refusal == BitmapRefusal::Compression;
        if (unsupported) {
            throw TBitmapError("Unsupported bitmap image");
        }
        invalid();
    }
    if (u32(bytes, kFileHeader) != kInfoHeader || u16(bytes, kFileHeader + 12) != 1) {
        invalid();
    }
    if (u32(bytes, kFileHeader + 16) != 0) {
        throw TBitmapError("Unsupported bitmap image");
    }
    BitmapFileInfo info;
    info.width = static_cast<std::int32_t>(u32(bytes, kFileHeader + 4));
    info.height = static_cast<std::int32_t>(u32(bytes, kFileHeader + 8));
    info.bitsPerPixel = u16(bytes, kFileHeader + 14);
    const std::uint32_t used = u32(bytes, kFileHeader + 32);
    std::uint32_t colours = used;
    // A count of zero means the full table for the depth: 2, 16 or 256 entries, and none above 8
    // bits.
    if (colours == 0) {
        colours = info.bitsPerPixel == 1 ? 2 : info.bitsPerPixel == 4 ? 16 : info.bitsPerPixel == 8 ? 256 : 0;
    }
    const bool knownDepth = info.bitsPerPixel == 1 || info.bitsPerPixel == 4 || info.bitsPerPixel == 8 ||
                            info.bitsPerPixel == 16 || info.bitsPerPixel == 24 || info.bitsPerPixel == 32;
    if (!knownDepth || info.width <= 0 || info.height == 0 || info.width > 32768 || std::abs(info.height) > 32768 ||
        colours > 256) {
        throw TBitmapError("Unsupported bitmap image");
    }
    const qsizetype tableStart = kFileHeader + kInfoHeader;
    // At most 256 colours get this far, so the table takes no more than 1024 bytes.
    const qsizetype tableEnd = tableStart + 4 * static_cast<qsizetype>(colours);
    if (tableEnd > bytes.size()) {
        invalid();
    }
    for (std::uint32_t i = 0; i < colours; ++i) {
        const qsizetype at = tableStart + 4 * static_cast<qsizetype>(i);
        // The file stores each entry as blue, green, red and an unused byte, while qRgb takes red
        // first.
        info.palette.push_back(qRgb(static_cast<unsigned char>(bytes[at + 2]), static_cast<unsigned char>(bytes[at + 1]),
                                    static_cast<unsigned char>(bytes[at])));
    }
    // Rounds the row up to whole 32-bit units: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32
    // = 8 units, so 32 bytes.
    info.rowBytes = ((static_cast<qsizetype>(info.width) * info.bitsPerPixel + 31) / 32) * 4;
    const qsizetype needed = info.rowBytes * std::abs(info.height);
    const qsizetype offset = u32(bytes, 10);
    // An offset that points into the headers or table, or past the end, is replaced by the end of
    // the table. With 2 colours that is 54 + 8 = 62.
    info.pixelOffset = offset >= tableEnd && offset < bytes.size() ? offset : tableEnd;
    info.pixelLength = bytes.size() - info.pixelOffset;
    if (info.pixelLength < needed) {
        invalid();
    }
    // Trailing bytes are left out, so the length is exactly the rows' size.
    info.pixelLength = needed;
    return info;
}

}  // namespace foundation::controls
