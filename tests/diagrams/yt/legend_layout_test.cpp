// The legend's place, its column tables and cell texts, and the data cursors' time arithmetic.
#include "diagrams/yt/legend_layout.h"
#include "foundation/time/rlm.h"

#include <gtest/gtest.h>

#include <QLocale>

using namespace diagrams;

// The row count comes from the client height and the lower edge from the window height. The two
// differ here, 500 and 520, so mixing them up would show.
TEST(LegendPlace, TwentyLinesInFiveHundredPixelsGiveSixRowsAtTheBottom) {
    struct Case {
        int lines;
        bool twoCursors;
        int rows;
        int legendHeight;
    };
    const Case cases[] = {
        {20, false, 6, 96},  // 500 / 5 = 100 pixels: 98 inside, 6 rows of 16
        {20, true, 6, 112},  // the table head takes one row more
        {3, false, 3, 48},   // fewer lines than room: a row per line
        {0, false, 1, 16},   // at least one row
    };
    for (const Case& c : cases) {
        LegendGeometry g;
        g.windowWidth = 1000;
        g.windowHeight = 520;
        g.clientHeight = 500;
        g.innerBottom = 505;
        g.lineCount = c.lines;
        g.twoCursors = c.twoCursors;
        const LegendPlace p = calcLegendeRect(g);
        EXPECT_EQ(p.rows, c.rows) << c.lines;
        EXPECT_EQ(p.legendHeight, c.legendHeight) << c.lines;
        // The rectangle covers the line rows alone: with two cursors it stays 6 * 16 = 96 high,
        // while legendHeight adds the table head and gives 112.
        EXPECT_EQ(p.rect.height(), c.rows * 16) << c.lines;
        // For six rows the top is therefore 520 - 6 - 96 = 418.
        EXPECT_EQ(p.rect.top() + p.rect.height(), 520 - 6) << "ends 6 pixels above the window's bottom";
        EXPECT_EQ(p.rect.left(), 6);
        EXPECT_EQ(p.rect.width(), 1000 - 12);
    }
}

TEST(LegendColumns, CodesWidthsAlignmentAndTheValueColumn) {
    struct Case {
        std::uint8_t code;
        bool valueShown;
        LegendCell cell;
        int width;
        LegendAlign align;
    };
    // Code 3 appears twice because the value column alone depends on valueShown here: hidden, it
    // becomes an empty column of width 0, as codes 1 and 7 always are.
    const Case cases[] = {
        {0, true, LegendCell::device, 18, LegendAlign::left},
        {1, true, LegendCell::none, 0, LegendAlign::left},
        {2, true, LegendCell::sensor, 20, LegendAlign::left},
        {3, true, LegendCell::value, 7, LegendAlign::right},
        {3, false, LegendCell::none, 0, LegendAlign::left},
        {4, true, LegendCell::unit, 7, LegendAlign::left},
        {5, true, LegendCell::description, 50, LegendAlign::left},
        {6, true, LegendCell::formula, 50, LegendAlign::left},
        {7, true, LegendCell::none, 0, LegendAlign::left},
    };
    for (const Case& c : cases) {
        const LegendColumn col = normalLegendColumn(c.code, c.valueShown);
        EXPECT_EQ(col.cell, c.cell) << int(c.code);
        EXPECT_EQ(col.width, c.width) << int(c.code);
        EXPECT_EQ(col.align, c.align) << int(c.code);
    }
    // The two-cursor table: values right-aligned in 7, each followed by a unit of 5.
    const LegendCell values[] = {LegendCell::valueLeft, LegendCell::valueRight, LegendCell::difference,
                                 LegendCell::minimum,   LegendCell::maximum,    LegendCell::range,
                                 LegendCell::mean};
    int total = 0;
    for (int pos = 0; pos < kTwoCursorColumns; ++pos)
        total += twoCursorColumn(pos).width;
    // The seven pairs take 7 + 5 = 12 each; the columns in front of them share the remaining 38.
    EXPECT_EQ(total, 18 + 20 + 7 * 12);
    // Pair i has its value at 3 + 2 * i and its unit one further, so the first is at 3 and 4 and
    // the mean, i = 6, at 15 and 16.
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(twoCursorColumn(3 + 2 * i).cell, values[i]);
        EXPECT_EQ(twoCursorColumn(3 + 2 * i).align, LegendAlign::right);
        EXPECT_EQ(twoCursorColumn(4 + 2 * i).cell, LegendCell::unit);
    }
    // Position 13 is the range and 15 the mean.
    EXPECT_EQ(twoCursorHead(13).id, 0);
    EXPECT_EQ(twoCursorHead(15).id, 1260);
    EXPECT_EQ(legendAxisText(false, 3), "(Y3) ");
    // The X axis is named without a number, whatever number is passed.
    EXPECT_EQ(legendAxisText(true, 1), "(X) ");
    EXPECT_EQ(averageCharWidth(69), 9);
}

