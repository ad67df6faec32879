#pragma once
// The line list as the rows of a list box: for each active line its handle and its text (device,
// channel, description and unit; text mask 0x010A0F). Windows show the rows and keep the handles, so
// they need not hold the lines themselves.
//
// Main thread.

#include "measuring/line/line_view.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace measuring::list {

class tMultiLine;

struct TLineRow {
    std::int32_t handle = -1;
    QString text;
};

// The row of one line (`TDLine.FillListBox`).
TLineRow FillListBox(line::TDLineView line);
// A row for each active line of the program's line list, in list order (`tMultiLine.FillListBox`).
std::vector<TLineRow> FillListBox();
// `tMultiLine.FillStringsWithLSOrM3S`: the same rows over any line list (a string list's texts with
// their lines; here the lines' handles).
std::vector<TLineRow> FillStringsWithLSOrM3S(const tMultiLine& lines);
// The row of the line of that handle in the program's line list; none when it is gone.
bool lineRowOf(std::int32_t handle, TLineRow& row);
bool programHasLines();
bool programHasLine(std::int32_t handle);

}  // namespace measuring::list
