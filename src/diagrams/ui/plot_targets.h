#pragma once
// The line plotter's targets over the windows' painters: a QPainter on a picture (cosmetic pens, no
// antialiasing) and the engine of the current print document.

#include "diagrams/plot/plot_target.h"

class QPainter;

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
    QPainter& painter_;
};

// Installs the paper target over the current print document (reports::print::MyVPE); while no print
// job runs the plotter finds none. The program entry calls it once.
void installPrintPlotTarget();

}  // namespace diagrams::ui