TEST(LegendTexts, MarkersAndNumbersUnderGermanAndCLocales) {
    // A default-constructed QLocale takes the current default, which is shared by the whole
    // process. It is put back at the end so that later tests do not inherit the C locale. The
    // checks are EXPECT, which carry on after a failure, so the restoring line is still reached.
    const QLocale saved;
    struct Case {
        double value;
        int decimals;
        const char* german;
        const char* c;
    };
    // Very large values stand for states and turn into fixed words, the same in both locales. Real
    // numbers are rounded to the given decimals, use the locale's separator and end in a blank:
    // 21.456 with one decimal is "21,5 " in German.
    const Case cases[] = {
        {1.7e308, 2, "- - -", "- - -"},
        {1.7e303, 2, "OFF", "OFF"},
        {1.7e304, 2, "E2-Error", "E2-Error"},
        {1.7e305, 2, "Default", "Default"},
        {1.7e302, 2, "-", "-"},
        {1.7e301, 2, "-", "-"},
        {1.7e306, 2, "Konf.-Error", "Konf.-Error"},
        {21.456, 1, "21,5 ", "21.5 "},
        {-3.0, 2, "-3,00 ", "-3.00 "},
    };
    for (const Case& c : cases) {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        EXPECT_EQ(legendValueText(c.value, c.decimals), QString::fromUtf8(c.german)) << c.value;
        QLocale::setDefault(QLocale::c());
        EXPECT_EQ(legendValueText(c.value, c.decimals), QString::fromUtf8(c.c)) << c.value;
    }
    // One missing side is enough to make the difference missing; otherwise the second value is
    // taken from the first, 5.0 - 2.0 = 3.0. The C locale left by the loop supplies the decimal
    // point.
    EXPECT_EQ(legendDifferenceText(5.0, 1.7e308, 1), "- - -");
    EXPECT_EQ(legendDifferenceText(1.7e308, 5.0, 1), "- - -");
    EXPECT_EQ(legendDifferenceText(5.0, 2.0, 1), "3.0 ");
    QLocale::setDefault(saved);
}

TEST(LegendTexts, StatisticsTakeTheLimitColours) {
    EXPECT_EQ(statisticLimitColour(3.0, 5.0, 18.0), LimitColour::below);
    EXPECT_EQ(statisticLimitColour(20.0, 5.0, 18.0), LimitColour::above);
    EXPECT_EQ(statisticLimitColour(10.0, 5.0, 18.0), LimitColour::normal);
    // Missing limits are not compared. Taken as a number, a lower limit of 1.7e308 would put every
    // normal value below it.
    EXPECT_EQ(statisticLimitColour(3.0, 1.7e308, 1.7e308), LimitColour::normal);
    // In the same way a missing value is not above the upper limit, although 1.7e308 is greater
    // than 18.
    EXPECT_EQ(statisticLimitColour(1.7e308, 5.0, 18.0), LimitColour::normal);

    // A table row: minimum 3.0 under 5.0 blue, mean 20.0 over 18.0 red, the range of a missing maximum
    // and the difference of a missing value "- - -".
    TwoCursorValues v;
    // The value at the right cursor and the maximum are not set, and they count as missing from
    // the start.
    v.atLeft = 12.0;
    v.minimum = 3.0;
    v.mean = 20.0;
    v.lowerLimit = 5.0;
    v.upperLimit = 18.0;
    v.decimals = 1;
    struct Case {
        LegendCell cell;
        const char* text;
        LimitColour colour;
    };
    const Case cases[] = {
        {LegendCell::valueLeft, "12.0 ", LimitColour::normal},
        {LegendCell::valueRight, "- - -", LimitColour::normal},
        {LegendCell::difference, "- - -", LimitColour::normal},
        {LegendCell::minimum, "3.0 ", LimitColour::below},
        {LegendCell::maximum, "- - -", LimitColour::normal},
        {LegendCell::range, "- - -", LimitColour::normal},
        {LegendCell::mean, "20.0 ", LimitColour::above},
    };
    const QLocale saved;
    QLocale::setDefault(QLocale::c());
    for (const Case& c : cases) {
        // Reset for every cell, so the colour of the minimum cannot pass as the colour of the
        // maximum after it.
        LimitColour colour = LimitColour::normal;
        EXPECT_EQ(twoCursorCellText(v, c.cell, colour), c.text) << int(c.cell);
        EXPECT_EQ(colour, c.colour) << int(c.cell);
    }
    QLocale::setDefault(saved);
}

