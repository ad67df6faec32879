// The wind rose's geometry, the status squares' places and colours, and the text panel's value text
// and font fitting (over a fake text measure, so the arithmetic runs without fonts).
#include "diagrams/items/rose_geometry.h"
#include "diagrams/items/square_rules.h"

#include "foundation/time/markers.h"

#include <gtest/gtest.h>

namespace {

using namespace diagrams::items;
// Stands for a missing measured value in the panel text cases.
constexpr double kPanelNone = foundation::time::kNoValue;

// The centre is half of each side and the radius half of the shorter one. Angles count clockwise
// from the top: at 90 degrees x grows by 68 to 168, and at 180 degrees y grows by 68 to 143.
TEST(RoseGeometry, PointsRunClockwiseFromNorthWithHalvesToEven) {
    const Dial dial = dialIn(QSize(200, 150));
    EXPECT_EQ(dial.centre, QPoint(100, 75));
    EXPECT_EQ(dial.radius, 75);
    // 90 percent of 75 is 67.5: 68.
    EXPECT_EQ(pointInCircle(dial, 90, 0), QPoint(100, 7));
    EXPECT_EQ(pointInCircle(dial, 90, 90), QPoint(168, 75));
    EXPECT_EQ(pointInCircle(dial, 90, 180), QPoint(100, 143));
    EXPECT_EQ(pointInCircle(dial, 90, 270), QPoint(32, 75));
    // Rounding to even sends 4.5 down and 5.5 up; ordinary rounding would give 5 for the first and
    // shift the dial by a pixel.
    EXPECT_EQ(dialIn(QSize(9, 9)).radius, 4) << "4.5 rounds to even";
    EXPECT_EQ(dialIn(QSize(11, 40)).radius, 6) << "5.5 rounds to even";
    EXPECT_EQ(roundHalfEven(2.5), 2);
    EXPECT_EQ(roundHalfEven(3.5), 4);
    EXPECT_EQ(roundHalfEven(-2.5), -2);
}

// Whole turns are added or removed until the angle fits: -90 becomes 270, and 3630 loses ten turns
// to become 30. 360 itself is kept, while -720 becomes 0. The text is made from the value as
// given.
TEST(RoseGeometry, ThePointerTurnsIntoOneCircleButTheTextKeepsTheValue) {
    // A fixed locale keeps the decimal point independent of the machine's settings; the German
    // case below expects a comma.
    const QLocale c = QLocale::c();
    struct {
        double value, angle;
        const char* text;
    } const cases[] = {
        {-90, 270, "-90.00 \u00B0"}, {450, 90, "450.00 \u00B0"}, {360, 360, "360.00 \u00B0"},
        {0, 0, "0.00 \u00B0"},       {-720, 0, "-720.00 \u00B0"}, {3630, 30, "3630.00 \u00B0"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.value);
        EXPECT_DOUBLE_EQ(pointerAngle(k.value), k.angle);
        EXPECT_EQ(roseText(k.value, c), QString::fromUtf8(k.text));
    }
    // 360 and 0 both point north.
    const Dial dial = dialIn(QSize(200, 200));
    EXPECT_EQ(pointInCircle(dial, 90, pointerAngle(360)), pointInCircle(dial, 90, 0));
    EXPECT_EQ(roseText(-90, QLocale(QLocale::German)), QString::fromUtf8("-90,00 \u00B0"));
}

// The ranges are 10 to 100 percent, 1 to 15 for a normal tick and 2 to 16 for a long one, so both
// limits of the long tick lie one above those of the normal tick.
TEST(RoseGeometry, LengthsAreClamped) {
    EXPECT_EQ(clampRosePercent(5), 10);
    EXPECT_EQ(clampRosePercent(150), 100);
    EXPECT_EQ(clampRosePercent(55), 55);
    EXPECT_EQ(clampNormalTick(0), 1);
    EXPECT_EQ(clampNormalTick(20), 15);
    EXPECT_EQ(clampLongTick(1), 2);
    EXPECT_EQ(clampLongTick(20), 16);
}

// A row needs 30 pixels a square plus one for the closing border, so three squares take 91; an
// empty row still gets 30. The index is x divided by 30, so 45 is in square 1.
TEST(SquareRules, RowsAreThirtyPixelsASquareAndNeighboursShareABorder) {
    EXPECT_EQ(squareRowWidth(3), 91);
    EXPECT_EQ(squareRowWidth(1), 31);
    EXPECT_EQ(squareRowWidth(0), 30);
    EXPECT_EQ(squareAt(45, 3), 1);
    EXPECT_EQ(squareAt(0, 3), 0);
    EXPECT_EQ(squareAt(89, 3), 2);
    EXPECT_EQ(squareAt(90, 3), std::nullopt) << "beyond the last square";
    EXPECT_EQ(squareAt(5, 0), std::nullopt);
    EXPECT_EQ(squareAt(-1, 3), std::nullopt);
    // The rectangle is 31 wide and covers columns 30 to 60, and the next square starts at 60, so
    // the border column is drawn by both.
    EXPECT_EQ(squareRect(1), QRect(30, 0, 31, 30));
}

// The checks have an order: without samples the state is ignored, a marker then wins over every
// state, and only after that does the state choose the colours. State 0 looks the same as having
// no samples.
TEST(SquareRules, ColoursShowTheNewestSamplesState) {
    const SquareColours face{0, 0, true};
    EXPECT_EQ(squareColours(false, false, 1), face) << "no samples";
    EXPECT_EQ(squareColours(true, false, 0), face);
    for (std::uint8_t state = 0; state <= 4; ++state)
        EXPECT_EQ(squareColours(true, true, state), (SquareColours{0, 0x808080, false})) << "marker, state " << +state;
    EXPECT_EQ(squareColours(true, false, 1), (SquareColours{0xFFFFFF, 0x0000FF, false}));
    EXPECT_EQ(squareColours(true, false, 2), (SquareColours{0xFFFFFF, 0xFF0000, false}));
    EXPECT_EQ(squareColours(true, false, 3), (SquareColours{0xFFFFFF, 0x008AFB, false}));
    EXPECT_EQ(squareColours(true, false, 4), (SquareColours{0xFFFFFF, 0xDBBB24, false}));
}

// A number is followed by two blanks and the unit, a missing value by one. Without a unit no
// blanks are left at the end.
TEST(PanelText, ValueTextsCarryTheDecimalsTwoBlanksAndTheUnit) {
    const QLocale c = QLocale::c();
    struct {
        double value;
        int decimals;
        const char* unit;
        const char* text;
    } const cases[] = {
        {21.456, 1, "mbar", "21.5  mbar"}, {3.6, 0, "mbar", "4  mbar"}, {3.6, 0, "", "4"},
        {kPanelNone, 2, "mbar", "--- mbar"},  {kPanelNone, 2, "", "---"},   {-0.25, 2, "\u00B0C", "-0.25  \u00B0C"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.text);
        EXPECT_EQ(panelValueText(k.value, k.decimals, QString::fromUtf8(k.unit), c), QString::fromUtf8(k.text));
    }
    // The whole text is cut, not the unit alone: 3 characters, 2 blanks and 300 of unit make 305,
    // shortened to 255.
    EXPECT_EQ(panelValueText(1.5, 1, QString(300, QLatin1Char('x')), c).size(), 255);
}

// The product is divided with rounding to the nearest, halves away from zero: -1 * 1 / 2 gives -1,
// and 8 * 100 / 65 = 12.3 gives 12. A zero divisor returns -1 instead of dividing.
TEST(PanelText, MulDivRoundsHalvesAwayFromZero) {
    struct {
        int a, b, c, result;
    } const cases[] = {{8, 65, 65, 8}, {18, 65, 65, 18}, {1, 1, 2, 1}, {-1, 1, 2, -1}, {3, 1, 2, 2},
                       {1, 1, 3, 0},   {2, 1, 3, 1},     {5, 7, 0, -1}, {8, 100, 65, 12}};
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.a << "*" << k.b << "/" << k.c);
        EXPECT_EQ(mulDiv(k.a, k.b, k.c), k.result);
    }
}

