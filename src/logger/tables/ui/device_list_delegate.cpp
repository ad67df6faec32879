/*
 * Draws the rows of the device list and tells the view how large they are. The marker data of a
 * row selects one of two small pixmaps, which are drawn once and then reused. Painting is done
 * entirely here, without the base class, so background, marker and text must follow in that order.
 */
#include "logger/tables/ui/device_list_delegate.h"

#include <QBitmap>
#include <QPainter>

#include <algorithm>

namespace logger::tables::ui {

namespace {
constexpr int kDeviceMarkerSize = 16;
constexpr int kDeviceMarkerLeft = 2;
constexpr int kDeviceTextGap = 6;
constexpr int kDeviceTextWithoutBitmap = 24;

QPixmap drawDeviceMarker(int marker) {
    QPixmap p(kDeviceMarkerSize, kDeviceMarkerSize);
    p.fill(Qt::white);
    {
        // The inner block ends the painter before the mask is set; a pixmap's mask must not be
        // changed while it is being painted on.
        QPainter g(&p);
        g.setPen(Qt::black);
        g.setBrush(marker == 0 ? QColor(0, 128, 0) : QColor(200, 120, 0));
        if (marker == 0) {
            g.drawRect(3, 3, 9, 9);
        } else {
            g.drawRect(1, 1, 9, 9);
            g.drawRect(5, 5, 9, 9);
        }
    }
    // Every white pixel becomes transparent, so neither the pen nor a fill may be white.
    p.setMask(p.createMaskFromColor(Qt::white));
    return p;
}
}  // namespace

// Built on the first call, not at program start, because a QPixmap needs the running GUI
// application. Any marker other than 0 gets the shared picture.
QPixmap deviceMarkerBitmap(int marker) {
    static const QPixmap own = drawDeviceMarker(0);
    static const QPixmap shared = drawDeviceMarker(1);
    return marker == 0 ? own : shared;
}

int DeviceListDelegate::textOffset(bool hasBitmap) {
    // The text follows at the bitmap's width plus the gap, counted from the row's edge.
    return hasBitmap ? kDeviceMarkerSize + kDeviceTextGap : kDeviceTextWithoutBitmap;
}

void DeviceListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QRect r = option.rect;
    painter->save();
    painter->fillRect(r, selected ? option.palette.highlight() : option.palette.base());
    const QVariant marker = index.data(kDeviceMarkerRole);
    if (marker.isValid()) {
        const QPixmap bitmap = deviceMarkerBitmap(marker.toInt());
        // Centred vertically: in a row 20 high the 16-pixel bitmap starts 2 below the top.
        painter->drawPixmap(r.left() + kDeviceMarkerLeft, r.top() + (r.height() - bitmap.height()) / 2,
                            bitmap);
    }
    painter->setPen(selected ? option.palette.highlightedText().color() : QColor(Qt::black));
    painter->setFont(option.font);
    painter->drawText(r.adjusted(textOffset(marker.isValid()), 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      index.data(Qt::DisplayRole).toString());
    painter->restore();
}

QSize DeviceListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QString text = index.data(Qt::DisplayRole).toString();
    const int width = textOffset(true) + option.fontMetrics.horizontalAdvance(text);
    // At least 18 high, so the bitmap keeps a pixel above and below even with a small font.
    return {width, std::max(kDeviceMarkerSize + 2, option.fontMetrics.height() + 2)};
}

}  // namespace logger::tables::ui
