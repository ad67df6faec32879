/*
 * Checks the arithmetic of moving and resizing a panel with the mouse, on plain numbers and
 * without a window. The pointer position first becomes a set of edge flags, and these give both
 * the direction of the drag and the cursor. The direction then decides which sides dragBounds
 * moves and which sides clampToArea may correct at the border of the surrounding area. Because the
 * later steps know only the direction, a wrong flag would move or clamp the wrong side.
 */
#include "diagrams/drag_rules.h"

#include <gtest/gtest.h>

namespace {

using namespace diagrams;
namespace d = diagrams::direction;

// The point is relative to the panel. An aligned panel can be resized only on the side facing away
// from where it is docked, so a point in the top left corner gives nothing for one aligned to the
// top.
TEST(DragRules, EdgeBandsAreStrictlyInsideTheOffsetAndAlignedPanelsResizeAwayFromTheirAnchor) {
    struct Case {
        int x, y;
        PanelAlign align;
        EdgeFlags expected;
    };
    const Case cases[] = {
        {8, 50, PanelAlign::None, {}},                           // exactly 8 px: not on the band
        {7, 50, PanelAlign::None, {true, false, false, false}},  // left band
        {50, 7, PanelAlign::None, {false, true, false, false}},
        {192, 50, PanelAlign::None, {}},  // width 200: 200 - 8 is not past it
        {193, 50, PanelAlign::None, {false, false, true, false}},
        {3, 3, PanelAlign::None, {true, true, false, false}},
        {3, 3, PanelAlign::Top, {}},  // only the bottom may move
        {3, 97, PanelAlign::Top, {false, false, false, true}},
        {3, 3, PanelAlign::Bottom, {false, true, false, false}},
        {197, 3, PanelAlign::Left, {false, false, true, false}},
        {3, 3, PanelAlign::Right, {true, false, false, false}},
        {3, 3, PanelAlign::Client, {}},  // fills its parent: no bands
    };
    for (const Case& c : cases) {
        EdgeFlags e;
        // The panel is 200 x 100, so the right band begins past 192 and the bottom band past 92.
        updateEdges(e, c.x, c.y, 200, 100, TAttributes{}, c.align);
        EXPECT_EQ(e.left, c.expected.left) << c.x << "," << c.y;
        EXPECT_EQ(e.top, c.expected.top) << c.x << "," << c.y;
        EXPECT_EQ(e.right, c.expected.right) << c.x << "," << c.y;
        EXPECT_EQ(e.bottom, c.expected.bottom) << c.x << "," << c.y;
    }
}

TEST(DragRules, DirectionsAndCursorsFollowTheBands) {
    TAttributes a;
    struct Case {
        EdgeFlags e;
        int dir;
        // Without a value, no cursor is prescribed, which differs from asking for the arrow.
        std::optional<Qt::CursorShape> cursor;
    };
    // Opposite corners lie on the same diagonal and share a cursor: up-left with down-right,
    // up-right with down-left.
    const Case cases[] = {
        {{}, d::kMove, Qt::ArrowCursor},
        {{false, false, true, false}, d::kRight, Qt::SizeHorCursor},
        {{true, false, false, false}, d::kLeft, Qt::SizeHorCursor},
        {{false, true, false, false}, d::kUp, Qt::SizeVerCursor},
        {{false, false, false, true}, d::kDown, Qt::SizeVerCursor},
        {{true, true, false, false}, d::kUpLeft, Qt::SizeFDiagCursor},
        {{false, true, true, false}, d::kUpRight, Qt::SizeBDiagCursor},
        {{true, false, false, true}, d::kDownLeft, Qt::SizeBDiagCursor},
        {{false, false, true, true}, d::kDownRight, Qt::SizeFDiagCursor},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(directionFor(c.e, a), c.dir);
        EXPECT_EQ(cursorFor(c.e, a), c.cursor);
    }
    // With no band touched, only a move would be left, and the attribute forbids it.
    a.Movable = false;
    EXPECT_EQ(directionFor({}, a), d::kNone);
    EXPECT_EQ(cursorFor({}, a), std::nullopt);
}

// The arguments are value, minimum and maximum, with -1 for no limit. The maximum is applied
// before the minimum: 500 is first cut to 100 and then raised to 170. The last case wraps at 16
// bits, 70000 - 65536 = 4464.
TEST(DragRules, SizesClampWithTheMinimumWinning) {
    EXPECT_EQ(clampSize(50, 170, 100), 170);  // min 170 over max 100
    EXPECT_EQ(clampSize(500, 170, 100), 170);
    EXPECT_EQ(clampSize(120, 100, 150), 120);
    EXPECT_EQ(clampSize(20, -1, -1), 20);       // no limits
    EXPECT_EQ(clampSize(70000, -1, -1), 4464);  // 16-bit arithmetic
}

TEST(DragRules, DragOperations) {
    TAttributes a;
    DragState s;
    // The bounds are left, top, width and height, so the right edge lies at 400 and the bottom at
    // 250.
    s.start = s.drag = {100, 50, 300, 200};
    s.downX = 2;
    s.downY = 100;
    const PanelBounds current = s.start;
    // A left resize keeps the right edge (400): wider, and past the minimum.
    EXPECT_EQ(dragBounds(d::kLeft, s, -50, 100, a, current), (PanelBounds{50, 50, 350, 200}));
    // The left edge would move to 300 and leave a width of 100. The minimum of 170 wins, and the
    // left edge is worked out back from the fixed right one: 400 - 170 = 230.
    EXPECT_EQ(dragBounds(d::kLeft, s, 200, 100, a, current), (PanelBounds{230, 50, 170, 200}));
    // The right edge follows the pointer from where it was pressed.
    s.downX = 298;
    // The width grows by the way since the press, 348 - 298 = 50. The left and top edges instead
    // go to the pointer itself, whatever the offset at which they were pressed.
    EXPECT_EQ(dragBounds(d::kRight, s, 348, 100, a, current), (PanelBounds{100, 50, 350, 200}));
    // Top and bottom together with a corner.
    s.downY = 2;
    EXPECT_EQ(dragBounds(d::kUpLeft, s, 10, 20, a, current), (PanelBounds{110, 70, 290, 180}));
    // A move; without MovableHorz only the top moves.
    s.downX = 150;
    s.downY = 100;
    // The pointer went 20 right and 30 down from the press, and both are added to the starting
    // corner; the size stays.
    EXPECT_EQ(dragBounds(d::kMove, s, 170, 130, a, current), (PanelBounds{120, 80, 300, 200}));
    a.MovableHorz = false;
    EXPECT_EQ(dragBounds(d::kMove, s, 170, 130, a, current), (PanelBounds{100, 80, 300, 200}));
}

TEST(DragRules, TheAreaKeepsMovesInsideClampsOnlyDraggedEdgesAndLeavesDirectionZero) {
    const AreaRect area{0, 0, 800, 600};
    struct Case {
        int dir;
        PanelBounds in, out;
    };
    // A move is pushed back with its size unchanged: 700 + 300 passes 800, so the left becomes
    // 500. A resize gives up size on the dragged side while the opposite edge stays: up-left from
    // -10 loses 10 in width and height.
    const Case cases[] = {
        {d::kMove, {700, 550, 300, 200}, {500, 400, 300, 200}},
        {d::kMove, {-40, -10, 300, 200}, {0, 0, 300, 200}},
        {d::kRight, {600, 100, 300, 200}, {600, 100, 200, 200}},  // only the right edge
        {d::kLeft, {-50, 100, 350, 200}, {0, 100, 300, 200}},     // the right edge stays at 300
        {d::kUp, {100, -20, 300, 220}, {100, 0, 300, 200}},       // the bottom stays at 200
        {d::kDown, {100, 500, 300, 200}, {100, 500, 300, 100}},
        {d::kDownRight, {600, 500, 300, 200}, {600, 500, 200, 100}},
        {d::kUpLeft, {-10, -10, 300, 200}, {0, 0, 290, 190}},
        {d::kNone, {-40, 700, 300, 200}, {-40, 700, 300, 200}},  // programmatic: unclamped
    };
    for (const Case& c : cases)
        EXPECT_EQ(clampToArea(c.dir, c.in, area), c.out) << "direction " << c.dir;
}

}  // namespace