// Every character is as wide as the point size, bold ones one more.
class FakeWidths final : public TextWidths {
public:
    int width(const QString& text, int pointSize, bool bold) const override {
        ++calls;
        return static_cast<int>(text.size()) * (pointSize + (bold ? 1 : 0));
    }
    mutable int calls = 0;
};

// Sizes start from the height, 8 and 18 for 65 pixels, scaled by mulDiv: at 80 they are 10 and 22.
// Each then shrinks on its own until its text fits, with the value measured in bold. Size 1 is a
// floor and no proof of a fit: 40 bold characters still measure 80 there, over the 45 allowed.
TEST(PanelText, FontSizesShrinkUntilTheTextsFitNinetyPercentOfTheWidth) {
    FakeWidths widths;
    // 65 high: 8 and 18 before fitting; 50 wide allows 45 pixels.
    EXPECT_EQ(fitPanelFontSizes(QSize(200, 65), "ab", "cd", widths), (PanelFontSizes{8, 18}));
    EXPECT_EQ(panelTitleTop(65), 8);
    EXPECT_EQ(panelValueTop(65), 28);
    // Title "abcde": 5 * 9 = 45 fits exactly, 5 * 10 would not; value "xyz": 3 * (14 + 1) = 45.
    EXPECT_EQ(fitPanelFontSizes(QSize(50, 80), "abcde", "xyz", widths), (PanelFontSizes{9, 14}));
    // Texts that fit nowhere end at 1.
    EXPECT_EQ(fitPanelFontSizes(QSize(50, 65), QString(40, QLatin1Char('t')), QString(40, QLatin1Char('v')), widths),
              (PanelFontSizes{1, 1}));
    // Empty texts have no width and never shrink, so this shows the height scaling alone: twice 65
    // doubles 8 and 18.
    EXPECT_EQ(fitPanelFontSizes(QSize(50, 130), "", "", widths), (PanelFontSizes{16, 36}));
}

}  // namespace
