#pragma once
// The main window's own list windows: at most one value list and one limit list of all lines. Asking
// for an open one brings it up through the window list; the main window's lock and unlock around
// every cycle's changes and its request to follow changed times reach both.

#include "mainwindow/valuelist/main_list_table.h"

#include <QPointer>

#include <functional>
#include <vector>

class QWidget;

namespace mainwindow::ui {

class TfrmMainList;

class OwnListWindows {
public:
    using LinesSource = std::function<std::vector<valuelist::TDLine*>()>;

    // lines: all lines of the line list; owner: the main window (the lists' parent).
    explicit OwnListWindows(LinesSource lines, QWidget* owner = nullptr);
    // The lists stay open; they no longer report to this object.
    ~OwnListWindows();
    OwnListWindows(const OwnListWindows&) = delete;
    OwnListWindows& operator=(const OwnListWindows&) = delete;

    // `MessdatenListeFuerAlle`: the limit list with limitsOnly, else the value list; shown.
    TfrmMainList* MessdatenListeFuerAlle(bool limitsOnly);
    // The value list of some lines (a display item's), when none is open; brought up in any case.
    // itemLines: the lines it takes again when devices were removed (all lines once it answers none).
    TfrmMainList* valueListOf(LinesSource itemLines);
    TfrmMainList* valueList() const;
    TfrmMainList* limitList() const;

    // The lock (true) and unlock (false) messages of the cycle.
    void setLock(bool on);
    // The lists rebuild their rows (the times changed).
    void adaptToTimes();
    // The lists take the line list again (devices and their lines were removed).
    void reloadLines();
    // Closes both lists (a new or another document).
    void closeAll();

private:
    TfrmMainList* open(bool limitsOnly, const LinesSource& lines);
    std::vector<valuelist::TDLine*> valueListLines() const;

    LinesSource lines_;
    LinesSource valueListLines_;  // empty: all lines
    QWidget* owner_;
    QPointer<TfrmMainList> valueList_;
    QPointer<TfrmMainList> limitList_;
};

}  // namespace mainwindow::ui
