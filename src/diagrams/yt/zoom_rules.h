#pragma once
// The Y/t diagram's zoom arithmetic without a window: pixel columns to times and pixel rows to
// values with the plot of the last paint, the new view a dragged rectangle asks for, what of it a
// diagram takes, and where the axis scaling dialog opens.
//
// Every conversion divides by pixels per second or per unit: a plot of no width or a scale of 0
// gives no time or value, and a zoom then changes nothing.

#include "diagrams/yt/yt_follow.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <array>
#include <cstdint>
#include <optional>

namespace diagrams {

// round((x - plotLeft) / pixelsPerSecond) + windowStart; nullopt for a scale that is not positive.
std::optional<std::int32_t> timeAtColumn(int x, int plotLeft, double pixelsPerSecond,
                                         std::int32_t windowStart);
// lower + (plotBottom - y) / pixelsPerUnit; nullopt for a scale that is not positive.
std::optional<double> valueAtRow(int y, int plotBottom, double lower, double pixelsPerUnit);

// The two corners of a zoom rectangle in client pixels.
struct ZoomCorners {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    bool operator==(const ZoomCorners&) const = default;
};
// x1 < x2 and y1 < y2; equal values become x1 = x2 - 1 (y1 = y2 - 1).
ZoomCorners sortedCorners(ZoomCorners c);
// The larger of width and height below 5 pixels: the gesture was a click.
bool zoomIsClick(const ZoomCorners& sorted);

// A value axis as the zoom sees it: used or not, its bounds and its scale in the last paint.
struct ZoomAxis {
    bool used = false;
    double lower = 0;
    double upper = 100;
    double pixelsPerUnit = 0;
};
using ZoomAxes = std::array<ZoomAxis, 3>;

// The view a rectangle asks for; an unused axis carries the no-value marker in both bounds.
struct ZoomRequest {
    std::int32_t from = 0;
    std::int32_t to = 0;
    std::array<double, 3> lower{};
    std::array<double, 3> upper{};
    bool operator==(const ZoomRequest&) const = default;
};

// The view of a sorted, non-click rectangle: the times of its columns, clamped into the window, and
// the values of its rows on every used axis, clamped into the axis's bounds. nullopt when the plot
// has no width or the time scale is 0.
std::optional<ZoomRequest> zoomRequestFor(const ZoomCorners& sorted, const QRect& plot, TimeWindow window,
                                          double pixelsPerSecond, const ZoomAxes& axes);

// What a diagram takes of a request: its new window and, for each axis, the range to set (rounded
// outwards by the diagram). Axes of another diagram's rectangle are never set.
struct ZoomPlan {
    TimeWindow window;
    std::array<std::optional<ValueRange>, 3> ranges;
    bool operator==(const ZoomPlan&) const = default;
};

// From the diagram's own rectangle (sameDiagram): nothing when from equals to or when no used axis
// keeps different bounds; the times are clamped into the current window and each range into its
// axis's bounds. From another diagram's rectangle (the overview): the window only.
std::optional<ZoomPlan> planZoom(const ZoomRequest& request, TimeWindow current, const ZoomAxes& axes,
                                 bool sameDiagram);

// A dialog of the given size with its top-left corner at topLeft, moved left and up so that it lies on
// the screen (never past the screen's left or top edge).
QPoint keptOnScreen(QPoint topLeft, QSize size, const QRect& screen);

}  // namespace diagrams
