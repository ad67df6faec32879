#include "foundation/controls/od_background.h"

#include <QPainter>

namespace foundation::controls {

void TODBackground::SetBitmap(const QImage& image) {
    bitmap_ = image;
    changed();
}

void TODBackground::SetTransparent(bool on) {
    if (transparent_ != on) {
        transparent_ = on;
        changed();
    }
}

void TODBackground::SetStyle(TODBackgroundStyle style) {
    if (style_ != style) {
        style_ = style;
        changed();
    }
}

void TODBackground::Draw(QPainter& p, const QRect& area, const QRect& rect, const QColor& colour) const {
    if (bitmap_.isNull() || transparent_ || style_ == TODBackgroundStyle::bsCentered) {
        p.fillRect(rect, colour);
    }
    if (bitmap_.isNull()) {
        return;
    }
    p.save();
    p.setClipRect(rect, Qt::IntersectClip);
    if (style_ == TODBackgroundStyle::bsCentered) {
        const QPoint at(area.left() + (area.width() - bitmap_.width()) / 2,
                        area.top() + (area.height() - bitmap_.height()) / 2);
        p.drawImage(at, bitmap_);
    } else {
        p.drawTiledPixmap(rect, QPixmap::fromImage(bitmap_), rect.topLeft() - area.topLeft());
    }
    p.restore();
}

}  // namespace foundation::controls
