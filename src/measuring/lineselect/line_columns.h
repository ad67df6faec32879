#pragma once
// The columns of the line selection list: what each shows of a line (the text parts of
// TDLine::getErstelletext), its start width, its tag and the name of its heading text.
//
// Lines are only read here (const methods), so the list can move to a read-only line view unchanged.

#include "measuring/line/dline.h"

#include <QString>

#include <array>
#include <cstdint>

namespace measuring::lineselect {

struct LineColumn {
    int width;             // pixels at creation
    int tag;               // identifies the column when a stored layout has reordered them
    const char* heading;   // text name of the heading (asked with id 0)
    std::int32_t mask;     // the text parts of the cell
};

inline constexpr int kColumnCount = 5;
// The column that carries the check boxes.
inline constexpr int kMainColumn = 1;
inline constexpr int kFirstColumnTag = 1000;

const std::array<LineColumn, kColumnCount>& lineColumns();

// The text a column compares and sorts by; empty when the line has none.
QString columnText(const line::TDLine& line, int column);
// The text a cell shows and its hint: the column text, one blank when that is empty.
QString cellText(const line::TDLine& line, int column);

}  // namespace measuring::lineselect
