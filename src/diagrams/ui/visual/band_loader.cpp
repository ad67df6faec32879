/*
 * Checks a bitmap's head, then streams its rows into the destination image, holding one band at a
 * time. The open file, the checked head and the band plan carry each read: a band is located, read
 * whole, then decoded row by row. Width and height are set once the head passes, so they hold even
 * when a later step fails. A read that fails midway leaves the earlier bands already drawn.
 */
#include "diagrams/ui/visual/band_loader.h"

#include "diagrams/ui/visual/picture_reasons.h"
#include "diagrams/visual/band_plan.h"
#include "foundation/util/bitmap_head.h"

#include <QFile>

#include <algorithm>
#include <vector>

namespace diagrams::ui {

namespace {

std::int64_t largestBand = 0;

bool fail(QString* reason, const QString& text) {
    if (reason)
        *reason = text;
    return false;
}

}  // namespace

std::int64_t largestBandBuffer() {
    return largestBand;
}

void resetLargestBandBuffer() {
    largestBand = 0;
}

bool GetDIBInBands(const QString& fileName, QImage& destination, std::int64_t bandBytes, bool draw, int& width,
                   int& height, QString* reason) {
    QString unreadable;
    if (!isReadablePictureFile(fileName, &unreadable))
        return fail(reason, unreadable);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return fail(reason, file.errorString());
    const QByteArray first = file.read(foundation::util::kBitmapHeadBytes);
    const auto check = foundation::util::checkBitmapHead(first, file.size());
    if (!check.head)
        return fail(reason, bitmapRefusalText(check.refusal));
    const foundation::util::BitmapHead& head = *check.head;
    width = head.width;
    height = head.height;
    if (!draw)
        return true;

    const int destinationWidth = destination.width();
    const auto bands = visual::pictureBands(head.rowBytes, head.height, destination.height(), bandBytes);
    if (!bands || destinationWidth < 1)
        return fail(reason, pictureText(PictureText::TooSmall));
    // The rows below are written as 32-bit words straight into the scan lines, so the image must
    // be RGB32 before the first one.
    if (destination.format() != QImage::Format_RGB32)
        destination = destination.convertToFormat(QImage::Format_RGB32);

    std::vector<std::uint8_t> band;
    for (const visual::PictureBand& b : *bands) {
        const std::int64_t bytes = head.rowBytes * b.sourceRows;
        band.resize(static_cast<std::size_t>(bytes));
        largestBand = std::max(largestBand, bytes);
        // Stored bottom row first unless the picture is top-down.
        const int storedFirst = head.topDown ? b.firstSourceRow : head.height - b.firstSourceRow - b.sourceRows;
        // In a bottom-up file of 100 rows, the top band of 10 starts at stored row 90.
        if (!file.seek(head.pixelOffset + head.rowBytes * storedFirst) ||
            file.read(reinterpret_cast<char*>(band.data()), bytes) != bytes)
            return fail(reason, pictureText(PictureText::CutRows));
        for (int row = 0; row < b.destinationRows; ++row) {
            // Integer division picks the source row: 10 rows into 4 take 0, 2, 5 and 7; 2 rows
            // into 5 take 0, 0, 0, 1 and 1. The product is 64-bit so that it cannot overflow.
            const int source = static_cast<int>(static_cast<std::int64_t>(row) * b.sourceRows / b.destinationRows);
            const int stored = head.topDown ? source : b.sourceRows - 1 - source;
            auto* out = reinterpret_cast<std::uint32_t*>(destination.scanLine(b.destinationTop + row));
            foundation::util::decodeBitmapRow(head, band.data() + head.rowBytes * stored, out, destinationWidth);
        }
    }
    return true;
}

}  // namespace diagrams::ui
