#pragma once
// `tMainListMonsterList`: the rows of a value list, one 8-byte time entry per distinct sample time,
// sorted by seconds and then milliseconds. Equal entries are refused; the list owns its entries and
// frees each one that leaves it. Before an insertion the list asks its acceptance test (the window's
// time range).

#include "measuring/line/line_statistics.h"
#include "measuring/stats/monster_list.h"

#include <cstdint>

namespace mainwindow::valuelist {

using measuring::line::TTimeEntry;

class tMainListMonsterList : public measuring::stats::tMonsterList<TTimeEntry> {
public:
    tMainListMonsterList();

    // Set when the shown lines carry milliseconds: an entry without them then sorts as 0 ms.
    bool millisecondRows = false;

    // Negative when a sorts before b, 0 when equal, positive after.
    static int compareEntries(const TTimeEntry& a, const TTimeEntry& b, bool millisecondRows);

    // Where the entry would go and whether an equal one is there (without asking the acceptance test).
    bool find(const TTimeEntry& entry, int& index) const { return Search(&entry, index); }
    const TTimeEntry& at(int index) const { return *Items(index); }
};

}  // namespace mainwindow::valuelist
