#include "diagrams/ui/plot_targets.h"
#include "foundation/util/colorref.h"

#include "reports/print/ui/my_vpe.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QRegion>

#include <algorithm>
#include <cstdlib>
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

// The picture the painter paints on, when it holds its pixels alone (a shared one would part from the
// painter's on the first write) and a one-pixel pen paints opaque colour on it with no transform and
// at most a rectangular clip (returned in `clip`); nullptr otherwise.
QImage* PainterTarget::plainPicture(QRect& clip) const {
    QPaintDevice* device = painter_.device();
    if (device == nullptr || device->devType() != QInternal::Image) {
        return nullptr;
    }
    auto* image = static_cast<QImage*>(device);
    const QImage::Format f = image->format();
    const QPen& pen = painter_.pen();
    if ((f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 &&
         f != QImage::Format_ARGB32_Premultiplied) ||
        image->devicePixelRatio() != 1.0 || !image->isDetached() || !pen.isCosmetic() || pen.widthF() > 1.0 ||
        pen.style() != Qt::SolidLine || pen.brush().style() != Qt::SolidPattern ||
        pen.color().alpha() != 255 || painter_.compositionMode() != QPainter::CompositionMode_SourceOver ||
        painter_.transform().type() != QTransform::TxNone ||
        painter_.testRenderHint(QPainter::Antialiasing)) {
        return nullptr;
    }
    clip = image->rect();
    if (painter_.hasClipping()) {
        const QRegion region = painter_.clipRegion();
        if (region.rectCount() > 1) {
            return nullptr;
        }
        clip = clip.intersected(region.boundingRect());
    }
    return image;
}

void PainterTarget::polyline(std::span<const PlotPoint> points) {
    if (points.size() == 1) {
        painter_.drawPoint(points[0].x, points[0].y);
        return;
    }
    QRect clip;
    if (QImage* image = plainPicture(clip)) {
        // Dense curves are mostly vertical spans joined by single steps to the next column, which a
        // stroke draws pixel by pixel at some cost: their pixels are written into the picture's rows,
        // and the other segments go as one batch of lines. With an opaque one-pixel pen the pixels
        // are the polyline's all the same.
        const QRgb colour = painter_.pen().color().rgba();
        uchar* const bits = image->bits();
        const qsizetype stride = image->bytesPerLine();
        const auto span = [&](int x, int y1, int y2) {
            if (x < clip.left() || x > clip.right()) {
                return;
            }
            const int to = std::min(std::max(y1, y2), clip.bottom());
            for (int y = std::max(std::min(y1, y2), clip.top()); y <= to; ++y) {
                reinterpret_cast<QRgb*>(bits + y * stride)[x] = colour;
            }
        };
        lines_.clear();
        for (std::size_t i = 1; i < points.size(); ++i) {
            const PlotPoint a = points[i - 1];
            const PlotPoint b = points[i];
            if (a.x == b.x) {
                span(a.x, a.y, b.y);
            } else if (std::abs(b.x - a.x) == 1 && std::abs(b.y - a.y) <= 1) {
                span(a.x, a.y, a.y);
                span(b.x, b.y, b.y);
            } else {
                lines_.push_back(QLine(a.x, a.y, b.x, b.y));
            }
        }
        if (!lines_.empty()) {
            painter_.drawLines(lines_.data(), static_cast<int>(lines_.size()));
        }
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
