#pragma once
// The printout of a value list: the table cut into pages through the print document, each page with
// its page header, the row numbers and times of its rows and the header rows of its columns; then the
// preview. One value-list printout at a time in the program, and none while another print job runs.

#include "mainwindow/valuelist/list_print_layout.h"
#include "mainwindow/valuelist/list_settings.h"
#include "mainwindow/valuelist/main_list_table.h"

#include <QString>

#include <cstdint>
#include <functional>

class QWidget;

namespace reports::print {
class tMyVPE;
}

namespace mainwindow::ui {

// What the pages show besides the table.
struct ValueListPrintSource {
    valuelist::MainListTable* table = nullptr;
    valuelist::ValueListPrintTexts texts;  // the user's own page header
    QString currentFile;                   // the open data file
    QString diagramTitle;                  // of the bound diagram; empty when none
    bool boundToDiagram = false;
    bool filtered = false;  // the filtered list of a second instance
    QString dataPath;       // its folder of the first loaded file
};

// Draws every page into the open document. cancelled is asked before each cell; false when it
// answered true (the pages are then incomplete). status, when set, gets the page-building line.
bool buildValueListPages(reports::print::tMyVPE& document, const ValueListPrintSource& source,
                         const std::function<bool()>& cancelled,
                         const std::function<void(const QString&)>& status = {});

// The layout values of the document (Arial 11 bold measured on it).
valuelist::PrintLayout valueListLayout(reports::print::tMyVPE& document, int headerRows, int lines, int rows);

// The print button of window: builds the pages of source (the page header texts and the open data
// file are added here) with the progress window and shows the preview until it closes. busy switches
// the window's busy state: true before the job, false after it.
void printValueList(QWidget& window, ValueListPrintSource source, const std::function<void(bool busy)>& busy);
// A value-list printout runs.
bool valueListPrintRunning();

}  // namespace mainwindow::ui
