#pragma once
// Paints what an axis computed (diagrams/axis/axis_drawing.h) on a painter or, with no painter, on
// the current print document; and measures label texts on the same target.

#include "diagrams/axis/axis_drawing.h"

#include <QColor>
#include <QFont>

class QPainter;

namespace diagrams::ui {

// Texts measured with the painter's font, or on the print document when the painter is null.
class TargetMetrics final : public AxisMetrics {
public:
    explicit TargetMetrics(QPainter* painter) : painter_(painter) {}
    int textWidth(const QString& text) const override;
    int textHeight(const QString& text) const override;
    // The font's height on screen, the height of "EqWg" on paper.
    int labelHeight() const;

private:
    QPainter* painter_;
};

struct GridPen {
    QColor colour = Qt::gray;
    Qt::PenStyle style = Qt::SolidLine;
};

// Ticks solid and one pixel wide in their colour; grid lines in the grid pen on screen and black
// dotted on paper; labels on a transparent background.
void paintAxis(QPainter* painter, const AxisDrawing& drawing, const GridPen& grid);

}  // namespace diagrams::ui
