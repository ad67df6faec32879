/*
 * Turns lines into rows of handle and text for list boxes and answers by handle whether a line
 * still exists. The program-wide functions work on MultiLine(); only FillStringsWithLSOrM3S takes
 * another list.
 */
#include "measuring/list/line_rows.h"

#include "measuring/list/multi_line.h"

namespace measuring::list {

namespace {
constexpr std::int32_t kListBoxMask = 0x010A0F;
}

TLineRow FillListBox(line::TDLineView line) {
    return TLineRow{line.LineHandle(), line.getErstelletext(kListBoxMask)};
}

std::vector<TLineRow> FillListBox() {
    return FillStringsWithLSOrM3S(MultiLine());
}

std::vector<TLineRow> FillStringsWithLSOrM3S(const tMultiLine& lines) {
    std::vector<TLineRow> rows;
    // Walks a snapshot, so the lines stay alive while their texts are built.
    for (const LinePtr& line : lines.snapshot()) {
        if (line->IstKanalAktiviert(1)) {
            rows.push_back(FillListBox(*line));
        }
    }
    return rows;
}

bool lineRowOf(std::int32_t handle, TLineRow& row) {
    const TDLine* line = MultiLine().FindALineByHandle(handle);
    // When the line is gone, row keeps its former content, so callers must check the answer.
    if (line == nullptr) {
        return false;
    }
    row = FillListBox(*line);
    return true;
}

bool programHasLine(std::int32_t handle) {
    return MultiLine().FindALineByHandle(handle) != nullptr;
}

bool programHasLines() {
    return MultiLine().HasLines();
}

}  // namespace measuring::list
