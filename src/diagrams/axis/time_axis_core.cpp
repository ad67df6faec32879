/*
 * Keeps a time window as a base plus relative seconds and turns it into pixel columns, ticks,
 * labels and zoom steps. Requests for another window end in SetXAxisSet, which normalises it.
 * ReturnCanvasRect then lays out the band and sets the plot edges, setBx may move the left edge,
 * and DrawDirect recomputes scale and intervals before it builds the drawing. That order matters,
 * because DrawDirect relies on the edges, the axis top and the label spacing left by
 * ReturnCanvasRect.
 */
#include "diagrams/axis/time_axis_core.h"

#include "diagrams/layout_units.h"
#include "foundation/time/date_mask.h"
#include "foundation/time/rlm.h"
#include "foundation/time/time_scale.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ft = foundation::time;

namespace diagrams {

namespace {

constexpr std::array<std::int32_t, 22> kIntervals = {1,     2,     5,     10,     15,      20,     30,   60,
                                                     120,   300,   600,   900,    1200,    1800,   3600, 7200,
                                                     21600, 43200, 86400, 604800, 1209600, 2419200};
// Entries are indexes into kIntervals, not seconds: main 7 (1 min) pairs with 6 (30 s). Index 0
// pairs with itself, as the table has nothing shorter.
constexpr std::array<int, 22> kAuxOf = {0, 0,  0,  2,  2,  3,  4,  6,  7,  7,  9,
                                        9, 10, 11, 13, 14, 14, 16, 17, 18, 19, 20};
// Seconds per zoom level; years and months vary in length, so their slots hold 0 and
// zoomLevelWindow asks the calendar instead.
constexpr std::array<std::int64_t, 11> kTimeStepLadder = {0,    0,   604800, 86400, 43200, 21600,
                                                          3600, 600, 60,     10,    1};

// Rounds down below zero too, where plain division rounds towards zero: -1 / 86400 gives day -1,
// not 0. Times before 2060 are negative.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) {
        --q;
    }
    return q;
}

int round(double v) {
    return static_cast<int>(std::clamp(std::nearbyint(v), -1e9, 1e9));
}

// Rounds towards zero, so a negative time moves later: -70 with 60 gives -60. Code that needs the
// position before it subtracts one more interval.
std::int64_t truncMultiple(std::int64_t a, std::int64_t m) {
    return a / m * m;
}

std::int32_t yearStart(int year) {
    return ft::rlm().ConvertDateTimeToSecs(1, 1, 0, 0, 0, year);
}

}  // namespace

std::int32_t timeInterval(int index) {
    return index >= 0 && index < 22 ? kIntervals[static_cast<std::size_t>(index)] : 2419200;
}

int auxiliaryIndexFor(int mainIndex) {
    return mainIndex >= 0 && mainIndex < 22 ? kAuxOf[static_cast<std::size_t>(mainIndex)] : 20;
}

void zoomLevelWindow(int level, std::int32_t t, std::int64_t& start, std::int64_t& end) {
    const ft::TTimeRec r = ft::rlm().ReturnNumberRec(t);
    if (level == 0) {
        start = yearStart(r.year);
        end = yearStart(r.year + 1);
        return;
    }
    if (level == 1) {
        start = ft::rlm().ConvertDateTimeToSecs(r.month, 1, 0, 0, 0, r.year);
        end = r.month == 12 ? yearStart(r.year + 1)
                            : ft::rlm().ConvertDateTimeToSecs(r.month + 1, 1, 0, 0, 0, r.year);
        return;
    }
    if (level == 2) {
        // Day 0 of the scale (1 January 2060) is a Thursday; weeks begin on Monday.
        const std::int64_t day = floorDiv(t, ft::kSecondsPerDay);
        // Counts from Monday = 0: day 0 gives 3, Thursday. The second modulo lifts negative
        // remainders, so day -4 gives 6, Sunday.
        const std::int64_t weekday = ((day + 3) % 7 + 7) % 7;
        start = (day - weekday) * ft::kSecondsPerDay;
        end = start + 604800;
        return;
    }
    const std::int64_t length = kTimeStepLadder[static_cast<std::size_t>(std::clamp(level, 3, 10))];
    start = floorDiv(t, length) * length;
    end = start + length;
}

