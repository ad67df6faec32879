#pragma once
// JPEG pictures through libjpeg's decompressor, with an error manager of our own: the library's
// default one ends the process on a damaged file. Pixels come out as 8-bit RGB rows.

#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace foundation::util {

struct JpegPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // height rows of width x 3 bytes, top row first
};

struct JpegRead {
    std::optional<JpegPicture> picture;
    QString error;  // the library's message, or why the size was refused
};

// Decodes a whole JPEG file's bytes. A picture wider or higher than maxSide is refused before its
// pixels are allocated; so is one the library reports damaged or cut (also when it only warns).
JpegRead decodeJpeg(QByteArrayView bytes, int maxSide = 32767);

// True when the bytes start as a JPEG file does (FF D8).
bool looksLikeJpeg(QByteArrayView firstBytes);

}  // namespace foundation::util
