#pragma once
// The line plotter's targets over the windows' painters: a QPainter on a picture (cosmetic pens, no
// antialiasing) and the engine of the current print document. On a plain picture with an opaque
// one-pixel pen the vertical spans of a polyline are written straight into the picture's rows (a
// stroke draws them pixel by pixel); the pixels are the polyline's.

#include "diagrams/plot/plot_target.h"

#include <QLine>

#include <vector>

class QImage;
class QPainter;
class QRect;

namespace diagrams::ui {

class PainterTarget final : public ScreenTarget {
public:
    explicit PainterTarget(QPainter& painter);
    void setPen(std::uint32_t colour, int width) override;
    void polyline(std::span<const PlotPoint> points) override;
    void line(int x1, int y1, int x2, int y2) override;
    void clipTo(int left, int top, int right, int bottom) override;
    void unclip() override;

private:
    QImage* plainPicture(QRect& clip) const;
    QPainter& painter_;
    std::vector<QLine> lines_;
};

// Installs the paper target over the current print document (reports::print::MyVPE); while no print
// job runs the plotter finds none. The program entry calls it once.
void installPrintPlotTarget();

}  // namespace diagrams::ui
