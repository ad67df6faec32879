// The stock glyph strips of the flat button: an up image and a disabled image side by side on the
// transparent olive, drawn once.

#include "foundation/dialogs/flat_bit_btn.h"

#include <QPainter>
#include <QPainterPath>

#include <array>

namespace foundation::dialogs {

namespace {

// Side of one image in pixels. The points in shapeOf lie between 1 and 16, so each shape must be
// redrawn when this size changes.
constexpr int kCell = 18;
// The button reads its transparent colour from the strip's bottom-left pixel, so a shape must
// leave that corner of the cell uncovered and must not be drawn in this colour itself.
const QColor kOlive(128, 128, 0);

// Gives the outline of a kind in the coordinates of one cell. The paths are stroked and not
// filled, so open lines such as the tick work; bkCustom gives an empty path.
QPainterPath shapeOf(TBitBtnWithColorKind kind) {
    QPainterPath path;
    switch (kind) {
        case TBitBtnWithColorKind::bkOK:
        case TBitBtnWithColorKind::bkYes:
            path.moveTo(3, 9);
            path.lineTo(7, 13);
            path.lineTo(15, 4);
            break;
        case TBitBtnWithColorKind::bkAll:
            path.moveTo(1, 9);
            path.lineTo(4, 12);
            path.lineTo(10, 5);
            path.moveTo(7, 10);
            path.lineTo(9, 12);
            path.lineTo(16, 5);
            break;
        case TBitBtnWithColorKind::bkCancel:
        case TBitBtnWithColorKind::bkNo:
        case TBitBtnWithColorKind::bkAbort:
            path.moveTo(4, 4);
            path.lineTo(14, 14);
            path.moveTo(14, 4);
            path.lineTo(4, 14);
            break;
        case TBitBtnWithColorKind::bkHelp:
            path.moveTo(6, 6);
            path.cubicTo(6, 2, 13, 2, 12, 6);
            path.cubicTo(11, 8, 9, 8, 9, 11);
            path.moveTo(9, 14);
            path.lineTo(9, 15);
            break;
        case TBitBtnWithColorKind::bkClose:
            path.addRect(4, 2, 9, 14);
            path.moveTo(10, 9);
            path.lineTo(11, 9);
            break;
        case TBitBtnWithColorKind::bkRetry:
            // Without this move arcTo would join the path's origin to the arc by a line. The arc
            // starts at the top, (9, 3), and runs 270 degrees counter-clockwise to (15, 9), which
            // leaves the upper right quarter open beside the arrow head.
            path.arcMoveTo(3, 3, 12, 12, 90);
            path.arcTo(3, 3, 12, 12, 90, 270);
            path.moveTo(9, 1);
            path.lineTo(11, 3);
            path.lineTo(9, 5);
            break;
        case TBitBtnWithColorKind::bkIgnore:
            path.addEllipse(3, 3, 12, 12);
            path.moveTo(5, 13);
            path.lineTo(13, 5);
            break;
        case TBitBtnWithColorKind::bkCustom:
            break;
    }
    return path;
}

QColor colourOf(TBitBtnWithColorKind kind) {
    switch (kind) {
        case TBitBtnWithColorKind::bkOK:
        case TBitBtnWithColorKind::bkYes:
        case TBitBtnWithColorKind::bkAll:
            return QColor(0, 128, 0);
        case TBitBtnWithColorKind::bkCancel:
        case TBitBtnWithColorKind::bkNo:
        case TBitBtnWithColorKind::bkAbort:
            return QColor(192, 0, 0);
        default:
            return QColor(0, 0, 128);
    }
}

QImage makeStrip(TBitBtnWithColorKind kind) {
    if (kind == TBitBtnWithColorKind::bkCustom) {
        return {};
    }
    QImage strip(2 * kCell, kCell, QImage::Format_ARGB32);
    // The fill leaves no undefined pixels. The painter draws without antialiasing by default, so
    // the edges do not blend with the olive and a plain colour comparison can remove the
    // background.
    strip.fill(kOlive);
    QPainter p(&strip);
    const QPainterPath path = shapeOf(kind);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colourOf(kind), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPath(path);
    // The disabled image: white one pixel right and down, gray on the shape.
    p.translate(kCell, 0);
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    // White goes first: the gray shape then covers it and leaves only a light edge at the lower
    // right.
    p.drawPath(path.translated(1, 1));
    p.setPen(QPen(QColor(128, 128, 128), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPath(path);
    return strip;
}

}  // namespace

// The strips are made at the first call and live until the program ends, so the reference may be
// kept. The kind's number is the index: the kinds must run from 0 without gaps, and a kind after
// bkAll (10) needs a larger array and loop. For bkCustom the image is null.
const QImage& stockGlyph(TBitBtnWithColorKind kind) {
    static const std::array<QImage, 11> strips = [] {
        std::array<QImage, 11> all;
        for (int k = 0; k < 11; ++k) {
            all[static_cast<std::size_t>(k)] = makeStrip(static_cast<TBitBtnWithColorKind>(k));
        }
        return all;
    }();
    return strips[static_cast<std::size_t>(kind)];
}

}  // namespace foundation::dialogs
