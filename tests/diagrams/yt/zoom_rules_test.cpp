// The Y/t diagram's zoom arithmetic: rectangles to views, what a diagram takes of them, conversions
// that refuse a scale of 0, and where the axis scaling dialog opens.
#include "diagrams/yt/zoom_rules.h"
#include "diagrams/yt/yt_record.h"

#include <gtest/gtest.h>

using namespace diagrams;

namespace {

// A plot from x 100 to 1099 and y 50 to 549: 1 pixel per second over 1000 s from t 5000, and value
// axes of 0..100 at 5 pixels per unit; axis 2 unused.
const QRect kPlot(100, 50, 1000, 500);
constexpr TimeWindow kWindow{5000, 6000};
constexpr double kNo = kNoValue;

ZoomAxes plotAxes() {
    return {ZoomAxis{true, 0, 100, 5}, ZoomAxis{false, 0, 100, 5}, ZoomAxis{true, 0, 100, 5}};
}

}  // namespace

TEST(ZoomRules, CornersAreSortedAndSmallGesturesAreClicks) {
    struct Case {
        ZoomCorners given;
        ZoomCorners sorted;
        bool click;
    };
    const Case cases[] = {
        {{300, 200, 100, 50}, {100, 50, 300, 200}, false},
        {{40, 40, 40, 40}, {39, 39, 40, 40}, true},  // equal corners: one pixel apart
        {{10, 10, 13, 13}, {10, 10, 13, 13}, true},  // a 3 x 3 drag
        {{10, 10, 14, 10}, {10, 9, 14, 10}, true},
        {{10, 10, 15, 11}, {10, 10, 15, 11}, false},  // 5 wide
        {{10, 10, 11, 15}, {10, 10, 11, 15}, false},  // 5 high
    };
    for (const Case& c : cases) {
        const ZoomCorners sorted = sortedCorners(c.given);
        EXPECT_EQ(sorted, c.sorted) << c.given.x1 << "," << c.given.y1;
        EXPECT_EQ(zoomIsClick(sorted), c.click) << c.given.x1 << "," << c.given.y1;
    }
}

TEST(ZoomRules, ARectangleAsksForTheTimesOfItsColumnsAndTheValuesOfItsRows) {
    // Columns 300..500 are 200 s and 400 s into the window; rows 300..304 are 49.8 and 49.0 on both
    // used axes (5 pixels per unit from the bottom at 549).
    const auto flat = zoomRequestFor({300, 300, 500, 304}, kPlot, kWindow, 1.0, plotAxes());
    ASSERT_TRUE(flat);
    EXPECT_EQ(flat->from, 5200);
    EXPECT_EQ(flat->to, 5400);
    EXPECT_DOUBLE_EQ(flat->upper[0], 49.8);
    EXPECT_DOUBLE_EQ(flat->lower[0], 49.0);
    EXPECT_DOUBLE_EQ(flat->upper[2], 49.8);
    EXPECT_EQ(flat->lower[1], kNo) << "an unused axis carries the marker";
    EXPECT_EQ(flat->upper[1], kNo);

    // Begun left of the plot and ended below it: clamped to the window start and the axis's lower bound.
    const auto outside = zoomRequestFor({60, 100, 250, 600}, kPlot, kWindow, 1.0, plotAxes());
    ASSERT_TRUE(outside);
    EXPECT_EQ(outside->from, 5000);
    EXPECT_EQ(outside->to, 5150);
    EXPECT_DOUBLE_EQ(outside->lower[0], 0);
    EXPECT_DOUBLE_EQ(outside->upper[0], 89.8);

    // Times round to the nearest second (halves to even) at 2 pixels per second.
    const auto half = zoomRequestFor({101, 300, 105, 310}, kPlot, kWindow, 2.0, plotAxes());
    ASSERT_TRUE(half);
    EXPECT_EQ(half->from, 5000);
    EXPECT_EQ(half->to, 5002);
}

TEST(ZoomRules, AScaleOfZeroOrAPlotWithoutWidthGivesNothing) {
    EXPECT_FALSE(timeAtColumn(300, 100, 0.0, 5000));
    EXPECT_FALSE(timeAtColumn(300, 100, -1.0, 5000));
    EXPECT_FALSE(valueAtRow(300, 549, 0, 0.0));
    EXPECT_EQ(timeAtColumn(300, 100, 0.5, 5000), 5400);
    EXPECT_FALSE(zoomRequestFor({300, 300, 500, 400}, kPlot, kWindow, 0.0, plotAxes()));
    EXPECT_FALSE(zoomRequestFor({300, 300, 500, 400}, QRect(100, 50, 0, 500), kWindow, 1.0, plotAxes()));
    // An axis without scale asks for nothing on it; with no used axis left the zoom does nothing.
    ZoomAxes flat = plotAxes();
    flat[0].pixelsPerUnit = 0;
    flat[2].pixelsPerUnit = 0;
    const auto request = zoomRequestFor({300, 300, 500, 400}, kPlot, kWindow, 1.0, flat);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->lower[0], kNo);
    EXPECT_FALSE(planZoom(*request, kWindow, flat, true));
}

TEST(ZoomRules, ADiagramTakesTheViewOfItsOwnRectangleAndOnlyTheWindowOfAnother) {
    const ZoomAxes axes = plotAxes();
    struct Case {
        const char* what;
        ZoomRequest request;
        bool sameDiagram;
        std::optional<ZoomPlan> expected;
    };
    const Case cases[] = {
        {"own rectangle",
         {5200, 5400, {40, kNo, 10}, {60, kNo, 30}},
         true,
         ZoomPlan{{5200, 5400}, {ValueRange{40, 60}, std::nullopt, ValueRange{10, 30}}}},
        {"from equals to", {5200, 5200, {40, kNo, 10}, {60, kNo, 30}}, true, std::nullopt},
        {"equal bounds leave the axis out",
         {5200, 5400, {40, kNo, 20}, {60, kNo, 20}},
         true,
         ZoomPlan{{5200, 5400}, {ValueRange{40, 60}, std::nullopt, std::nullopt}}},
        {"no used axis left", {5200, 5400, {40, 1, 20}, {40, 2, 20}}, true, std::nullopt},
        {"times and values clamped into the view",
         {4000, 7000, {-50, kNo, 10}, {60, kNo, 300}},
         true,
         ZoomPlan{{5000, 6000}, {ValueRange{0, 60}, std::nullopt, ValueRange{10, 100}}}},
        {"the overview's rectangle: the window only",
         {4000, 4000, {40, kNo, 10}, {60, kNo, 30}},
         false,
         ZoomPlan{{4000, 4000}, {}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(planZoom(c.request, kWindow, axes, c.sameDiagram), c.expected) << c.what;
}

TEST(ZoomRules, TheScalingDialogIsMovedLeftAndUpOntoTheScreen) {
    const QRect screen(0, 0, 1280, 1024);
    EXPECT_EQ(keptOnScreen({100, 200}, {400, 300}, screen), QPoint(100, 200));
    EXPECT_EQ(keptOnScreen({1000, 900}, {400, 300}, screen), QPoint(880, 724));
    EXPECT_EQ(keptOnScreen({-20, -5}, {400, 300}, screen), QPoint(0, 0));
    EXPECT_EQ(keptOnScreen({100, 100}, {2000, 300}, screen), QPoint(0, 100)) << "never past the left edge";
    EXPECT_EQ(keptOnScreen({3000, 100}, {400, 300}, QRect(1280, 0, 1920, 1080)), QPoint(2800, 100));
}
