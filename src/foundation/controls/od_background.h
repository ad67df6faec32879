#pragma once
// The background of an owner-drawn view's rows: a solid fill in the view's colour, and over it an
// optional bitmap, tiled or centred.

#include <QColor>
#include <QImage>
#include <QRect>

#include <functional>

class QPainter;

namespace foundation::controls {

enum class TODBackgroundStyle { bsTiled, bsCentered };

class TODBackground {
public:
    const QImage& Bitmap() const { return bitmap_; }
    void SetBitmap(const QImage& image);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool on);
    TODBackgroundStyle Style() const { return style_; }
    void SetStyle(TODBackgroundStyle style);
    bool hasImage() const { return !bitmap_.isNull(); }

    // Fills rect with colour when there is no image, the background is transparent or centred, then
    // draws the image over it; tiles start at area's top-left corner.
    void Draw(QPainter& p, const QRect& area, const QRect& rect, const QColor& colour) const;

    std::function<void()> OnChange;

private:
    void changed() {
        if (OnChange) {
            OnChange();
        }
    }
    QImage bitmap_;
    bool transparent_ = false;
    TODBackgroundStyle style_ = TODBackgroundStyle::bsTiled;
};

}  // namespace foundation::controls