std::int64_t zoomLevelLength(int level, std::int32_t t) {
    std::int64_t start = 0;
    std::int64_t end = 0;
    zoomLevelWindow(level, t, start, end);
    return end - start;
}

// Start and end may come reversed: 1000 and 400 give base 400 and a relative window of 0 to 600.
void TimeAxisCore::SetXAxisSet(const XAxisSet& s) {
    settings_ = s;
    std::int64_t start = s.start;
    std::int64_t end = s.end;
    if (start > end) {
        std::swap(start, end);
    }
    base_ = start;
    settings_.start = 0;
    // At least one second is kept so that the scale has a nonzero divisor; the difference is taken
    // in 64 bits because two 32-bit times can lie further apart than 32 bits hold.
    settings_.end = static_cast<std::int32_t>(std::clamp<std::int64_t>(end - start, 1, INT32_MAX));
    settings_.valueAxis = false;
    changed_ = true;
}

XAxisSet TimeAxisCore::getXAxisSet() const {
    XAxisSet s = settings_;
    s.start = GetAbzisse1();
    s.end = GetAbzisse2();
    s.valueAxis = false;
    return s;
}

void TimeAxisCore::SetNewAbzisse(std::int32_t end, std::int32_t start) {
    if (end == ft::kInvalidTime || start == ft::kInvalidTime) {
        return;
    }
    XAxisSet s = getXAxisSet();
    s.start = start;
    s.end = end;
    SetXAxisSet(s);
}

void TimeAxisCore::AP_SetXAxisSet(const XAxisSet& settings) {
    XAxisSet s = settings;
    s.start = GetAbzisse1();
    s.end = GetAbzisse2();
    SetXAxisSet(s);
}

void TimeAxisCore::SetAxisSetParam(const XAxisSet& settings) {
    AP_SetXAxisSet(settings);
}

QString TimeAxisCore::GetFormSt(std::int64_t relative) const {
    const std::int64_t t = std::clamp<std::int64_t>(base_ + relative, INT32_MIN, INT32_MAX);
    return ft::formatDateMask(settings_.format, static_cast<std::int32_t>(t));
}

// Valid only for the scale and left edge last set; order() has to run again after either edge
// moves.
int TimeAxisCore::columnOf(std::int64_t absolute) const {
    return round(static_cast<double>(absolute - base_) * relation_) + plotLeft_;
}

void TimeAxisCore::order() {
    if (settings_.start > settings_.end) {
        std::swap(settings_.start, settings_.end);
    } else if (settings_.start == settings_.end) {
        settings_.start = settings_.end - 1;
    }
    relation_ =
        static_cast<double>(plotRight_ - plotLeft_) / (static_cast<double>(settings_.end) - settings_.start);
}

void TimeAxisCore::chooseIntervals(const AxisMetrics& metrics) {
    if (!settings_.autoInterval) {
        return;
    }
    // Picks the shortest interval at least 1.4 label widths wide. At 1 pixel per second and a 50
    // pixel label the threshold is 70, so 60 s fails and 120 s wins, with 60 s as auxiliary. The
    // choice overwrites the stored indexes, so getXAxisSet returns it.
    const int w = metrics.textWidth(GetFormSt(settings_.start));
    const int threshold = static_cast<int>(1.4 * w);
    int index = 21;
    for (int i = 0; i < 22; ++i) {
        if (round(kIntervals[static_cast<std::size_t>(i)] * relation_) >= threshold) {
            index = i;
            break;
        }
    }
    settings_.mainIndex = static_cast<std::int16_t>(index);
    settings_.auxIndex = static_cast<std::int16_t>(auxiliaryIndexFor(index));
}

