/*
 * Turns a rectangle dragged in pixels into times and values, and then into the view to show. The
 * corners must be sorted first, because the later steps take x1 as the left edge and y1 as the
 * top. zoomRequestFor() converts them and limits them to the source diagram; planZoom() then
 * decides what the receiving diagram makes of the request. keptOnScreen() stands apart and only
 * places a rectangle on a screen.
 */
#include "diagrams/yt/zoom_rules.h"

#include "diagrams/yt/yt_record.h"

#include <algorithm>
#include <cmath>

namespace diagrams {

namespace {

// NaN fails the first comparison and infinity the second, so callers can divide by the scale.
bool usableScale(double scale) {
    return scale > 0 && std::isfinite(scale);
}

// std::clamp is undefined when its upper limit is below its lower one; with limits 100 and 50 the
// result here is simply 100.
std::int32_t clampTime(std::int64_t t, std::int64_t low, std::int64_t high) {
    return static_cast<std::int32_t>(std::clamp(t, low, std::max(low, high)));
}

}  // namespace

std::optional<std::int32_t> timeAtColumn(int x, int plotLeft, double pixelsPerSecond,
                                         std::int32_t windowStart) {
    if (!usableScale(pixelsPerSecond))
        return std::nullopt;
    // With plotLeft 50, x 150, 0.5 pixels per second and a start of 1000, this gives 200 + 1000 =
    // 1200.
    const double seconds = std::nearbyint((x - plotLeft) / pixelsPerSecond) + windowStart;
    // The limits are applied while the value is still a double, since converting one outside int32
    // is undefined.
    return static_cast<std::int32_t>(std::clamp(seconds, -2147483648.0, 2147483647.0));
}

std::optional<double> valueAtRow(int y, int plotBottom, double lower, double pixelsPerUnit) {
    if (!usableScale(pixelsPerUnit))
        return std::nullopt;
    // Rows count downwards, so the distance is taken from the bottom: row 100 over bottom 300 at 2
    // pixels per unit lies 100 units above lower.
    return lower + (plotBottom - y) / pixelsPerUnit;
}

ZoomCorners sortedCorners(ZoomCorners c) {
    if (c.x1 > c.x2)
        std::swap(c.x1, c.x2);
    if (c.y1 > c.y2)
        std::swap(c.y1, c.y2);
    // Equal edges are moved one pixel apart, 40 and 40 becoming 39 and 40, so no side has zero
    // length.
    if (c.x1 == c.x2)
        c.x1 = c.x2 - 1;
    if (c.y1 == c.y2)
        c.y1 = c.y2 - 1;
    return c;
}

bool zoomIsClick(const ZoomCorners& c) {
    // The longer side decides: 4 by 4 is a click, 2 by 30 is a zoom.
    return std::max(c.x2 - c.x1, c.y2 - c.y1) < 5;
}

std::optional<ZoomRequest> zoomRequestFor(const ZoomCorners& c, const QRect& plot, TimeWindow window,
                                          double pixelsPerSecond, const ZoomAxes& axes) {
    if (plot.width() <= 0)
        return std::nullopt;
    const auto from = timeAtColumn(c.x1, plot.left(), pixelsPerSecond, window.from);
    const auto to = timeAtColumn(c.x2, plot.left(), pixelsPerSecond, window.from);
    if (!from || !to)
        return std::nullopt;
    ZoomRequest r;
    r.from = std::max(*from, window.from);
    r.to = std::min(*to, window.to);
    for (std::size_t i = 0; i < axes.size(); ++i) {
        const ZoomAxis& a = axes[i];
        // The marker is set first, so an axis skipped below carries no range in the request.
        r.lower[i] = kNoValue;
        r.upper[i] = kNoValue;
        const auto upper = valueAtRow(c.y1, plot.bottom(), a.lower, a.pixelsPerUnit);
        const auto lower = valueAtRow(c.y2, plot.bottom(), a.lower, a.pixelsPerUnit);
        if (!a.used || !upper || !lower)
            continue;
        r.lower[i] = std::max(*lower, a.lower);
        r.upper[i] = std::min(*upper, a.upper);
    }
    return r;
}

std::optional<ZoomPlan> planZoom(const ZoomRequest& request, TimeWindow current, const ZoomAxes& axes,
                                 bool sameDiagram) {
    ZoomPlan plan;
    plan.window = {request.from, request.to};
    // Another diagram takes over the times alone, without limits from its own window or axes.
    if (!sameDiagram)
        return plan;
    if (request.from == request.to)
        return std::nullopt;
    bool anyAxis = false;
    for (std::size_t i = 0; i < axes.size(); ++i) {
        const double lower = request.lower[i];
        const double upper = request.upper[i];
        if (!axes[i].used || lower == upper || lower == kNoValue || upper == kNoValue)
            continue;
        anyAxis = true;
        plan.ranges[i] = ValueRange{std::max(lower, axes[i].lower), std::min(upper, axes[i].upper)};
    }
    // Within the same diagram a zoom needs at least one used axis with a real range, not just a
    // time span.
    if (!anyAxis)
        return std::nullopt;
    plan.window = {clampTime(request.from, current.from, current.to),
                   clampTime(request.to, current.from, current.to)};
    return plan;
}

QPoint keptOnScreen(QPoint topLeft, QSize size, const QRect& screen) {
    QPoint p = topLeft;
    // QRect::right() is the last column inside, hence the + 1: with right 1919 and width 300, x
    // 1800 becomes 1620.
    if (p.x() + size.width() > screen.right() + 1)
        p.setX(screen.right() + 1 - size.width());
    if (p.y() + size.height() > screen.bottom() + 1)
        p.setY(screen.bottom() + 1 - size.height());
    // Left and top are applied last, so a window larger than the screen keeps its top left corner
    // visible.
    p.setX(std::max(p.x(), screen.left()));
    p.setY(std::max(p.y(), screen.top()));
    return p;
}

}  // namespace diagrams
