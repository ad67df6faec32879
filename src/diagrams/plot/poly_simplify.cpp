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

// Marks the points of span (i, j) that must stay, the left part first.
void SimplifyInt2D(double t2, std::span<const PlotPoint> p, int i, int j, std::span<char> mark) {
    if (j <= i + 1) {
        return;
    }
    const PlotPoint u = VecMinInt2D(p[j], p[i]);
    const double cu = DotProdInt2D(u, u);
    const double ix = p[i].x;
    const double iy = p[i].y;
    // Without branches in the loop: a point before the chord's start takes t = 0, one beyond its end
    // t = 1, which give the end points themselves (whole numbers stay as they are when rounded).
    const double divisor = cu != 0 ? cu : 1.0;
    int best = i;
    double bestDist = 0;
    for (int k = i + 1; k < j; ++k) {
        const PlotPoint w = VecMinInt2D(p[k], p[i]);
        const double cw = DotProdInt2D(w, u);
        const double b = cw / divisor;
        const double t = cw <= 0 ? 0.0 : (cw > cu ? 1.0 : b);
        const double dx = p[k].x - roundEven(ix + t * u.x);
        const double dy = p[k].y - roundEven(iy + t * u.y);
        const double d = dx * dx + dy * dy;
        const bool farther = d > bestDist;
        best = farther ? k : best;
        bestDist = farther ? d : bestDist;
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
