#pragma once
// The rubber-band rectangle of the diagram zoom. It used to be drawn in XOR mode straight onto the
// screen; a compositor allows no drawing outside one's own windows, so the rectangle is a
// QRubberBand over the widget the user drags in, and rectangles are given in that widget's
// coordinates. The calls keep their old meaning: drawing the same rectangle twice takes it away
// again, and the diagram hides it before it repaints and shows it again afterwards.

#include <QRect>

#include <cstdint>
#include <memory>

class QRubberBand;
class QWidget;

namespace foundation::controls {

class TDesktopCanvas {
public:
    // Off (nothing drawn), drawing allowed.
    explicit TDesktopCanvas(QWidget* over);
    ~TDesktopCanvas();
    TDesktopCanvas(const TDesktopCanvas&) = delete;
    TDesktopCanvas& operator=(const TDesktopCanvas&) = delete;

    // The screen's size in pixels.
    std::int16_t Width() const;
    std::int16_t Height() const;
    bool isOn() const { return on_; }
    bool couldDraw() const { return couldDraw_; }
    QRect rect() const { return rect_; }
    // Whether the rectangle can be seen now.
    bool isShown() const;

    // Ignored while drawing is blocked. Otherwise switches on (remembering rect and showing it) or
    // off (taking it away).
    void DrawFocusRect(const QRect& rect);
    // While on: takes the rectangle away and blocks drawing.
    void hideFRect();
    // While on: shows the rectangle again and allows drawing.
    void ShowFRect();

private:
    QWidget* over_;
    std::unique_ptr<QRubberBand> band_;
    bool on_ = false;
    bool couldDraw_ = true;
    QRect rect_;
};

}  // namespace foundation::controls
