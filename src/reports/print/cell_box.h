#pragma once
// The boxes of a table printout (value list, report tables), in 0.1 mm: a cell reaches to the edge of
// the printed area when the next cell of its size would not fit beside or below it, so that the last
// column and row of a page fill it.

namespace reports::print {

struct CellBox {
    int left;
    int top;
    int right;
    int bottom;
};

// The far edge of a box that starts at start with the size: edge when a second box would not fit.
inline int reachEdge(int start, int size, int edge) {
    return start + 2 * size > edge ? edge : start + size;
}

}  // namespace reports::print
