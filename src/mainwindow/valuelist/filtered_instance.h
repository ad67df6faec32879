#pragma once
// The second copy's loading of a filtered value list: the candidate data files of the exchange file
// that exist are opened (the first as the measurement set-up) and merged, every line is restricted
// to the range, and the lines the first copy showed are looked up by handle. The value-list window
// of the copy then shows them over the range. Main thread.

#include "mainwindow/valuelist/filter_exchange.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace mainwindow {
struct DocumentServices;
}
namespace measuring::list {
class tMultiLine;
}

namespace mainwindow::valuelist {

// What the loading uses of documents and lines; programFilteredListSources gives the program's own.
struct FilteredListSources {
    std::function<bool(const QString& file)> exists;
    std::function<bool(const QString& file)> open;   // false when it could not be read (ignored)
    std::function<void(const QString& file)> merge;  // may throw: the loading keeps what it reached
    std::function<void()> finishMerge;
    std::function<void(std::int32_t from, std::int32_t to)> restrictLines;
    // True when a line of that handle exists; it then shows [from, to] with fresh statistics.
    std::function<bool(std::int32_t handle, std::int32_t from, std::int32_t to)> showLine;
};

struct FilteredListLoad {
    QString dataFolder;  // folder of the first data file that exists (the printout names it)
    std::vector<std::int32_t> lineHandles;  // the lines found, in the first copy's column order
    bool complete = true;                   // false when an error broke the loading off
};

FilteredListLoad loadFilteredList(const ValueListExchange& exchange, const FilteredListSources& sources);

// When the copy's window shows: code 30 with the text " " to the first copy's channel, which then
// asks the copy to raise its window. False when the exchange file named no receiver or it did not
// answer; nothing is shown to the user.
bool reportValueListShowing(const ValueListExchange& exchange, const QString& sender);

FilteredListSources programFilteredListSources(const DocumentServices& documents,
                                               measuring::list::tMultiLine& lines);

}  // namespace mainwindow::valuelist