TEST(DataCursors, ColumnsSnapToWholeSecondsAndDefaultsFollowTheWindow) {
    struct Case {
        int x;
        double perSecond;
        std::int32_t time;
        int snappedX;
    };
    // The distance from the left edge is divided by the pixels per second and rounded, and the
    // column is then set to the rounded second. For 107: 7 / 2.0 = 3.5 rounds to 4, giving time
    // 1004 and column 100 + 4 * 2 = 108. For 160 at 0.5: 60 / 0.5 = 120, giving 1120, and the
    // column stays.
    const Case cases[] = {
        {100, 2.0, 1000, 100},  // the plot's left edge is the window start
        {105, 2.0, 1002, 104},  // 2.5 s rounds to 2 (halves to even), the column moves back
        {107, 2.0, 1004, 108}, {160, 0.5, 1120, 160},
        {150, 0.0, 777, 150},  // no pixels per second: the time is kept, the column too
    };
    for (const Case& c : cases) {
        // cursorTimeAt moves the column it is given, so it gets a copy of the constant case.
        int x = c.x;
        EXPECT_EQ(cursorTimeAt(x, 100, c.perSecond, 1000, 777), c.time) << c.x;
        EXPECT_EQ(x, c.snappedX) << c.x;
    }
    // The way back from time to column: 100 + (1010 - 1000) * 2.0 = 120.
    EXPECT_EQ(cursorColumn(1010, 100, 2.0, 1000), 120);
    const TimeWindow w{1000, 2000};
    EXPECT_EQ(singleCursorTime(1200, w), 1200);
    // A time outside the window, like an invalid one, gives way to the middle, 1500.
    EXPECT_EQ(singleCursorTime(5000, w), 1500);
    EXPECT_EQ(singleCursorTime(foundation::time::kInvalidTime, w), 1500);
    // -3 / 2 is -1 and 3 / 2 is 1, which add up to 0; rounding down would give -2 + 1 = -1.
    EXPECT_EQ(singleCursorTime(10, TimeWindow{-3, 3}), 0);  // each half cut towards zero
    // The two cursors start a tenth of the window in from its edges: 1000 + 100 and 2000 - 100.
    EXPECT_EQ(leftCursorTime(foundation::time::kInvalidTime, w), 1100);
    EXPECT_EQ(rightCursorTime(foundation::time::kInvalidTime, w), 1900);
    EXPECT_EQ(rightCursorTime(1950, w), 1950);
}

TEST(DataCursors, TextsNameTheEarlierTimeFirstAndTheDifferenceAsADuration) {
    // The expected dates come from the same formatter, so this test fixes how the text is put
    // together and not how a date looks.
    auto& rlm = foundation::time::rlm();
    EXPECT_EQ(singleCursorText("Cursor:", 3600, true), "Cursor: " + rlm.ReturnDateTimeStringZB(3600));
    // The later time is passed first to show the sorting. The difference is 800 seconds, that is
    // 13 minutes and 20 seconds.
    const QString two = twoCursorText("Cursors:", 1900, 1100, false);
    EXPECT_EQ(two, "Cursors: " + rlm.ReturnDateTimeString(1100) + " / " + rlm.ReturnDateTimeString(1900) +
                       "   /   dt: 00:13:20");
    // The difference names days only when it has any (no bare "0/").
    EXPECT_TRUE(twoCursorText("Cursors:", 0, 86399, false).endsWith("dt: 23:59:59"));
    // 90061 = 86400 + 3600 + 60 + 1, one of each unit.
    EXPECT_TRUE(twoCursorText("Cursors:", 0, 90061, false).endsWith("dt: 1/ 01:01:01"));
}