QRect TimeAxisCore::ReturnCanvasRect(const AxisMetrics& metrics, const QRect& r, bool printing) {
    printing_ = printing;
    const DiaUnits u = diaUnits();
    const int h = metrics.textHeight(GetFormSt(settings_.start));
    axisRect_ = r;
    axisRect_.setTop(r.bottom() - (u.u6 + u.u15 + h + u.u6));
    plotLeft_ = r.left();
    plotRight_ = r.right();
    axisTop_ = axisRect_.top();
    axisBottom_ = r.bottom();
    order();
    chooseIntervals(metrics);
    const std::int64_t main = timeInterval(settings_.mainIndex);
    // The last label may reach past the right edge: the plot gives way.
    const std::int64_t endAbs = base_ + settings_.end;
    // Last main position not after the end; -70 with 60 s must give -120, hence the extra step
    // below zero.
    std::int64_t p = truncMultiple(endAbs, main);
    if (endAbs < 0 && endAbs % main != 0) {
        p -= main;
    }
    int w = metrics.textWidth(GetFormSt(p - base_));
    labelSpacing_ = round(1.1 * w);
    int x = round(static_cast<double>(p - base_) * relation_) + axisRect_.left();
    if (plotLeft_ <= x && x <= plotRight_ && x + w / 2 > plotRight_) {
        // Gives up just the part that sticks out: x 490, width 40 and edge 500 move the edge to
        // 490, or to 480 when printing.
        plotRight_ -= x + w / 2 - plotRight_ + (printing ? 10 : 0);
    }
    // The first label may reach past the left edge.
    overhang_ = 0;
    const std::int64_t startAbs = base_ + settings_.start;
    const std::int64_t g = truncMultiple(startAbs, main);
    if (startAbs < g) {
        w = metrics.textWidth(GetFormSt(g - base_));
        x = round(static_cast<double>(g - base_) * relation_) + axisRect_.left();
        if (plotLeft_ <= x && x <= plotRight_ && x - w / 2 < axisRect_.left()) {
            // Held as a negative count: x 10, width 40 and left 0 give -10.
            overhang_ = x - w / 2 - axisRect_.left();
        }
    }
    QRect out = r;
    out.setBottom(axisTop_);
    out.setRight(plotRight_);
    return out;
}

void TimeAxisCore::setBx(int newLeft) {
    // Must precede the new plotLeft_, as it needs the old one. With overhang -10 and the left edge
    // going from 0 to 4, -6 remains and the plot starts at 10.
    overhang_ = std::min(0, overhang_ + newLeft - plotLeft_);
    plotLeft_ = newLeft + getUeberhang();
}

