/*
 * Shades the parts of a plot that lie below a line's lower limit and above its upper limit. Each
 * limit is cut to the visible value range, turned into a pixel row and handed to `band`, which
 * fills the rows between that one and the plot's edge. On screen it draws with the given painter;
 * for print it ignores the painter and writes to the document from `MyVPE()`. If the target it
 * needs is null, nothing is drawn.
 */
#include "diagrams/ui/limit_bands.h"

#include "foundation/time/markers.h"
#include "measuring/line/line_view.h"
#include "reports/print/ui/my_vpe.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace ft = foundation::time;
using reports::print::MyVPE;

namespace diagrams::ui {

namespace {

constexpr std::uint32_t kBandColour = 0xC8E1E1;

// Restores the painter's pen, brush and mode also when drawing throws.
struct PainterState {
    QPainter* p;
    explicit PainterState(QPainter* painter) : p(painter) {
        if (p != nullptr) {
            p->save();
        }
    }
    ~PainterState() {
        if (p != nullptr) {
            p->restore();
        }
    }
};

}  // namespace

void DrawRPDunmoreGW(QPainter* canvas, const measuring::line::TDLine& line, int left, int top, int right,
                     int bottom, double ymin, double ymax, double yscale, bool toPrinter) {
    double lower = ft::kNoValue;
    double upper = ft::kNoValue;
    measuring::line::TDLineView(line).getLVRecord(lower, upper);
    const auto row = [&](double v) {
        // Rows grow downwards: with `bottom` 200, `ymin` 0 and `yscale` 2, the value 30 lands on
        // row 140. The clamp keeps very large results within what an int can hold.
        return static_cast<int>(std::clamp(bottom - std::nearbyint((v - ymin) * yscale), -1e9, 1e9));
    };
    // Red is the lowest byte, so 0xC8E1E1 becomes red 225, green 225, blue 200.
    const QColor colour(kBandColour & 0xFF, (kBandColour >> 8) & 0xFF, (kBandColour >> 16) & 0xFF);
    PainterState state(toPrinter ? nullptr : canvas);
    if (!toPrinter && canvas != nullptr) {
        // Smoothed edges would blend into neighbouring rows, and a second drawing would then not
        // remove the first exactly.
        canvas->setRenderHint(QPainter::Antialiasing, false);
        canvas->setPen(QPen(colour, 0, Qt::SolidLine));
        canvas->setBrush(QBrush(colour, Qt::SolidPattern));
        canvas->setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    }
    auto band = [&](int from, int to) {
        if (from > to) {
            std::swap(from, to);
        }
        if (!toPrinter) {
            if (canvas != nullptr) {
                // Both end rows are included and each is drawn once; a row drawn twice in this
                // mode would vanish again.
                for (int y = from; y <= to; ++y) {
                    canvas->drawLine(left, y, right, y);
                }
            }
            return;
        }
        auto* doc = MyVPE();
        if (doc == nullptr) {
            return;
        }
        if (doc->LineMode) {
            doc->Pen.setColor(kBandColour);
            doc->Pen.setWidth(1);
            doc->Pen.setMode(reports::print::PenMode::Copy);
            for (int y = from; y <= to; ++y) {
                doc->Line(left, y, right, y);
            }
        } else {
            doc->VPEngine.SetHatchColor(0);
            doc->VPEngine.SetHatchStyle(3);
            doc->VPEngine.Box(left, from, right, to);
            doc->VPEngine.SetHatchStyle(-1);
        }
    };
    if (!ft::compWrongData(lower)) {
        // On an axis from 0 to 100, a lower limit of 120 is cut to 100 and shades the whole plot,
        // while one of -5 draws no band.
        lower = std::min(lower, ymax);
        if (lower >= ymin) {
            band(row(lower), bottom);
        }
    }
    if (!ft::compWrongData(upper)) {
        // The mirror case: on the same axis an upper limit of -10 is raised to 0 and shades
        // everything, while 120 draws nothing.
        upper = std::max(upper, ymin);
        if (upper <= ymax) {
            band(top, row(upper));
        }
    }
    // Leaves the document with a solid black pen in copy mode for whatever is printed next, even
    // if no band was drawn.
    if (toPrinter) {
        if (auto* doc = MyVPE()) {
            doc->Pen.setMode(reports::print::PenMode::Copy);
            doc->Pen.setStyle(reports::print::PenStyle::Solid);
            doc->Pen.setColor(0);
        }
    }
}

}  // namespace diagrams::ui
