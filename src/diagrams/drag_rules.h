#pragma once
// The mouse rules of a movable panel (`TOwnBasis`) and the area rules of a diagram window
// (`TDiaBasis.SetBounds`), as pure functions: which edge band the pointer is over, which drag that
// makes, which cursor shows, the bounds a drag gives, and how a window is kept inside its area.
//
// Sizes are 16-bit values, as the panel keeps them; results wrap like 16-bit arithmetic.

#include <Qt>

#include <cstdint>
#include <optional>

namespace diagrams {

// `TAttributes`: the limits and switches of a panel, with the panel constructor's values. A limit of
// -1 means none.
struct TAttributes {
    std::int16_t MinWidth = 170;
    std::int16_t MaxWidth = -1;
    std::int16_t MinHeight = 130;
    std::int16_t MaxHeight = -1;
    bool SizableTop = true;
    bool SizableBottom = true;
    bool SizableLeft = true;
    bool SizableRight = true;
    std::int16_t EdgeOffset = 8;
    bool Movable = true;
    bool MovableVert = true;
    bool MovableHorz = true;
    Qt::CursorShape CursorMoving = Qt::ArrowCursor;
    Qt::CursorShape CursorSizingNS = Qt::SizeVerCursor;
    Qt::CursorShape CursorSizingEW = Qt::SizeHorCursor;
};

// How a panel is aligned in its parent.
enum class PanelAlign { None, Top, Bottom, Left, Right, Client };

// The edge bands the pointer is over (`FEdgeLeft`, ...).
struct EdgeFlags {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
    bool any() const { return left || top || right || bottom; }
};

// Drag directions (`FDirection`).
namespace direction {
inline constexpr int kNone = 0;
inline constexpr int kRight = 1;
inline constexpr int kLeft = 2;
inline constexpr int kUp = 3;
inline constexpr int kDown = 4;
inline constexpr int kUpLeft = 5;
inline constexpr int kUpRight = 6;
inline constexpr int kDownLeft = 7;
inline constexpr int kDownRight = 8;
inline constexpr int kMove = 9;
inline bool isResize(int d) {
    return d >= kRight && d <= kDownRight;
}
}  // namespace direction

// A mouse move without a press: sets the flag of every sizable side from the pointer position (the
// bands are strictly inside EdgeOffset pixels); a side that is not sizable keeps its flag. An aligned
// panel may be resized only away from its anchor; one that fills its parent is left unchanged.
void updateEdges(EdgeFlags& edges, int x, int y, int width, int height, const TAttributes& attributes,
                 PanelAlign align);

// `SetCursor`: the cursor of the flags; nullopt is the default cursor (not movable, no edge).
std::optional<Qt::CursorShape> cursorFor(const EdgeFlags& edges, const TAttributes& attributes);

// `SetDirection`: 0 when the cursor is the default cursor, else the drag of the edge flags (9 when
// movable away from the edges).
int directionFor(const EdgeFlags& edges, const TAttributes& attributes);

// Lowers a value above max to max, then raises a value below min to min (-1: no limit), so a minimum
// above the maximum wins.
std::int16_t clampSize(int value, std::int16_t min, std::int16_t max);

// A panel's bounds (left, top, width, height).
struct PanelBounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PanelBounds&) const = default;
};

// What a drag remembers: the bounds and pointer at the press, and the bounds at the begin of the
// current drag step (`FDragLeft`, ...; in live mode the current bounds at every move).
struct DragState {
    PanelBounds start;
    PanelBounds drag;
    int downX = 0;
    int downY = 0;
};

// The bounds that the drag operation of the direction gives for the pointer at (x, y) in panel
// coordinates; current is what stays where the operation changes nothing.
PanelBounds dragBounds(int dir, const DragState& drag, int x, int y, const TAttributes& attributes,
                       const PanelBounds& current);

// An area rectangle: right and bottom are the first pixels outside.
struct AreaRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const AreaRect&) const = default;
};

// `TDiaBasis.SetBounds` of a window bound to its area: a move (9) keeps the whole window inside
// (right and bottom first, then left and top); a resize clamps only the dragged edges, the opposite
// edge stays; direction 0 (a programmatic change) is not clamped.
PanelBounds clampToArea(int dir, PanelBounds bounds, const AreaRect& area);

}  // namespace diagrams
