/*
 * Paints a colour and an optional shared bitmap behind a view's rows. SetBitmap takes an entry
 * from the cache, Draw picks that entry's shaded or transparent image, and the destructor gives
 * the entry back. Add and Delete must get the same shade list for the counts to balance, so
 * shades_ is settled in the constructor.
 */
#include "foundation/controls/od_background.h"

#include <QPainter>

namespace foundation::controls {

TODBackground::TODBackground(std::vector<int> shades) : shades_(std::move(shades)) {
    if (shades_.size() > kMaxShades) {
        shades_.resize(kMaxShades);
    }
}

TODBackground::~TODBackground() {
    TODBackgroundBitmaps::instance().Delete(entry_, shades_);
}

void TODBackground::SetBitmap(const QByteArray& bitmapFile) {
    TODBackgroundBitmaps::instance().Delete(entry_, shades_);
    // Cleared before Add, which may throw; otherwise the destructor would release the old entry a
    // second time.
    entry_ = nullptr;
    bytes_.clear();
    try {
        entry_ = TODBackgroundBitmaps::instance().Add(bitmapFile, shades_);
        bytes_ = bitmapFile;
    } catch (const TBitmapError&) {
        changed();
        throw;
    }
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

void TODBackground::Draw(QPainter& p, const QRect& area, const QRect& rect, const QColor& colour, int shade,
                         QPoint tileOrigin) const {
    const QPixmap* image = nullptr;
    if (entry_) {
        if (transparent_) {
            // The see-through image exists at full brightness only, so any other shade leaves just
            // the plain colour.
            image = shade == 100 ? &entry_->transparent() : nullptr;
        } else {
            image = &entry_->shaded(shade);
        }
        if (image && image->isNull()) {
            image = nullptr;
        }
    }
    // An opaque tiled image covers rect completely and needs no fill beneath it.
    if (!image || transparent_ || style_ == TODBackgroundStyle::bsCentered) {
        p.fillRect(rect, colour);
    }
    if (!image) {
        return;
    }
    if (style_ == TODBackgroundStyle::bsCentered) {
        // Placed by area but clipped to rect, so rows painted one by one each show their slice of
        // the same picture.
        const QPoint at(area.left() + area.width() / 2 - image->width() / 2,
                        area.top() + area.height() / 2 - image->height() / 2);
        p.save();
        p.setClipRect(rect, Qt::IntersectClip);
        p.drawPixmap(at, *image);
        p.restore();
        return;
    }
    const QPoint origin = tileOrigin.x() < 0 ? rect.topLeft() : tileOrigin;
    // The offset is the point within the tile where rect begins: an origin of 150 with a 64-pixel
    // tile starts at 22.
    const QPoint offset(origin.x() % image->width(), origin.y() % image->height());
    p.drawTiledPixmap(rect, *image, offset);
}

}  // namespace foundation::controls
