#pragma once
// The line plotter's targets over the windows' painters: a QPainter on a picture (cosmetic pens, no
// antialiasing) and the engine of the current print document. On a plain picture with an opaque
// one-pixel pen the vertical spans of a polyline are written straight into the picture's rows (a
// stroke draws them pixel by pixel); the pixels are the polyline's.

#include "diagrams/plot/plot_target.h"

#include <QLine>
#include <QRect>

#include <algorithm>

#include <vector>

class QImage;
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
    QImage* plainPicture(QRect& clip) const;
    QPainter& painter_;
    std::vector<QLine> lines_;
};

// Passes everything to another target and keeps the rectangle the pen reached: the part of a picture
// that a drawing of new segments changed, and all of the window that needs painting again.
class ReachTarget final : public ScreenTarget {
public:
    explicit ReachTarget(ScreenTarget& inner) : inner_(inner) {}
    void setPen(std::uint32_t colour, int width) override {
        width_ = std::max(width, 1);
        inner_.setPen(colour, width);
    }
    void polyline(std::span<const PlotPoint> points) override {
        for (const PlotPoint& pt : points)
            reach(pt.x, pt.y);
        inner_.polyline(points);
    }
    void line(int x1, int y1, int x2, int y2) override {
        reach(x1, y1);
        reach(x2, y2);
        inner_.line(x1, y1, x2, y2);
    }
    void clipTo(int left, int top, int right, int bottom) override {
        inner_.clipTo(left, top, right, bottom);
    }
    void unclip() override { inner_.unclip(); }
    const QRect& reached() const { return reached_; }

private:
    void reach(int x, int y) {
        const int w = width_ + 1;
        reached_ = reached_.united(QRect(x - w, y - w, 2 * w + 1, 2 * w + 1));
    }
    ScreenTarget& inner_;
    int width_ = 1;
    QRect reached_;
};

// Installs the paper target over the current print document (reports::print::MyVPE); while no print
// job runs the plotter finds none. The program entry calls it once.
void installPrintPlotTarget();

}  // namespace diagrams::ui
