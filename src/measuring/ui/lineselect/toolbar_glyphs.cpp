#include "measuring/ui/lineselect/toolbar_glyphs.h"

#include <QPainter>

namespace measuring::lineselect {

namespace {

constexpr int kGlyphSize = 16;
const QColor kTransparent(128, 128, 0);
const QColor kInk(0x20, 0x20, 0x20);
const QColor kBlue(0x1f, 0x4e, 0x9c);
const QColor kGreen(0x1e, 0x7b, 0x2d);
const QColor kRed(0xb0, 0x20, 0x20);

// A small list: a frame with three rows.
void drawRows(QPainter& p, int top) {
    p.setPen(kInk);
    p.setBrush(Qt::white);
    p.drawRect(2, top, 11, 13 - top);
    for (int y = top + 3; y < 14; y += 3)
        p.drawLine(4, y, 11, y);
}

void drawCheck(QPainter& p, const QColor& colour) {
    p.setPen(QPen(colour, 2));
    p.drawPolyline(QPolygon({QPoint(3, 8), QPoint(6, 11), QPoint(12, 4)}));
}

}  // namespace

QImage defaultToolbarGlyph(THeaderButtonVisibleOption button) {
    // The bottom-left pixel keeps the background: the button shows that colour as transparent.
    QImage image(kGlyphSize, kGlyphSize, QImage::Format_RGB32);
    image.fill(kTransparent);
    QPainter p(&image);
    switch (button) {
    case hbShowHeaderVisible:  // a list with a filled heading row
        drawRows(p, 2);
        p.fillRect(3, 3, 10, 3, kBlue);
        break;
    case hbSetAsStandardVisible:  // a list and a star: this layout for all
        drawRows(p, 4);
        p.setPen(kGreen);
        p.setBrush(kGreen);
        p.drawPolygon(QPolygon({QPoint(12, 0), QPoint(13, 3), QPoint(15, 3), QPoint(13, 5), QPoint(14, 8),
                                QPoint(12, 6), QPoint(10, 8), QPoint(11, 5), QPoint(9, 3), QPoint(11, 3)}));
        break;
    case hbSelectAllVisible:  // every row marked
        drawRows(p, 2);
        p.fillRect(3, 3, 10, 10, kBlue.lighter(170));
        break;
    case hbResetLayoutVisible: {  // a list and a turning arrow
        drawRows(p, 4);
        p.setPen(QPen(kBlue, 2));
        p.setBrush(Qt::NoBrush);
        p.drawArc(8, 1, 7, 7, 90 * 16, 270 * 16);
        p.drawLine(11, 1, 13, 0);
        break;
    }
    case hbPushPinVisible:  // a pin
        p.setPen(kInk);
        p.setBrush(kRed);
        p.drawEllipse(5, 1, 6, 6);
        p.setPen(QPen(kInk, 2));
        p.drawLine(8, 7, 8, 14);
        break;
    case hbResetSortVisible:  // "A Z" crossed out
        p.setPen(kInk);
        p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("AZ"));
        p.setPen(QPen(kRed, 2));
        p.drawLine(2, 13, 14, 3);
        break;
    case hbCheckAllVisible:
        p.setPen(kInk);
        p.setBrush(Qt::white);
        p.drawRect(1, 1, 13, 13);
        drawCheck(p, kGreen);
        break;
    case hbUnCheckAllVisible:
        p.setPen(kInk);
        p.setBrush(Qt::white);
        p.drawRect(1, 1, 13, 13);
        p.setPen(QPen(kRed, 2));
        p.drawLine(4, 4, 11, 11);
        p.drawLine(11, 4, 4, 11);
        break;
    }
    return image;
}

}  // namespace measuring::lineselect
