#include "diagrams/ui/plot_targets.h"
#include "foundation/util/colorref.h"

#include "reports/print/ui/my_vpe.h"

#include <QPainter>
#include <QPolygon>

#include <vector>

namespace diagrams::ui {

namespace {

using foundation::util::fromColorRef;

class VpeTarget final : public PaperTarget {
public:
    void setPen(std::uint32_t colour, int width) override {
        if (auto* doc = reports::print::MyVPE()) {
            doc->Pen.setColor(colour);
            doc->Pen.setWidth(width);
        }
    }
    int Polyline(int count) override {
        auto* doc = reports::print::MyVPE();
        return doc != nullptr ? doc->VPEngine.Polyline(count) : -1;
    }
    void AddPolyPoint(int handle, int x, int y) override {
        if (auto* doc = reports::print::MyVPE()) {
            doc->VPEngine.AddPolyPoint(handle, x, y);
        }
    }
    void Line(int x1, int y1, int x2, int y2) override {
        if (auto* doc = reports::print::MyVPE()) {
            doc->Line(x1, y1, x2, y2);
        }
    }
};

}  // namespace

PainterTarget::PainterTarget(QPainter& painter) : painter_(painter) {
    painter_.setRenderHint(QPainter::Antialiasing, false);
}

void PainterTarget::setPen(std::uint32_t colour, int width) {
    QPen pen(fromColorRef(colour));
    pen.setWidth(width <= 1 ? 0 : width);  // width 1 is the cosmetic one-pixel pen
    pen.setCosmetic(true);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter_.setPen(pen);
}

void PainterTarget::polyline(std::span<const PlotPoint> points) {
    if (points.size() == 1) {
        painter_.drawPoint(points[0].x, points[0].y);
        return;
    }
    QPolygon polygon(static_cast<int>(points.size()));
    for (std::size_t i = 0; i < points.size(); ++i) {
        polygon.setPoint(static_cast<int>(i), points[i].x, points[i].y);
    }
    painter_.drawPolyline(polygon);
}

void PainterTarget::line(int x1, int y1, int x2, int y2) {
    painter_.drawLine(x1, y1, x2, y2);
}

void PainterTarget::clipTo(int left, int top, int right, int bottom) {
    painter_.setClipRect(QRect(QPoint(left, top), QPoint(right, bottom)),
                         painter_.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
}

void PainterTarget::unclip() {
    painter_.setClipping(false);
}

void installPrintPlotTarget() {
    static VpeTarget target;
    setPaperTargetProvider(
        []() -> PaperTarget* { return reports::print::MyVPE() != nullptr ? &target : nullptr; });
}

}  // namespace diagrams::ui
