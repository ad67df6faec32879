#pragma once
// Sorting the line selection list by one column: column 0 (device and channel) compares its texts
// in upper case, the other columns compare their texts as they are; both by character codes.

#include "measuring/line/dline.h"

#include <QString>
#include <Qt>

#include <vector>

namespace measuring::lineselect {

// -1, 0 or 1.
int compareColumnTexts(int column, const QString& a, const QString& b);

// The positions of lines in the order of the column and direction; lines whose texts compare equal
// keep their order. Each line's text is read once per sort.
std::vector<int> sortedPositions(const std::vector<const line::TDLine*>& lines, int column, Qt::SortOrder order);

}  // namespace measuring::lineselect
