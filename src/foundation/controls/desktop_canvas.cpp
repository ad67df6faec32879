/*
 * Turns repeated draw calls into showing and hiding one rubber band. on_ tells whether a rectangle
 * is wanted, couldDraw_ whether a draw call may toggle it. hideFRect and ShowFRect bracket a
 * repaint and keep on_ and rect_ as they were.
 */
#include "foundation/controls/desktop_canvas.h"

#include <QGuiApplication>
#include <QRubberBand>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace foundation::controls {

namespace {

// Limits the value before the narrowing cast, so a width of 40000 gives 32767 instead of wrapping
// to a negative number.
std::int16_t clampToInt16(int value) {
    return static_cast<std::int16_t>(std::clamp(value, 0, 32767));
}

}  // namespace

TDesktopCanvas::TDesktopCanvas(QWidget* over)
    : over_(over), band_(std::make_unique<QRubberBand>(QRubberBand::Rectangle, over)) {}

TDesktopCanvas::~TDesktopCanvas() = default;

std::int16_t TDesktopCanvas::Width() const {
    const QScreen* screen = over_ && over_->screen() ? over_->screen() : QGuiApplication::primaryScreen();
    return clampToInt16(screen ? screen->size().width() : 0);
}

std::int16_t TDesktopCanvas::Height() const {
    const QScreen* screen = over_ && over_->screen() ? over_->screen() : QGuiApplication::primaryScreen();
    return clampToInt16(screen ? screen->size().height() : 0);
}

bool TDesktopCanvas::isShown() const {
    return band_->isVisible();
}

void TDesktopCanvas::DrawFocusRect(const QRect& rect) {
    if (!couldDraw_) {
        return;
    }
    // The call that switches off ignores its rect; normalized() lets a drag run up or to the left.
    on_ = !on_;
    if (on_) {
        rect_ = rect.normalized();
        band_->setGeometry(rect_);
        band_->show();
    } else {
        band_->hide();
    }
}

void TDesktopCanvas::hideFRect() {
    if (on_) {
        // on_ stays true, or ShowFRect would not bring the rectangle back.
        couldDraw_ = false;
        band_->hide();
    }
}

void TDesktopCanvas::ShowFRect() {
    if (on_) {
        band_->setGeometry(rect_);
        band_->show();
        couldDraw_ = true;
    }
}

}  // namespace foundation::controls
