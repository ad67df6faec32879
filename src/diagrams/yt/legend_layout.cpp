// The Y/t diagram's legend and data cursors without a window.

#include "diagrams/yt/legend_layout.h"

#include "foundation/time/markers.h"
#include "foundation/time/rlm.h"
#include "foundation/time/time_scale.h"
#include "foundation/util/number_texts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace diagrams {

namespace {

namespace ft = foundation::time;

// Markers are compared exactly, without a tolerance: a value merely close to one is an ordinary
// value.
bool sameMarker(double value, double marker) {
    return value == marker;
}

QString timeText(std::int32_t time, bool zeroBased) {
    auto& rlm = foundation::time::rlm();
    return zeroBased ? rlm.ReturnDateTimeStringZB(time) : rlm.ReturnDateTimeString(time);
}

// Both ends of the window count as inside. The invalid time is ruled out by itself, whatever the
// window's range.
bool inside(std::int32_t time, TimeWindow w) {
    return time != foundation::time::kInvalidTime && time >= w.from && time <= w.to;
}

}  // namespace

// With client and window height 500, inner bottom 490, row height 16 and 10 lines, the strip is
// 100 high and runs from 391 to 489. Its 98 pixels hold 6 rows, so the top becomes 489 - 96 = 393.
// Moving down by 500 - 489 - 6 = 5 gives 398 to 494.
LegendPlace calcLegendeRect(const LegendGeometry& g) {
    const int legendHeight = g.clientHeight / 5;
    const int clientBottom = g.innerBottom;
    const int left = 6;
    const int right = g.windowWidth - 6;
    int top = clientBottom - legendHeight + 1;
    int bottom = clientBottom - 1;
    const int row = std::max(1, g.rowHeight);
    int rows = std::max(1, g.lineCount);
    const int h = bottom - top;
    // When the lines do not fit, only whole rows count. A strip lower than one row still gets one,
    // and the list then reaches above the strip.
    if (rows * row > h)
        rows = std::max(1, h / row);
    top = bottom - rows * row;
    const int d = g.windowHeight - bottom - 6;
    // The list is only ever moved down; if it already ends less than 6 pixels above the window's
    // bottom, it stays.
    if (d > 0) {
        top += d;
        bottom += d;
    }
    LegendPlace place;
    place.rect = QRect(left, top, std::max(0, right - left), bottom - top);
    place.rows = rows;
    // The additional 16 pixels for the table head are part of the reserved height but not of the
    // list's rectangle.
    place.legendHeight = rows * row + (g.twoCursors ? 16 : 0);
    return place;
}

// Code 1 takes no room, just like 7, since the device cell shows the channel as well.
LegendColumn normalLegendColumn(std::uint8_t code, bool valueColumnShown) {
    switch (code) {
        case 0:
            return {LegendCell::device, 18, LegendAlign::left};
        case 2:
            return {LegendCell::sensor, 20, LegendAlign::left};
        case 3:
            if (valueColumnShown)
                return {LegendCell::value, 7, LegendAlign::right};
            return {};
        case 4:
            return {LegendCell::unit, 7, LegendAlign::left};
        case 5:
            return {LegendCell::description, 50, LegendAlign::left};
        case 6:
            return {LegendCell::formula, 50, LegendAlign::left};
        default:
            return {};
    }
}

LegendColumn twoCursorColumn(int position) {
    static constexpr LegendCell kValues[] = {
        LegendCell::valueLeft, LegendCell::valueRight, LegendCell::difference, LegendCell::minimum,
        LegendCell::maximum,   LegendCell::range,      LegendCell::mean};
    if (position == 0)
        return {LegendCell::device, 18, LegendAlign::left};
    if (position == 2)
        return {LegendCell::sensor, 20, LegendAlign::left};
    if (position < 3 || position >= kTwoCursorColumns)
        return {};
    if (position % 2 == 0)
        return {LegendCell::unit, 5, LegendAlign::left};
    // The odd positions from 3 to 15 pick the values in table order, each followed by its unit:
    // position 9 gives (9 - 3) / 2 = 3, the minimum, and 15 gives 6, the mean.
    return {kValues[(position - 3) / 2], 7, LegendAlign::right};
}

// The positions must match the value columns of twoCursorColumn(); a value inserted there shifts
// the heads here.
HeadText twoCursorHead(int position) {
    switch (position) {
        case 3:
            return {1352, "StResLinks"};
        case 5:
            return {1353, "StResRechts"};
        case 7:
            return {1354, "StResDiff"};
        case 9:
            return {1258, "StResMin"};
        case 11:
            return {1259, "StResMax"};
        case 15:
            return {1260, "StResMittel"};
        default:
            return {};
    }
}

QString legendAxisText(bool xLine, int axis) {
    if (xLine)
        return QStringLiteral("(X) ");
    return QStringLiteral("(Y%1) ").arg(axis);
}

// The markers are ordinary doubles, so they have to be caught before the formatting, which would
// print them as numbers. The trailing blank is added to real values only.
QString legendValueText(double value, int decimals) {
    if (sameMarker(value, ft::kNoValue))
        return QStringLiteral("- - -");
    if (sameMarker(value, ft::kMarkerO))
        return QStringLiteral("OFF");
    if (sameMarker(value, ft::kDeviceErrorX))
        return QStringLiteral("E2-Error");
    if (sameMarker(value, ft::kDeviceErrorD))
        return QStringLiteral("Default");
    if (sameMarker(value, ft::kPumpStart) || sameMarker(value, ft::kPumpStop))
        return QStringLiteral("-");
    if (sameMarker(value, ft::kDeviceErrorK))
        return QStringLiteral("Konf.-Error");
    return foundation::util::fixedText(value, decimals) + QLatin1Char(' ');
}

