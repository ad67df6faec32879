#pragma once
// The Y/t diagram's legend and data cursors without a window: where the legend sits, its column
// tables, the texts of its cells and of the cursors, and how a pixel column becomes a cursor time.
// Plain arithmetic on sizes, times and values; the diagram draws with these answers.

#include "diagrams/yt/yt_follow.h"

#include <QRect>
#include <QString>

#include <cstdint>

namespace diagrams {

// ---- where the legend sits

struct LegendGeometry {
    int windowWidth = 0;
    int windowHeight = 0;
    int clientHeight = 0;  // the client rectangle's height
    int innerBottom = 0;   // the bottom (exclusive) of the client rectangle inside the frame insets
    int rowHeight = 16;
    int lineCount = 0;
    bool twoCursors = false;
};

struct LegendPlace {
    QRect rect;            // the list's rectangle, in the window's own coordinates
    int rows = 1;          // rows it holds
    int legendHeight = 0;  // the strip kept free below the plot (the rows, plus the table head)
};

// The legend strip is a fifth of the client height; it holds as many whole rows as lines fit (at least
// one) and ends 6 pixels above the window's bottom.
LegendPlace calcLegendeRect(const LegendGeometry& g);

// ---- column tables

enum class LegendAlign { left, right };

// What a column shows.
enum class LegendCell {
    none,    // takes no room
    device,  // device and channel text
    sensor,
    value,  // value at the cursor (normal legend) or last received value while measuring
    unit,
    description,
    formula,
    valueLeft,  // two-cursor table: value at the earlier cursor
    valueRight,
    difference,  // left minus right
    minimum,
    maximum,
    range,  // maximum minus minimum
    mean,
};

struct LegendColumn {
    LegendCell cell = LegendCell::none;
    int width = 0;  // in average characters
    LegendAlign align = LegendAlign::left;
};

// Column of code 0..7 of the normal legend; the value column (code 3) only takes room when the data
// cursor is on in a Y/t diagram or one derived from it.
LegendColumn normalLegendColumn(std::uint8_t code, bool valueColumnShown);
inline constexpr int kTwoCursorColumns = 17;
// Column 0..16 of the two-cursor table.
LegendColumn twoCursorColumn(int position);
// The catalogue id and fallback key of the table head over a two-cursor column; id 0 for none.
// Position 13 (range) has no id of its own: its head is the maximum and minimum heads joined by "-".
struct HeadText {
    int id = 0;
    const char* key = "";
};
HeadText twoCursorHead(int position);

// The average character width: the width of "ERTLIGW" divided by 7.
inline int averageCharWidth(int widthOfErtligw) {
    return widthOfErtligw / 7;
}

// "(X) " for the line that gives an X/Y diagram its X values, else "(Y<axis>) ".
QString legendAxisText(bool xLine, int axis);

// ---- cell texts

// A value as the legend writes it: the markers as their words ("- - -", "OFF", "E2-Error", "Default",
// "-", "Konf.-Error"), any other value with the given decimals, the locale's separator and a blank.
QString legendValueText(double value, int decimals);
// A difference of two values; "- - -" when either is the no-value marker.
QString legendDifferenceText(double a, double b, int decimals);

enum class LimitColour { normal, below, above };
// A statistic against the line's limits (limits that are the no-value marker do not count).
LimitColour statisticLimitColour(double value, double lower, double upper);

// What one row of the two-cursor table shows, gathered once per row.
struct TwoCursorValues {
    double atLeft = 1.7e308;  // at the earlier cursor
    double atRight = 1.7e308;
    double minimum = 1.7e308;  // between the cursors
    double maximum = 1.7e308;
    double mean = 1.7e308;
    double lowerLimit = 1.7e308;
    double upperLimit = 1.7e308;
    int decimals = 2;
};
// The text of a value cell of the two-cursor table; minimum, maximum and mean take the limit colour.
QString twoCursorCellText(const TwoCursorValues& v, LegendCell cell, LimitColour& colour);

// ---- data cursors

// "<label> <time>": a duration text on a zero-based time axis, else a date-time text.
QString singleCursorText(const QString& label, std::int32_t time, bool zeroBased);
// "<label> <earlier> / <later>   /   dt: <|later - earlier| as duration>".
QString twoCursorText(const QString& label, std::int32_t a, std::int32_t b, bool zeroBased);

// The time of pixel column x, snapped to a whole second; x moves to that second's column. With no
// plot width or no pixels per second nothing can be computed: `kept` is the answer and x stays.
std::int32_t cursorTimeAt(int& x, int plotLeft, double pixelsPerSecond, std::int32_t windowStart,
                          std::int32_t kept);
// The column of a time.
int cursorColumn(std::int32_t time, int plotLeft, double pixelsPerSecond, std::int32_t windowStart);
// The single cursor's time after a paint: kept while inside the window, else the window's middle.
std::int32_t singleCursorTime(std::int32_t time, TimeWindow window);
// The two cursors' times: kept while inside the window, else a tenth of the window from its start
// (left) or its end (right).
std::int32_t leftCursorTime(std::int32_t time, TimeWindow window);
std::int32_t rightCursorTime(std::int32_t time, TimeWindow window);

}  // namespace diagrams
