#pragma once
// The head of a Windows bitmap file, checked from its first bytes and the file's size alone, before any
// pixel row is read: background pictures come from outside, so no field is trusted. A refused head
// names its reason; nothing is allocated beyond the head itself.

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <vector>

namespace foundation::util {

inline constexpr int kBitmapFileHeader = 14;
inline constexpr int kMinInfoHeader = 40;
inline constexpr int kMaxInfoHeader = 124;
inline constexpr int kMaxColourBlock = 1024;  // colour table or masks after the information header
// The bytes a caller reads for the check: enough for the largest information block allowed.
inline constexpr int kBitmapHeadBytes = kBitmapFileHeader + kMaxInfoHeader + kMaxColourBlock;
inline constexpr int kMaxPictureSide = 32767;

enum class BitmapRefusal {
    NotBitmap,        // no "BM", or the file is shorter than its headers
    InfoHeader,       // information header size outside 40..124, or the pixel offset outside the block
    Size,             // width or height outside 1..32767
    BitCount,         // not 1, 4, 8, 16, 24 or 32 bits
    Compression,      // run-length or other compression
    Palette,          // colour table larger than the bit count allows or outside the block
    RowsPastEnd,      // the pixel rows reach past the end of the file
};

struct BitmapHead {
    int width = 0;
    int height = 0;      // positive
    bool topDown = false;
    int bitCount = 0;
    std::int64_t pixelOffset = 0;
    std::int64_t rowBytes = 0;
    std::vector<std::uint32_t> palette;  // 0xffRRGGBB
    // Masks of 16- and 32-bit pixels (the defaults 5-5-5 and 8-8-8 without compression 3).
    std::uint32_t redMask = 0;
    std::uint32_t greenMask = 0;
    std::uint32_t blueMask = 0;
};

struct BitmapHeadCheck {
    std::optional<BitmapHead> head;
    BitmapRefusal refusal = BitmapRefusal::NotBitmap;
};

// `first` holds the file's first bytes (at most kBitmapHeadBytes are looked at), `fileSize` its size.
BitmapHeadCheck checkBitmapHead(const QByteArray& first, std::int64_t fileSize);

// Decodes one stored row (head.rowBytes bytes) into outWidth pixels 0xffRRGGBB; a narrower or wider
// destination takes source column x * width / outWidth (columns are dropped or repeated, never blended).
void decodeBitmapRow(const BitmapHead& head, const std::uint8_t* row, std::uint32_t* out, int outWidth);

}  // namespace foundation::util
