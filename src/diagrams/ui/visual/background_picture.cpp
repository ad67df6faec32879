/*
 * Loads a picture file into a 32-bit image, picking the decoder by the first two bytes and not by
 * the file extension. A failure gives a null image with a reason, while an empty name or a file
 * that does not exist gives neither, so a caller can tell no picture from an unreadable one.
 */
#include "diagrams/ui/visual/background_picture.h"

#include "diagrams/ui/visual/band_loader.h"
#include "diagrams/ui/visual/picture_reasons.h"
#include "diagrams/visual/band_plan.h"
#include "foundation/util/bitmap_head.h"
#include "foundation/util/jpeg_codec.h"

#include <QFile>
#include <QFileInfo>

namespace diagrams::ui {

namespace {

BackgroundPicture failed(const QString& reason) {
    return {QImage(), reason};
}

BackgroundPicture readJpeg(QFile& file) {
    const QByteArray bytes = file.readAll();
    const auto read = foundation::util::decodeJpeg(bytes, foundation::util::kMaxPictureSide);
    if (!read.picture)
        return failed(pictureText(PictureText::JpegError, read.error));
    const auto& p = *read.picture;
    QImage image(p.width, p.height, QImage::Format_RGB32);
    for (int y = 0; y < p.height; ++y) {
        // The decoded rows are packed at three bytes per pixel: with a width of 5, row 2 starts at
        // byte 30. The target address comes from scanLine for each row. The cast makes the product
        // a size_t instead of an int.
        const std::uint8_t* in = p.rgb.data() + static_cast<std::size_t>(y) * 3 * p.width;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < p.width; ++x)
            out[x] = qRgb(in[3 * x], in[3 * x + 1], in[3 * x + 2]);
    }
    return {image, {}};
}

BackgroundPicture readBitmap(const QString& fileName) {
    QImage sizing;
    int width = 0;
    int height = 0;
    QString reason;
    // The first pass only finds width and height, and its image is thrown away; the second fills
    // an image of that size.
    if (!GetDIBInBands(fileName, sizing, visual::kPictureBandBytes, false, width, height, &reason))
        return failed(reason);
    QImage image(width, height, QImage::Format_RGB32);
    if (!GetDIBInBands(fileName, image, visual::kPictureBandBytes, true, width, height, &reason))
        return failed(reason);
    return {image, {}};
}

}  // namespace

BackgroundPicture loadBackgroundPicture(const QString& fileName) {
    if (fileName.isEmpty() || !QFileInfo::exists(fileName))
        return {};
    QString reason;
    if (!isReadablePictureFile(fileName, &reason))
        return failed(reason);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return failed(file.errorString());
    // peek leaves the read position at the start, so readJpeg still gets the whole file.
    const QByteArray first = file.peek(2);
    if (foundation::util::looksLikeJpeg(first))
        return readJpeg(file);
    if (first == "BM") {
        // The bitmap loader works from the file name, so this handle is no longer needed.
        file.close();
        return readBitmap(fileName);
    }
    return failed(pictureText(PictureText::NotPicture));
}

}  // namespace diagrams::ui
