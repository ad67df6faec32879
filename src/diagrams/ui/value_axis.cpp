/*
 * Connects a value-axis core to a painter: text is measured on the target, the core turns the
 * sizes into a layout or drawing, and the resulting band is kept in rect_. Changed settings raise
 * changed_, and DrawDirect clears it after painting.
 */
#include "diagrams/ui/value_axis.h"

#include <QPainter>

namespace diagrams::ui {

void TNeueYAchse::setYAxisSet(const YAxisSet& settings) {
    core_.setYAxisSet(settings);
    changed_ = true;
}

void TNeueYAchse::SetGrid(bool on) {
    if (core_.grid != on) {
        core_.grid = on;
        changed_ = true;
    }
}

void TNeueYAchse::ReturnCanvasRect(QPainter* painter, QRect& r, bool printing) {
    toPrinter_ = printing;
    const TargetMetrics metrics(painter);
    r = core_.ReturnCanvasRect(metrics, r, metrics.labelHeight());
    // Both corner points belong to a QRect, so the axis column is inside: from 10 to 50 the width
    // is 41.
    rect_ = QRect(QPoint(core_.bandLeft(), core_.axisTop()), QPoint(core_.axisX(), core_.axisBottom()));
}

void TNeueYAchse::DrawDirect(QPainter* painter, QRect& r, bool printing) {
    toPrinter_ = printing;
    const TargetMetrics metrics(painter);
    const AxisDrawing d =
        core_.DrawDirect(metrics, r, metrics.labelHeight(), plotRect.left(), plotRect.right(), printing);
    paintAxis(painter, d, gridPen);
    r.setLeft(core_.axisX());
    r.setTop(core_.axisTop());
    r.setBottom(core_.axisBottom());
    // Taken again from the core so that rect_ matches what was just drawn.
    rect_ = QRect(QPoint(core_.bandLeft(), core_.axisTop()), QPoint(core_.axisX(), core_.axisBottom()));
    changed_ = false;
}

}  // namespace diagrams::ui
