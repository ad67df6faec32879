#pragma once
// The background of an owner-drawn view's rows: a solid fill in the view's colour, and over it an
// optional bitmap, tiled or centred, opaque or with its transparent colour see-through, at a
// brightness (shade) in percent. Byte-identical bitmaps of all views share one cached image.

#include "foundation/controls/od_bitmap_cache.h"

#include <QColor>
#include <QRect>

#include <functional>
#include <vector>

class QPainter;

namespace foundation::controls {

enum class TODBackgroundStyle { bsTiled, bsCentered };

class TODBackground {
public:
    static constexpr int kMaxShades = 10;

    explicit TODBackground(std::vector<int> shades = {100});
    ~TODBackground();
    TODBackground(const TODBackground&) = delete;
    TODBackground& operator=(const TODBackground&) = delete;

    // A bitmap file's bytes (empty: none). A damaged bitmap throws TBitmapError and leaves none.
    void SetBitmap(const QByteArray& bitmapFile);
    const QByteArray& Bitmap() const { return bytes_; }
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool on);
    TODBackgroundStyle Style() const { return style_; }
    void SetStyle(TODBackgroundStyle style);
    bool hasImage() const { return entry_ != nullptr; }
    TODBackgroundBitmap* entry() const { return entry_; }

    // Fills rect with colour when there is no image, the background is transparent or centred, then
    // draws the image over it. Tiles are laid from tileOrigin (rect's top-left in the form's
    // coordinates), so the views of one form line up; a centred image sits in the middle of area.
    void Draw(QPainter& p, const QRect& area, const QRect& rect, const QColor& colour, int shade = 100,
              QPoint tileOrigin = QPoint(-1, -1)) const;

    std::function<void()> OnChange;

private:
    void changed() {
        if (OnChange) {
            OnChange();
        }
    }
    QByteArray bytes_;
    TODBackgroundBitmap* entry_ = nullptr;
    std::vector<int> shades_;
    bool transparent_ = false;
    TODBackgroundStyle style_ = TODBackgroundStyle::bsTiled;
};

}  // namespace foundation::controls
