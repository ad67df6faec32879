#pragma once
// A measuring cycle is stored whole or not at all: a cycle that an end cut short (a logger's query
// ended at the stop) has its values dropped from every line, and the online export row of a stored
// cycle is made of the values the lines held when the cycle stored them, since the main thread may
// come to the row after the next cycle has stored its own.
//
// Threads: dropCutCycle and keepCycleRow run on the cycle thread, takeCycleRow on the main thread;
// the kept rows are under a lock of their own.

#include "measuring/list/multi_line.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace measuring::list {

// The values the lines read in the cut cycle are dropped: no line stores a sample the others lack.
void dropCutCycle(tMultiLine& lines);

// Right after the cycle at `time` stored its samples: keeps its export row's value cells.
void keepCycleRow(const tMultiLine& lines, std::int32_t time);
// The value cells kept for the cycle at `time`, which are then forgotten with those of every earlier
// cycle; nothing when none were kept.
std::optional<QString> takeCycleRow(std::int32_t time);

// A row's value cells: ";" and the last value of every active line.
QString exportValueCells(const std::vector<LinePtr>& lines);
// A line's last received value as the export and the web pages show it ("-" for no value).
QString lastValueText(const TDLine& line);

}  // namespace measuring::list
