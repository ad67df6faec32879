// Time and value axis arithmetic on fixed text metrics.
#include "diagrams/axis/time_axis_core.h"
#include "diagrams/axis/value_axis_core.h"
#include "diagrams/layout_units.h"
#include "foundation/time/date_mask.h"
#include "foundation/time/rlm.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <algorithm>
#include <set>

using namespace diagrams;
namespace ft = foundation::time;

namespace {

// Gives every text the same size whatever it says, so the expected pixel positions can be worked
// out by hand and don't depend on fonts.
struct FixedMetrics : AxisMetrics {
    int width;
    int height;
    FixedMetrics(int w, int h) : width(w), height(h) {}
    int textWidth(const QString&) const override { return width; }
    int textHeight(const QString&) const override { return height; }
};

// ConvertDateTimeToSecs takes month and day first, then two zeros, the hour and last the year. All
// of these are plain integers, so a swapped pair would still compile; this wrapper keeps the order
// in one place and lets the tests write dates year first.
std::int32_t secs(int year, int month, int day, int hour = 0) {
    return ft::rlm().ConvertDateTimeToSecs(month, day, 0, 0, hour, year);
}

// Sets only the two bounds. The other fields keep their defaults, among them the automatic choice
// of intervals, so a test that wants fixed intervals has to switch autoInterval off itself.
XAxisSet window(std::int32_t start, std::int32_t end) {
    XAxisSet s;
    s.start = start;
    s.end = end;
    return s;
}

// Counts ticks by their exact height in pixels, which is how the tests tell the levels apart: 9
// for main ticks, 5 for tenths and 3 for hundredths. The check on the kind keeps other lines of
// the same height out of the count.
int ticksOfLength(const AxisDrawing& d, int length) {
    return static_cast<int>(std::count_if(d.lines.begin(), d.lines.end(), [&](const AxisLine& l) {
        return l.kind == AxisLine::Kind::Tick && l.y2 - l.y1 == length;
    }));
}

}  // namespace

