#pragma once
// Douglas-Peucker thinning of an integer polyline: keeps the first and the last point and every
// point that lies farther than the tolerance from the chord of the span it belongs to. The nearest
// point of a chord is rounded to whole pixels (halves to even), so a tolerance of 0 still drops a
// point that lies exactly on its chord's rounded nearest point.

#include "diagrams/plot/plot_target.h"

#include <span>

namespace diagrams {

// Vector helpers of the thinning.
inline PlotPoint VecMinInt2D(PlotPoint a, PlotPoint b) {
    return {a.x - b.x, a.y - b.y};
}
inline double DotProdInt2D(PlotPoint a, PlotPoint b) {
    return static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y;
}
inline double NormSquaredInt2D(PlotPoint a) {
    return DotProdInt2D(a, a);
}
inline double DistSquaredInt2D(PlotPoint a, PlotPoint b) {
    return NormSquaredInt2D(VecMinInt2D(a, b));
}

// Writes the kept points to `kept` (room for points.size()) in input order and returns their number;
// fewer than 2 points give 0.
int PolySimplifyInt2D(std::span<const PlotPoint> points, std::span<PlotPoint> kept, double tolerance);

}  // namespace diagrams