AxisDrawing TimeAxisCore::DrawDirect(const AxisMetrics& metrics, int plotTop) {
    AxisDrawing d;
    const DiaUnits u = diaUnits();
    order();
    chooseIntervals(metrics);
    const std::int64_t startAbs = base_ + settings_.start;
    const std::int64_t endAbs = base_ + settings_.end;
    auto gridAt = [&](int x) {
        if (grid && x != plotLeft_ && x != plotRight_) {
            d.lines.push_back({AxisLine::Kind::Grid, x, axisTop_ - 1, x, plotTop - 1, kAxisBlack});
        }
    };
    auto tick = [&](int x, int length) {
        d.lines.push_back({AxisLine::Kind::Tick, x, axisTop_, x, axisTop_ + length, kAxisBlack});
    };
    // Positions of one interval from the aligned start on, about one per pixel at most.
    auto walk = [&](std::int64_t interval, auto&& visit) {
        std::int64_t p = truncMultiple(startAbs, interval) - (startAbs < 0 ? interval : 0);
        const double perStep = static_cast<double>(interval) * relation_;
        if (!(perStep > 0)) {
            // A plot without width: every position falls on one column.
            visit(std::max(p, startAbs));
            return;
        }
        // Skips positions that share a pixel: 0.25 pixels per interval gives a stride of 4. The
        // 1e12 cap keeps interval * stride within 64 bits.
        const std::int64_t stride =
            perStep >= 1 ? 1 : static_cast<std::int64_t>(std::min(1e12, std::floor(1 / perStep)));
        for (; p <= endAbs; p += interval * stride) {
            if (p >= startAbs) {
                visit(p);
            }
        }
    };
    const std::int64_t main = timeInterval(settings_.mainIndex);
    const std::int64_t aux = timeInterval(settings_.auxIndex);
    bool first = true;
    bool firstLabel = true;
    int prevMain = 0;
    int prevLabel = 0;
    walk(main, [&](std::int64_t p) {
        const int x = columnOf(p);
        // Needs a distance of two pixels because a main grid line can be two columns wide; the
        // first position is exempt since prevMain holds no real column yet.
        if (first || x > prevMain + 1) {
            gridAt(x);
            if (settings_.gridAux) {
                gridAt(x - 1);
            }
            tick(x, u.u15 - 1);
            prevMain = x;
            first = false;
        }
        // Labels thin out separately from ticks: with a spacing of 55 and main ticks 40 pixels
        // apart, every second one is labelled.
        if (firstLabel || x > prevLabel + labelSpacing_) {
            tick(x, u.u12);
            d.lines.push_back({AxisLine::Kind::Tick, x - 1, axisTop_, x - 1, axisTop_ + u.u12, kAxisBlack});
            d.labels.push_back(
                {AxisLabel::Anchor::TopCentre, x, axisTop_ + u.u12, GetFormSt(p - base_), kAxisBlack});
            prevLabel = x;
            firstLabel = false;
        }
    });
    // Tenths and hundredths of a second, from the first main position on.
    const double hundredth = relation_ / 100;
    const std::int64_t p0 = truncMultiple(startAbs, main) - (startAbs < 0 ? main : 0);
    const int x0 = columnOf(p0);
    auto subSecond = [&](double step, int length) {
        // Jumps to just before the left edge: edge 100, x0 40 and step 5 start at k = 11, column
        // 95, which the test below drops. Multiplying k by step avoids adding up rounding errors.
        std::int64_t k =
            std::max<std::int64_t>(0, static_cast<std::int64_t>(std::floor((plotLeft_ - x0) / step)) - 1);
        for (int x = x0; (x = round(k * step) + x0) < plotRight_; ++k) {
            if (x >= plotLeft_) {
                tick(x, length);
            }
        }
    };
    // Tenths appear from 30 pixels per second on, hundredths from 300, which keeps their ticks
    // about three pixels apart or more.
    if (10 * hundredth >= 3 && settings_.tenths) {
        subSecond(10 * hundredth, 5);
    }
    if (hundredth >= 3 && settings_.hundredths) {
        subSecond(hundredth, 3);
    }
    bool firstAux = true;
    int prevAux = 0;
    walk(aux, [&](std::int64_t p) {
        const int x = columnOf(p);
        if (firstAux || x > prevAux + 1) {
            if (settings_.gridAux) {
                gridAt(x);
            }
            tick(x, u.u24);
            prevAux = x;
            firstAux = false;
        }
    });
    changed_ = false;
    return d;
}

void TimeAxisCore::GetNextZoomState(std::int32_t t, bool zoomIn) {
    const std::int64_t f = std::llabs(static_cast<std::int64_t>(settings_.end) - settings_.start);
    int level = zoomIn ? 10 : 0;
    // Both searches stop at the nearest rung: from 600 s, zooming in finds the 60 s level and
    // zooming out the 3600 s level.
    if (zoomIn) {
        for (int l = 0; l <= 10; ++l) {
            if (zoomLevelLength(l, t) < f) {
                level = l;
                break;
            }
        }
    } else {
        for (int l = 10; l >= 0; --l) {
            if (zoomLevelLength(l, t) > f) {
                level = l;
                break;
            }
        }
    }
    // At the bottom rung no shorter level exists, so a one-second window stays put rather than
    // jumping to t.
    if (zoomLevelLength(level, t) == f) {
        return;
    }
    std::int64_t start = 0;
    std::int64_t end = 0;
    zoomLevelWindow(level, t, start, end);
    SetNewAbzisse(static_cast<std::int32_t>(std::clamp<std::int64_t>(end, INT32_MIN, INT32_MAX)),
                  static_cast<std::int32_t>(std::clamp<std::int64_t>(start, INT32_MIN, INT32_MAX)));
}

}  // namespace diagrams
