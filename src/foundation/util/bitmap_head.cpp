/*
 * Checks the leading bytes of a bitmap, answers with a filled head or a reason for refusal, and
 * decodes stored rows with the help of that head. The order of the checks matters: the header size
 * and pixel offset are limited first, then the buffer must reach the pixel offset, and only then
 * are the fields, palette and masks before it read. The row decoder checks nothing but palette
 * indexes, so it relies on a head that passed and on a full row.
 */
#include "foundation/util/bitmap_head.h"

#include <bit>

namespace foundation::util {

namespace {

// Little-endian read without a bounds check; the caller must know that four bytes exist at this
// place. The top byte is widened first because shifting it as an int could run into the sign bit.
std::uint32_t u32At(const QByteArray& b, qsizetype at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData()) + at;
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t u16At(const QByteArray& b, qsizetype at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData()) + at;
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

BitmapHeadCheck refuse(BitmapRefusal why) {
    return {std::nullopt, why};
}

// The value of a masked channel scaled to 0..255.
std::uint32_t channel(std::uint32_t pixel, std::uint32_t mask) {
    // An empty mask would make max 0 and the division below impossible.
    if (mask == 0) {
        return 0;
    }
    const int shift = std::countr_zero(mask);
    const std::uint64_t max = mask >> shift;
    // With mask 0x7c00 the shift is 10 and max is 31, so a field of 31 gives 255 and 16 gives 131.
    // The product is 64-bit because a wide mask times 255 exceeds 32 bits.
    return static_cast<std::uint32_t>(((pixel & mask) >> shift) * std::uint64_t{255} / max);
}

}  // namespace

BitmapHeadCheck checkBitmapHead(const QByteArray& first, std::int64_t fileSize) {
    if (first.size() < kBitmapFileHeader + 4 || fileSize < first.size() || first[0] != 'B' || first[1] != 'M') {
        return refuse(BitmapRefusal::NotBitmap);
    }
    const std::int64_t offset = u32At(first, 10);
    const std::int64_t infoSize = u32At(first, kBitmapFileHeader);
    if (infoSize < kMinInfoHeader || infoSize > kMaxInfoHeader || offset - kBitmapFileHeader < infoSize ||
        offset - kBitmapFileHeader > infoSize + kMaxColourBlock) {
        return refuse(BitmapRefusal::InfoHeader);
    }
    if (first.size() < offset) {
        return refuse(BitmapRefusal::NotBitmap);
    }
    const qsizetype info = kBitmapFileHeader;
    const std::int64_t width = static_cast<std::int32_t>(u32At(first, info + 4));
    const std::int64_t rawHeight = static_cast<std::int32_t>(u32At(first, info + 8));
    // A negative height marks rows stored from the top down. The value is already 64-bit, so even
    // the smallest 32-bit number can be negated.
    const std::int64_t height = rawHeight < 0 ? -rawHeight : rawHeight;
    if (width < 1 || width > kMaxPictureSide || height < 1 || height > kMaxPictureSide) {
        return refuse(BitmapRefusal::Size);
    }
    const int bitCount = u16At(first, info + 14);
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32) {
        return refuse(BitmapRefusal::BitCount);
    }
    const std::uint32_t compression = u32At(first, info + 16);
    const bool masked = compression == 3 && (bitCount == 16 || bitCount == 32);
    if (compression != 0 && !masked) {
        return refuse(BitmapRefusal::Compression);
    }

    BitmapHead head;
    head.width = static_cast<int>(width);
    head.height = static_cast<int>(height);
    head.topDown = rawHeight < 0;
    head.bitCount = bitCount;
    head.pixelOffset = offset;
    // Rows are padded to whole groups of four bytes: 10 pixels of 24 bits need 30 bytes and take
    // 32.
    head.rowBytes = ((width * bitCount + 31) / 32) * 4;
    const qsizetype tableStart = info + infoSize;
    if (bitCount <= 8) {
        const std::int64_t possible = std::int64_t{1} << bitCount;
        // A count of 0 stands for the full table, 256 colours at 8 bits.
        const std::int64_t used = u32At(first, info + 32);
        const std::int64_t colours = used == 0 ? possible : used;
        if (colours > possible || tableStart + 4 * colours > offset) {
            return refuse(BitmapRefusal::Palette);
        }
        for (std::int64_t i = 0; i < colours; ++i) {
            head.palette.push_back(0xff000000u | (u32At(first, tableStart + 4 * i) & 0xffffffu));
        }
    } else if (masked) {
        // Masks inside a larger header, else right after the 40-byte one.
        const qsizetype at = infoSize >= 52 ? info + 40 : tableStart;
        // Three masks take 12 bytes; after a 40-byte header they fill bytes 54 to 65, so the
        // pixels can start at 66 at the earliest.
        if (at + 12 > offset) {
            return refuse(BitmapRefusal::Palette);
        }
        head.redMask = u32At(first, at);
        head.greenMask = u32At(first, at + 4);
        head.blueMask = u32At(first, at + 8);
    } else if (bitCount == 16) {
        head.redMask = 0x7c00;
        head.greenMask = 0x03e0;
        head.blueMask = 0x001f;
    } else if (bitCount == 32) {
        head.redMask = 0xff0000;
        head.greenMask = 0x00ff00;
        head.blueMask = 0x0000ff;
    }
    // Computed in 64 bits, since the largest accepted picture needs about 4.3 billion bytes.
    if (offset + head.rowBytes * height > fileSize) {
        return refuse(BitmapRefusal::RowsPastEnd);
    }
    // A filled head means success; the reason beside it then carries no meaning.
    return {std::move(head), BitmapRefusal::NotBitmap};
}

void decodeBitmapRow(const BitmapHead& head, const std::uint8_t* row, std::uint32_t* out, int outWidth) {
    // A file may store fewer colours than its bit count allows, so an index past the table gives
    // opaque black.
    const auto paletteColour = [&](std::uint32_t index) {
        return index < head.palette.size() ? head.palette[index] : 0xff000000u;
    };
    for (int x = 0; x < outWidth; ++x) {
        // Columns drop, never blend: destination column x shows source column x * width / outWidth.
        const auto sx = static_cast<std::int64_t>(x) * head.width / outWidth;
        std::uint32_t pixel = 0;
        switch (head.bitCount) {
        case 1:
            // The leftmost pixel is the highest bit: column 10 is in byte 1, shifted down by 5.
            pixel = paletteColour((row[sx / 8] >> (7 - sx % 8)) & 1);
            break;
        case 4:
            pixel = paletteColour((row[sx / 2] >> (sx % 2 == 0 ? 4 : 0)) & 0x0f);
            break;
        case 8:
            pixel = paletteColour(row[sx]);
            break;
        case 24:
            pixel = 0xff000000u | (row[3 * sx + 2] << 16) | (row[3 * sx + 1] << 8) | row[3 * sx];
            break;
        case 16:
        case 32: {
            const std::uint8_t* p = row + sx * (head.bitCount / 8);
            const std::uint32_t raw = head.bitCount == 16
                                          ? static_cast<std::uint32_t>(p[0] | (p[1] << 8))
                                          : p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
            pixel = 0xff000000u | (channel(raw, head.redMask) << 16) | (channel(raw, head.greenMask) << 8) |
                    channel(raw, head.blueMask);
            break;
        }
        default:
            break;
        }
        out[x] = pixel;
    }
}

}  // namespace foundation::util
