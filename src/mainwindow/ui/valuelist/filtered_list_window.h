#pragma once
// The filtered value list of a "/Y" copy of the program: the window reads the exchange file the first
// copy wrote, loads and merges the candidate data files, keeps the samples of the range and shows the
// lines the first copy showed. The copy ends when the window closes, also on SIGTERM (the first copy
// ends). Main thread.

#include "mainwindow/valuelist/filter_exchange.h"
#include "mainwindow/valuelist/filtered_instance.h"

#include <QString>

#include <optional>

namespace mainwindow::ui {

class TfrmMainList;

struct FilteredListShown {
    valuelist::ValueListExchange exchange;
    valuelist::FilteredListLoad load;
};

// `TfrmMainList.LoadAllFilesAndFilter`: argument names the exchange file (its base name is looked up
// with ".ini" in the program folder, without regard to case). Needs the program's documents wired
// (wireDocuments). Nothing when there is no exchange file: the window is closed then.
std::optional<FilteredListShown> LoadAllFilesAndFilter(TfrmMainList& window, const QString& argument);

// The whole "/Y" copy: its window, the code 30 to the first copy once the window shows (the first copy
// then asks for the window on top), SIGTERM closing the window. Returns the exit code; without an
// exchange file it ends at once with 0.
int runValueListInstance(const QString& argument);

}  // namespace mainwindow::ui
