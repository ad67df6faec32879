/*
 * Keeps a bar's left edge, the pixel column it marks two pixels further right, and markerTime in
 * step. Placement goes through SetBounds, where OnGetTime may alter the column by reference and
 * OnNewPos reports the outcome while notify_ is up. The mouse handlers mainly gate the base class:
 * a press raises dragging_, moves are forwarded only while it is up, and a release lowers it.
 */
#include "diagrams/ui/marker_panel.h"

#include "diagrams/ui/diagram_settings.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace diagrams::ui {

int TMarkerPanel::barWidth() {
    // A setting of 0 or less becomes 1, so the bar keeps at least one pixel.
    static const int width = std::max<int>(1, readPointerWidth());
    return width;
}

TMarkerPanel::TMarkerPanel(QWidget* parent) : TOwnBasis(parent) {
    TAttributes& a = attributes();
    a.MinWidth = barWidth();
    a.MaxWidth = barWidth();
    a.MinHeight = 3;
    a.SizableTop = a.SizableBottom = a.SizableLeft = a.SizableRight = false;
    a.Movable = true;
    a.CursorMoving = Qt::SplitHCursor;
    SetDrawOnSizeing(false);
    setCursor(Qt::SplitHCursor);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setToolTip(QString());
}

void TMarkerPanel::SetBounds(int left, int top, int width, int height) {
    // With left 98 the column is 100; if OnGetTime snaps it to 104, the bar lands at left 102 and
    // GetPosition gives 104. Without OnGetTime, markerTime keeps its old value.
    std::int16_t column = static_cast<std::int16_t>(left + 2);
    if (OnGetTime) {
        markerTime = OnGetTime(*this, column);
    }
    TOwnBasis::SetBounds(column - 2, top, barWidth(), height);
    (void)width;
    if (notify_ && OnNewPos) {
        OnNewPos(*this, markerTime);
    }
}

void TMarkerPanel::RegSetBounds(int left, int top, int width, int height) {
    // OnGetTime still runs, so markerTime follows the new place even though nobody is told.
    notify_ = false;
    SetBounds(left, top, width, height);
    notify_ = true;
}

void TMarkerPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, QColor(128, 0, 0));
    p.setPen(QColor(255, 0, 0));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    // Drawn last, so black wins the two corners shared with the red lines.
    p.setPen(Qt::black);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

void TMarkerPanel::mousePressEvent(QMouseEvent* event) {
    dragging_ = true;
    // The bar follows no hover, so the press itself decides that it is a move.
    const QPoint pos = event->position().toPoint();
    updateEdges(edgeFlags(), pos.x(), pos.y(), width(), height(), attributes(), align());
    SetCursor();
    TOwnBasis::mousePressEvent(event);
}

void TMarkerPanel::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) {
        TOwnBasis::mouseMoveEvent(event);
    }
}

void TMarkerPanel::mouseReleaseEvent(QMouseEvent* event) {
    dragging_ = false;
    TOwnBasis::mouseReleaseEvent(event);
}

void TMarkerPanel::InstallCursor(std::optional<Qt::CursorShape>) {}

}  // namespace diagrams::ui
