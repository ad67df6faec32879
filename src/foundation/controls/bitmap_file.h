#pragma once
// The header of a Windows bitmap file, read and checked against the file's length before any pixel
// is touched: background bitmaps come from outside.

#include <QByteArray>
#include <QRgb>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace foundation::controls {

class TBitmapError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct BitmapFileInfo {
    std::int32_t width = 0;
    std::int32_t height = 0;  // negative: rows top-down
    int bitsPerPixel = 0;
    std::vector<QRgb> palette;  // the colour table
    qsizetype pixelOffset = 0;  // first pixel byte, after header and colour table
    qsizetype pixelLength = 0;  // pixel bytes present
    qsizetype rowBytes = 0;     // bytes of one row, padded to 4
};

// Reads a bitmap file's headers after checking the head against the file's length
// (util::checkBitmapHead): a header size other than 40 or more than one plane give "Invalid bitmap
// image", compression, a size outside 1..32767 or an unknown bit count "Unsupported bitmap image";
// a colour table or pixel area that the file is too short to hold "Invalid bitmap image".
BitmapFileInfo readBitmapFile(const QByteArray& bytes);

}  // namespace foundation::controls