TEST(TimeAxis, AutomaticIntervalsAndOverhang) {
    // diaUnits() hands out a reference to units shared by the whole process. Assigning fresh ones
    // makes the pixel constants below hold whatever another test left behind.
    diaUnits() = DiaUnits{};
    struct Case {
        const char* name;
        std::int32_t start, end;
        int width;  // plot pixels
        bool printing;
        int mainIndex, auxIndex, plotRight;
    };
    // An index counts up the interval list from one second at 0: 7 is one minute, 8 two minutes,
    // 20 two weeks and 21 four weeks. With labels 60 px wide the last label takes 30 px off the
    // right side, so 500 becomes 470, and on paper 460.
    const std::vector<Case> cases = {
        // 60 s give 50 px, 120 s give 100 px >= trunc(1.4 * 60): 2 min and 1 min. The last label
        // sits on the right edge and pulls the plot in by half its width, on paper by 10 more.
        {"600 s on 500 px", 0, 600, 500, false, 8, 7, 470},
        {"600 s on 500 px, paper", 0, 600, 500, true, 8, 7, 460},
        // No interval is wide enough: four weeks, with two weeks between.
        {"10 years on 100 px", secs(2020, 1, 1), secs(2030, 1, 1), 100, false, 21, 20, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimeAxisCore axis;
        axis.SetXAxisSet(window(c.start, c.end));
        const FixedMetrics metrics(60, 13);
        // Built from two corners, the rectangle has right() equal to c.width itself; a QRect built
        // from a width would end one pixel earlier. The call also chooses the intervals and writes
        // them back into the axis's own settings, which is why they can be read from getXAxisSet()
        // afterwards.
        const QRect above =
            axis.ReturnCanvasRect(metrics, QRect(QPoint(0, 0), QPoint(c.width, 300)), c.printing);
        EXPECT_EQ(axis.getXAxisSet().mainIndex, c.mainIndex);
        EXPECT_EQ(axis.getXAxisSet().auxIndex, c.auxIndex);
        // Pixel geometry is compared for the two 600 s rows; the ten-year row is there for its
        // choice of intervals.
        if (c.end - c.start == 600) {
            EXPECT_EQ(axis.plotRight(), c.plotRight);
            EXPECT_EQ(above.right(), c.plotRight);
            // The axis strip takes 27 px from the bottom, 13 of them the text height from the
            // metrics, so the area above ends at 273.
            EXPECT_EQ(above.bottom(), 300 - (2 + 10 + 13 + 2));
            EXPECT_EQ(axis.labelSpacing(), 66);
        }
    }
}

TEST(TimeAxis, ZoomLadder) {
    struct Case {
        const char* name;
        XAxisSet from;
        std::int32_t t;
        bool zoomIn;
        std::int32_t start, end;
    };
    // 10 March 2024 is a Sunday. Weeks run from Monday to Monday, so this moment belongs to the
    // week that began on the 4th and not to one starting that day.
    const std::int32_t sunday = secs(2024, 3, 10, 15);
    // The old window tells which step of the ladder comes next, and the moment t tells where the
    // new window lies. The February row shows the difference: t is outside the 2023 window, yet
    // the result is the month around t. In the minute rows t is rounded down to a full minute, 125
    // to 120. For -1 that has to give -60; cutting towards zero would give 0 and a window that
    // doesn't hold t.
    const std::vector<Case> cases = {
        {"week zoom on a Sunday", window(secs(2024, 3, 1), secs(2024, 4, 1)), sunday, true, secs(2024, 3, 4),
         secs(2024, 3, 11)},
        {"month zoom in a leap February", window(secs(2023, 1, 1), secs(2024, 1, 1)), secs(2024, 2, 14, 9),
         true, secs(2024, 2, 1), secs(2024, 3, 1)},
        {"day out to week", window(sunday, sunday + 86400), sunday, false, secs(2024, 3, 4),
         secs(2024, 3, 11)},
        {"ten minutes in to one minute", window(0, 600), 125, true, 120, 180},
        {"negative times floor", window(-600, 0), -1, true, -60, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimeAxisCore axis;
        axis.SetXAxisSet(c.from);
        axis.GetNextZoomState(c.t, c.zoomIn);
        EXPECT_EQ(axis.GetAbzisse1(), c.start);
        EXPECT_EQ(axis.GetAbzisse2(), c.end);
    }
    // Checks the date helper itself: the expected bounds of the leap February row are only worth
    // something if they lie 29 days apart.
    EXPECT_EQ(secs(2024, 3, 1) - secs(2024, 2, 1), 29 * 86400);
}

TEST(TimeAxis, SubSecondTicks) {
    diaUnits() = DiaUnits{};
    TimeAxisCore axis;
    XAxisSet s = window(0, 10);
    s.tenths = true;
    s.hundredths = true;
    axis.SetXAxisSet(s);
    const FixedMetrics metrics(20, 13);
    // This has to come before DrawDirect, which gets no rectangle of its own and draws into the
    // plot laid out here.
    axis.ReturnCanvasRect(metrics, QRect(QPoint(0, 0), QPoint(400, 100)), false);
    const AxisDrawing d = axis.DrawDirect(metrics, 0);
    // 40 px per second: tenths 4 px apart; hundredths would be 0.4 px apart and are left out.
    std::vector<int> tenths;
    // Tenth ticks are picked out by their height of 5 px and kept in drawing order, so the
    // difference of the first two is the spacing.
    for (const AxisLine& l : d.lines) {
        if (l.y2 - l.y1 == 5) {
            tenths.push_back(l.x1);
        }
    }
    // An ASSERT, because the next line reads the first two elements. Ten seconds hold about a
    // hundred tenths, so 50 leaves a wide margin.
    ASSERT_GT(tenths.size(), 50u);
    EXPECT_EQ(tenths[1] - tenths[0], 4);
    EXPECT_EQ(ticksOfLength(d, 3), 0);
}

// Stored settings never make the tick walks run away: a window at the end of the time scale with a
// one-second interval, and 136 years with one-second ticks, draw at most about one tick per pixel.
TEST(TimeAxis, TickWalksStayBounded) {
    diaUnits() = DiaUnits{};
    // Both windows strain 32-bit arithmetic. In the first, one step past the end overflows, so a
    // 32-bit counter compared with the end would not stop. In the second, the length of the
    // window, 4294967295 s, doesn't fit a signed 32-bit number.
    for (const auto& [start, end] : std::vector<std::pair<std::int32_t, std::int32_t>>{
             {2147483000, 2147483647}, {INT32_MIN, INT32_MAX}}) {
        TimeAxisCore axis;
        XAxisSet s = window(start, end);
        // With the automatic choice left on, the layout would replace the one-second index by a
        // wide interval and the walk under test would not happen.
        s.autoInterval = false;
        s.mainIndex = 0;
        s.auxIndex = 0;
        axis.SetXAxisSet(s);
        axis.grid = true;
        // Labels without width take nothing off the right side, so the plot keeps its full 100 px.
        const FixedMetrics metrics(0, 13);
        axis.ReturnCanvasRect(metrics, QRect(QPoint(0, 0), QPoint(100, 100)), false);
        const AxisDrawing d = axis.DrawDirect(metrics, 0);
        // Columns 0 to 100 make 101 places for a tick, and the limit leaves one to spare. The
        // first window has more than six seconds to a pixel, so most of its one-second ticks have
        // to be merged or skipped.
        EXPECT_LE(ticksOfLength(d, 9), 102) << start;
        // The lower limit keeps the test from passing when the ticks are simply left out.
        EXPECT_GE(ticksOfLength(d, 9), 30) << start;
    }
    // A plot squeezed to no width puts every tick on one column: one of each.
    TimeAxisCore narrow;
    XAxisSet s = window(INT32_MIN, INT32_MAX);
    s.autoInterval = false;
    s.mainIndex = 0;
    narrow.SetXAxisSet(s);
    const FixedMetrics metrics(0, 13);
    narrow.ReturnCanvasRect(metrics, QRect(QPoint(0, 0), QPoint(0, 100)), false);
    EXPECT_EQ(ticksOfLength(narrow.DrawDirect(metrics, 0), 9), 1);
}

TEST(DateMask, PatternLetters) {
    // The fields are year, month, day, hour, minute and second. All differ, so a mix-up shows, and
    // those after the year are below ten, so a single letter and a doubled one give different
    // text.
    const ft::MaskFields f{2024, 2, 9, 7, 5, 3};
    // The letter m depends on what stands before it: after an hour it means minutes ("h:m" gives
    // 7:5), elsewhere the month ("mm/dd" gives 02/09). n is the minute in every row. Three y print
    // the year in four digits just as four do, quoted text is copied without its quotes, and the
    // case of the letters makes no difference.
    const std::vector<std::pair<QString, QString>> cases = {
        {"dd.mm.yyy hh:nn:ss", "09.02.2024 07:05:03"},
        {"d.m.yy h:n:s", "9.2.24 7:5:3"},
        {"h:m", "7:5"},
        {"hh:mm", "07:05"},
        {"mm/dd", "02/09"},
        {"yy", "24"},
        {"yyyy", "2024"},
        {"'at' hh", "at 07"},
        {"HH:NN", "07:05"},
    };
    for (const auto& [mask, expected] : cases) {
        EXPECT_EQ(ft::formatDateMask(mask, f), expected) << mask.toStdString();
    }
    // A relative window formats seconds from the start as times: its first hour reads 00:00:00.
    EXPECT_EQ(ft::formatDateMask(QStringLiteral("hh:nn:ss"), 0), QStringLiteral("00:00:00"));
    EXPECT_EQ(ft::formatDateMask(QStringLiteral("hh:nn:ss"), 3600), QStringLiteral("01:00:00"));
}

TEST(ValueAxis, AutomaticDivision) {
    diaUnits() = DiaUnits{};
    // An empty label list means that the labels are not compared, not that none are expected.
    struct Case {
        double lower, upper;
        double main, aux;
        std::vector<QString> labels;
    };
    // 300 px between the rows of the bounds (top inset 13 / 2 + 2 = 8).
    const std::vector<Case> cases = {
        {0, 100, 5, 2.5, {}},
        {0, 0.5, 1, 0.5, {"0.0"}},
    };
    // Labels are written with the decimal sign of the default locale, so it is fixed before texts
    // such as "0.0" are compared.
    QLocale::setDefault(QLocale::c());
    for (const Case& c : cases) {
        ValueAxisCore axis;
        YAxisSet s;
        s.lower = c.lower;
        s.upper = c.upper;
        axis.setYAxisSet(s);
        const FixedMetrics metrics(20, 13);
        const AxisDrawing d =
            axis.DrawDirect(metrics, QRect(QPoint(0, 0), QPoint(200, 308)), 13, 50, 200, false);
        EXPECT_EQ(axis.axisBottom() - axis.axisTop(), 300);
        // DrawDirect picks the division and stores it in the axis's settings. From 0 to 100 on 300
        // px, a main step of 5 is 15 px, enough for a 13 px label, and the auxiliary step is half
        // of it. From 0 to 0.5 the main step of 1 is wider than the range, so 0 is the only value
        // to label.
        EXPECT_EQ(axis.getYAxisSet().main, c.main);
        EXPECT_EQ(axis.getYAxisSet().aux, c.aux);
        if (!c.labels.empty()) {
            std::vector<QString> texts;
            for (const AxisLabel& l : d.labels)
                texts.push_back(l.text);
            EXPECT_EQ(texts, c.labels);
        }
    }
}

TEST(ValueAxis, FixedDivisionAndStoredSettings) {
    diaUnits() = DiaUnits{};
    QLocale::setDefault(QLocale::c());
    ValueAxisCore axis;
    YAxisSet s;
    // Keeps the stored steps of 30 and 10; the automatic division would replace them.
    s.autoDivision = false;
    s.main = 30;
    s.aux = 10;
    axis.setYAxisSet(s);
    const FixedMetrics metrics(20, 13);
    const AxisDrawing d = axis.DrawDirect(metrics, QRect(QPoint(0, 0), QPoint(200, 308)), 13, 50, 200, false);
    // A set ignores drawing order and repeats. It sorts by text, which is why "100.0" stands
    // before "30.0". The upper bound 100 is labelled although it is no multiple of 30.
    std::set<QString> texts;
    for (const AxisLabel& l : d.labels)
        texts.insert(l.text);
    EXPECT_EQ(texts, (std::set<QString>{"0.0", "100.0", "30.0", "60.0", "90.0"}));

    // Equal bounds are widened downwards by one main interval; a no-value bound is refused.
    YAxisSet equal;
    // With both bounds at 50 and a main step of 20, the lower one becomes 50 - 20 = 30.
    equal.lower = equal.upper = 50;
    equal.main = 20;
    axis.setYAxisSet(equal);
    EXPECT_EQ(axis.getOrdinata1(), 30);
    EXPECT_EQ(axis.getOrdinata2(), 50);
    YAxisSet bad;
    // Still a finite double, but so large that the axis takes it for a missing value. The lower
    // bound of this set is the default 0, so reading 30 afterwards shows that the whole set was
    // turned down and the earlier one kept.
    bad.upper = 1.7e308;
    axis.setYAxisSet(bad);
    EXPECT_EQ(axis.getOrdinata1(), 30);
}

TEST(ValueAxis, LabelFormats) {
    QLocale::setDefault(QLocale::c());
    // Formats 0 to 4 give the number of decimals, 5 is scientific with two decimals and an
    // exponent of three digits, and the unknown 9 falls back to one decimal, so 2.24 becomes
    // "2.2".
    const std::vector<std::tuple<double, int, QString>> cases = {
        {1234.5, 5, "1.23E+003"},  {-0.000123, 5, "-1.23E-004"}, {0, 5, "0.00E+000"}, {1234.5678, 0, "1235"},
        {1234.5678, 2, "1234.57"}, {1234.5678, 4, "1234.5678"},  {2.24, 9, "2.2"},    {-3, 1, "-3.0"},
    };
    for (const auto& [value, format, expected] : cases) {
        EXPECT_EQ(formatAxisValue(value, format), expected) << value << " format " << format;
    }
    // Only the decimal sign follows the locale; the exponent part stays as it is.
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(formatAxisValue(1.5, 1), QStringLiteral("1,5"));
    EXPECT_EQ(formatAxisValue(1234.5, 5), QStringLiteral("1,23E+003"));
    // The default locale belongs to the whole process, so it is put back for the tests that
    // follow.
    QLocale::setDefault(QLocale::c());
}

// Negative values are red; the axis line takes the colour of the upper bound.
TEST(ValueAxis, ColourRule) {
    diaUnits() = DiaUnits{};
    QLocale::setDefault(QLocale::c());
    // The first range crosses zero and has a positive upper bound, so its axis line is black
    // although some labels are red. In the second both bounds are negative and the line is red
    // too.
    for (const auto& [lower, upper, axisColour] : std::vector<std::tuple<double, double, std::uint32_t>>{
             {-10, 10, kAxisBlack}, {-20, -10, kAxisRed}}) {
        ValueAxisCore axis;
        YAxisSet s;
        s.lower = lower;
        s.upper = upper;
        axis.setYAxisSet(s);
        const FixedMetrics metrics(20, 13);
        const AxisDrawing d =
            axis.DrawDirect(metrics, QRect(QPoint(0, 0), QPoint(200, 308)), 13, 50, 200, false);
        // front() on an empty vector is undefined, so the test has to stop here. The axis line is
        // expected to be the first one drawn.
        ASSERT_FALSE(d.lines.empty());
        EXPECT_EQ(d.lines.front().colour, axisColour);
        for (const AxisLabel& l : d.labels) {
            EXPECT_EQ(l.colour, l.text.startsWith('-') ? kAxisRed : kAxisBlack) << l.text.toStdString();
        }
    }
    ValueAxisCore greyAxis;
    // With the grid off, values that are not negative turn grey, while the red of negative ones
    // stays.
    greyAxis.grid = false;
    EXPECT_EQ(greyAxis.colourFor(5), kAxisGrey);
    EXPECT_EQ(greyAxis.colourFor(-5), kAxisRed);
}

TEST(ValueAxis, StoredIntervalsCannotRunAway) {
    diaUnits() = DiaUnits{};
    // Zero never advances a walk, -5 leads it away from the upper bound, and 1e-9 would need 100
    // billion steps from 0 to 100.
    for (double interval : {0.0, -5.0, 1e-9}) {
        ValueAxisCore axis;
        YAxisSet s;
        s.autoDivision = false;
        s.main = interval;
        s.aux = interval;
        axis.setYAxisSet(s);
        const FixedMetrics metrics(20, 13);
        const AxisDrawing d =
            axis.DrawDirect(metrics, QRect(QPoint(0, 0), QPoint(200, 308)), 13, 50, 200, false);
        // The two bounds, plus at most one labelled value per pixel row for a positive interval.
        EXPECT_LE(d.labels.size(), interval > 0 ? 303u : 2u) << interval;
        // Even with an unusable interval, both bounds keep their labels.
        EXPECT_GE(d.labels.size(), 2u);
    }
}