QString legendDifferenceText(double a, double b, int decimals) {
    // Tested before subtracting, because two no-value markers would give 0 and look like a real
    // difference.
    if (sameMarker(a, ft::kNoValue) || sameMarker(b, ft::kNoValue))
        return QStringLiteral("- - -");
    return legendValueText(a - b, decimals);
}

LimitColour statisticLimitColour(double value, double lower, double upper) {
    if (sameMarker(value, ft::kNoValue))
        return LimitColour::normal;
    // A value equal to a limit is still normal. Without the marker test, a limit that is not set
    // would be compared like a real number.
    if (!sameMarker(lower, ft::kNoValue) && value < lower)
        return LimitColour::below;
    if (!sameMarker(upper, ft::kNoValue) && value > upper)
        return LimitColour::above;
    return LimitColour::normal;
}

QString twoCursorCellText(const TwoCursorValues& v, LegendCell cell, LimitColour& colour) {
    // Reset first, so a variable the caller reuses from cell to cell does not carry over the last
    // colour; difference and range rely on this.
    colour = LimitColour::normal;
    switch (cell) {
        case LegendCell::valueLeft:
            return legendValueText(v.atLeft, v.decimals);
        case LegendCell::valueRight:
            return legendValueText(v.atRight, v.decimals);
        case LegendCell::difference:
            return legendDifferenceText(v.atLeft, v.atRight, v.decimals);
        case LegendCell::minimum:
            colour = statisticLimitColour(v.minimum, v.lowerLimit, v.upperLimit);
            return legendValueText(v.minimum, v.decimals);
        case LegendCell::maximum:
            colour = statisticLimitColour(v.maximum, v.lowerLimit, v.upperLimit);
            return legendValueText(v.maximum, v.decimals);
        case LegendCell::range:
            return legendDifferenceText(v.maximum, v.minimum, v.decimals);
        case LegendCell::mean:
            colour = statisticLimitColour(v.mean, v.lowerLimit, v.upperLimit);
            return legendValueText(v.mean, v.decimals);
        default:
            return {};
    }
}

QString singleCursorText(const QString& label, std::int32_t time, bool zeroBased) {
    return label + QLatin1Char(' ') + timeText(time, zeroBased);
}

QString twoCursorText(const QString& label, std::int32_t a, std::int32_t b, bool zeroBased) {
    // The cursors may have crossed, so the times are ordered here and the difference is not
    // negative.
    const std::int32_t earlier = std::min(a, b);
    const std::int32_t later = std::max(a, b);
    // The difference names its days only when there are any: "dt: 00:03:44", "dt: 1/ 01:01:01".
    const std::int32_t difference = later - earlier;
    auto& rlm = foundation::time::rlm();
    // A difference of exactly one day already takes the form with days.
    return label + QLatin1Char(' ') + timeText(earlier, zeroBased) + QStringLiteral(" / ") +
           timeText(later, zeroBased) + QStringLiteral("   /   dt: ") +
           (difference < foundation::time::kSecondsPerDay ? rlm.ReturnTimeString(difference)
                                                          : rlm.ReturnDateTimeStringZB(difference));
}

std::int32_t cursorTimeAt(int& x, int plotLeft, double pixelsPerSecond, std::int32_t windowStart,
                          std::int32_t kept) {
    // Written as a negated comparison so that NaN is caught too; zero would otherwise be divided
    // by below.
    if (!(pixelsPerSecond > 0) || !std::isfinite(pixelsPerSecond))
        return kept;
    // With the plot at 50 and 4 pixels per second, x = 57 lies 1.75 seconds in and rounds to 2, so
    // x moves to 58 and the result is the window start plus 2.
    const double s = std::nearbyint((x - plotLeft) / pixelsPerSecond);
    x = plotLeft + static_cast<int>(std::nearbyint(s * pixelsPerSecond));
    return windowStart + static_cast<std::int32_t>(s);
}

// The reverse of cursorTimeAt(). The time is widened to double before the subtraction, so times
// far apart cannot overflow. A time outside the window gives a column outside the plot.
int cursorColumn(std::int32_t time, int plotLeft, double pixelsPerSecond, std::int32_t windowStart) {
    return plotLeft +
           static_cast<int>(std::nearbyint((static_cast<double>(time) - windowStart) * pixelsPerSecond));
}

std::int32_t singleCursorTime(std::int32_t time, TimeWindow window) {
    if (inside(time, window))
        return time;
    // Each end is halved before adding, since the sum of two large times could overflow. With two
    // odd ends the result is one lower than the true middle: 101 and 201 give 150.
    return window.from / 2 + window.to / 2;
}

std::int32_t leftCursorTime(std::int32_t time, TimeWindow window) {
    // A window from 1000 to 2000 puts the cursor at 1100. The division drops fractions, so in a
    // window shorter than 10 seconds it lands on the start itself.
    return inside(time, window) ? time : window.from + (window.to - window.from) / 10;
}

// Mirrors leftCursorTime() from the window's end: 1000 to 2000 gives 1900, so two cursors that are
// both replaced stay apart in such a window.
std::int32_t rightCursorTime(std::int32_t time, TimeWindow window) {
    return inside(time, window) ? time : window.to - (window.to - window.from) / 10;
}

}  // namespace diagrams
