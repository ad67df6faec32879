/*
 * Works out what dragging a panel does, from the pointer position to the new bounds, without
 * touching a window. updateEdges marks the edges near the pointer, and cursorFor and directionFor
 * turn those marks into a cursor and a direction code. dragBounds applies that code to the pointer
 * position, and clampToArea fits the result into an area. A corner code counts for both of its
 * edges through the touches helpers, so corner drags need no code of their own.
 */
#include "diagrams/drag_rules.h"

namespace diagrams {

namespace {

// Keeps the low 16 bits, so 40000 turns into -25536.
std::int16_t wrap16(int value) {
    return static_cast<std::int16_t>(value);
}

bool touchesTop(int d) {
    return d == direction::kUp || d == direction::kUpLeft || d == direction::kUpRight;
}
bool touchesBottom(int d) {
    return d == direction::kDown || d == direction::kDownLeft || d == direction::kDownRight;
}
bool touchesLeft(int d) {
    return d == direction::kLeft || d == direction::kUpLeft || d == direction::kDownLeft;
}
bool touchesRight(int d) {
    return d == direction::kRight || d == direction::kUpRight || d == direction::kDownRight;
}

}  // namespace

// A flag is written only when its edge is sizable; otherwise it keeps the value it came in with,
// unless the alignment clears it. Client alignment leaves all four alone.
void updateEdges(EdgeFlags& edges, int x, int y, int width, int height, const TAttributes& a,
                 PanelAlign align) {
    if (align == PanelAlign::Client)
        return;
    const int offset = a.EdgeOffset;
    if (a.SizableTop)
        edges.top = y < offset;
    // With an offset of 5 and a width of 100, x below 5 marks the left edge and x above 95 the
    // right one. On a panel narrower than twice the offset both can be set.
    if (a.SizableLeft)
        edges.left = x < offset;
    if (a.SizableRight)
        edges.right = x > width - offset;
    if (a.SizableBottom)
        edges.bottom = y > height - offset;
    // An aligned panel can be resized only on the side facing away from its alignment: one aligned
    // to the top keeps just its bottom flag.
    switch (align) {
        case PanelAlign::Top:
            edges.top = edges.left = edges.right = false;
            break;
        case PanelAlign::Bottom:
            edges.bottom = edges.left = edges.right = false;
            break;
        case PanelAlign::Left:
            edges.left = edges.top = edges.bottom = false;
            break;
        case PanelAlign::Right:
            edges.right = edges.top = edges.bottom = false;
            break;
        default:
            break;
    }
}

std::optional<Qt::CursorShape> cursorFor(const EdgeFlags& e, const TAttributes& a) {
    std::optional<Qt::CursorShape> cursor;
    if (e.top)
        cursor = a.CursorSizingNS;
    if (e.left)
        cursor = a.CursorSizingEW;
    if (e.right)
        cursor = a.CursorSizingEW;
    if (e.bottom)
        cursor = a.CursorSizingNS;
    // Corners are tested after the single edges so that the diagonal cursors replace the straight
    // ones.
    if ((e.top && e.left) || (e.bottom && e.right))
        cursor = Qt::SizeFDiagCursor;
    if ((e.top && e.right) || (e.bottom && e.left))
        cursor = Qt::SizeBDiagCursor;
    if (!e.any())
        cursor = a.Movable ? std::optional<Qt::CursorShape>(a.CursorMoving) : std::nullopt;
    return cursor;
}

// Later tests override earlier ones, so the order is the priority: corners beat single edges, and
// with both left and right marked the right edge wins.
int directionFor(const EdgeFlags& e, const TAttributes& a) {
    if (!e.any() && !a.Movable)
        return direction::kNone;
    int d = direction::kNone;
    if (!e.any())
        d = direction::kMove;
    if (e.top)
        d = direction::kUp;
    if (e.left)
        d = direction::kLeft;
    if (e.right)
        d = direction::kRight;
    if (e.bottom)
        d = direction::kDown;
    if (e.top && e.left)
        d = direction::kUpLeft;
    if (e.bottom && e.right)
        d = direction::kDownRight;
    if (e.top && e.right)
        d = direction::kUpRight;
    if (e.bottom && e.left)
        d = direction::kDownLeft;
    return d;
}

// A limit of -1 means none. The minimum is applied last and wins if it exceeds the maximum, and
// the value is wrapped to 16 bits before either test.
std::int16_t clampSize(int value, std::int16_t min, std::int16_t max) {
    std::int16_t v = wrap16(value);
    if (max != -1 && v > max)
        v = max;
    if (min != -1 && v < min)
        v = min;
    return v;
}

PanelBounds dragBounds(int dir, const DragState& s, int x, int y, const TAttributes& a,
                       const PanelBounds& current) {
    PanelBounds b = current;
    if (dir == direction::kMove) {
        // The position is offset by the pointer's travel: drag.left 100, downX 10 and x 25 give
        // 115. Without travel the current position is kept.
        if (a.MovableHorz && x != s.downX)
            b.left = wrap16(s.drag.left + x - s.downX);
        if (a.MovableVert && y != s.downY)
            b.top = wrap16(s.drag.top + y - s.downY);
        return b;
    }
    // Right and bottom resizing add the travel to the starting size, so the opposite edge does not
    // move.
    if (touchesRight(dir))
        b.width = clampSize(x + s.start.width - s.downX, a.MinWidth, a.MaxWidth);
    if (touchesBottom(dir))
        b.height = clampSize(y + s.start.height - s.downY, a.MinHeight, a.MaxHeight);
    if (touchesLeft(dir)) {
        const int right = wrap16(s.drag.left + s.drag.width);
        // Here x counts from the left edge of the drag rectangle. With left 100, width 200 and x =
        // 10 the width is 190 and the left edge 110. Taking the left edge from the limited width
        // holds the right edge at 300: a minimum of 195 gives left 105.
        b.width = clampSize(s.drag.width - x, a.MinWidth, a.MaxWidth);
        b.left = wrap16(right - b.width);
    }
    if (touchesTop(dir)) {
        const int bottom = wrap16(s.drag.top + s.drag.height);
        b.height = clampSize(s.drag.height - y, a.MinHeight, a.MaxHeight);
        b.top = wrap16(bottom - b.height);
    }
    return b;
}

PanelBounds clampToArea(int dir, PanelBounds b, const AreaRect& area) {
    if (dir == direction::kMove) {
        if (b.left + b.width > area.right)
            b.left = area.right - b.width;
        if (b.top + b.height > area.bottom)
            b.top = area.bottom - b.height;
        // Left and top are corrected after right and bottom, so a panel larger than the area shows
        // its top left corner and overhangs on the other sides.
        if (b.left < area.left)
            b.left = area.left;
        if (b.top < area.top)
            b.top = area.top;
        return b;
    }
    if (!direction::isResize(dir))
        return b;
    if (touchesTop(dir) && b.top < area.top) {
        // The size shrinks by the overshoot, which keeps the opposite edge in place: top -5 and
        // height 50 in an area starting at 0 become top 0 and height 45.
        b.height -= area.top - b.top;
        b.top = area.top;
    }
    if (touchesLeft(dir) && b.left < area.left) {
        b.width -= area.left - b.left;
        b.left = area.left;
    }
    if (touchesBottom(dir) && b.top + b.height > area.bottom)
        b.height = area.bottom - b.top;
    if (touchesRight(dir) && b.left + b.width > area.right)
        b.width = area.right - b.left;
    return b;
}

}  // namespace diagrams
