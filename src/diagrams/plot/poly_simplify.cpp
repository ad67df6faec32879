#include "diagrams/plot/poly_simplify.h"

#include <array>
#include <cmath>
#include <vector>

namespace diagrams {

namespace {

// Rounds to the nearest whole number, halves to even, as nearbyint does in the default rounding mode,
// without a library call: adding and taking away 1.5 * 2^52 leaves the rounded value (|v| < 2^51).
inline double roundEven(double v) {
    constexpr double kShift = 6755399441055744.0;
    return (v + kShift) - kShift;
}

// How far rounding can move a chord's nearest point: sqrt(0.5) and a margin.
constexpr double kRoundingReach = 0.7072;

// Marks the points of span (i, j) that must stay, the left part first.
void SimplifyInt2D(double t2, std::span<const PlotPoint> p, int i, int j, std::span<char> mark) {
    if (j <= i + 1) {
        return;
    }
    const PlotPoint u = VecMinInt2D(p[j], p[i]);
    const double cu = DotProdInt2D(u, u);
    int best = i;
    double bestDist = 0;
    // A point whose rounded nearest point cannot lie farther than the best so far is passed over
    // without its division: rounding moves the nearest point by at most half a pixel in each
    // coordinate, so its distance is at most the distance to the chord's line plus sqrt(0.5) (the
    // margin covers that and the floating-point error). Squared and times cu: cross^2 <= skipBelow.
    double skipBelow = -1;
    for (int k = i + 1; k < j; ++k) {
        const PlotPoint w = VecMinInt2D(p[k], p[i]);
        const double cw = DotProdInt2D(w, u);
        PlotPoint nearest;
        if (cw <= 0) {
            nearest = p[i];
        } else if (cw > cu) {
            nearest = p[j];
        } else {
            const double cross = static_cast<double>(w.x) * u.y - static_cast<double>(w.y) * u.x;
            if (cross * cross <= skipBelow) {
                continue;
            }
            const double b = cu != 0 ? cw / cu : 0.0;
            nearest = {static_cast<std::int32_t>(roundEven(p[i].x + b * u.x)),
                       static_cast<std::int32_t>(roundEven(p[i].y + b * u.y))};
        }
        const double d = DistSquaredInt2D(p[k], nearest);
        if (d > bestDist) {
            bestDist = d;
            best = k;
            const double reach = std::sqrt(bestDist) - kRoundingReach;
            skipBelow = reach > 0 ? reach * reach * cu : -1;
        }
    }
    if (bestDist > t2) {
        mark[best] = 1;
        SimplifyInt2D(t2, p, i, best, mark);
        SimplifyInt2D(t2, p, best, j, mark);
    }
}

}  // namespace

int PolySimplifyInt2D(std::span<const PlotPoint> points, std::span<PlotPoint> kept, double tolerance) {
    const int n = static_cast<int>(points.size());
    if (n < 2) {
        return 0;
    }
    // The plotter's polylines have at most 100 points: their marks live on the stack.
    std::array<char, 128> small{};
    std::vector<char> large;
    std::span<char> mark(small.data(), static_cast<std::size_t>(n));
    if (n > static_cast<int>(small.size())) {
        large.assign(static_cast<std::size_t>(n), 0);
        mark = large;
    }
    mark[0] = mark[static_cast<std::size_t>(n - 1)] = 1;
    SimplifyInt2D(tolerance * tolerance, points, 0, n - 1, mark);
    int m = 0;
    for (int k = 0; k < n; ++k) {
        if (mark[k]) {
            kept[m++] = points[k];
        }
    }
    return m;
}

}  // namespace diagrams
