#pragma once
// How a value list is cut into pages: the layout values of one printout, which page a cell lands on,
// where its box lies, and the shortening of a long path for the page header. Pure functions; the
// printout (ui/valuelist/value_list_print.h) measures the texts and draws.
//
// All coordinates are in 0.1 mm. The table is cut into blocks of rows and blocks of columns; the
// pages run along the rows of pages: page 1 holds the first rows with the first columns, page 2 the
// same rows with the next columns, and so on.

#include "reports/print/cell_box.h"
#include "reports/print/path_shortening.h"

#include <QString>

namespace mainwindow::valuelist {

// What the printout measured in Arial 11 bold.
struct PrintTextMeasures {
    int rowNumberText = 0;  // TextWidth("88888888")
    int timeText = 0;       // TextWidth("88.88.8888 88:88:88.88")
    int valueText = 0;      // TextWidth("88888888,88")
    int valueHeight = 0;    // TextHeight("88888888,88")
};

struct PrintArea {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct PrintLayout {
    PrintArea area;  // the client rectangle below the page header band
    int rowNumberWidth = 0;
    int timeWidth = 0;
    int valueWidth = 0;
    int rowHeight = 0;
    int columnsPerPage = 1;
    int rowsPerPage = 1;  // data rows of a page, below its header rows
    int headerRows = 0;   // visible header rows (0 to 3)
    int lines = 0;
    int printedRows = 0;  // row entries + 3 statistics rows
    int pagesAcross = 1;
    int pagesDown = 1;
    int totalPages() const { return pagesAcross * pagesDown; }
};

// The height of the page header band.
inline constexpr int kPrintHeaderBand = 180;

// The layout of one printout. A page too narrow or too low for one value column or one row still
// gets one of each, so that nothing divides by zero.
PrintLayout computePrintLayout(const PrintTextMeasures& measures, const PrintArea& clientRect, int headerRows,
                               int lines, int rowEntries);

// The page (1-based) of printed row a and printed column c (both 0-based).
int pageOfCell(const PrintLayout& layout, int row, int column);

// The boxes of a printed row's cells, by the print layer's cell-box rule.
using CellBox = reports::print::CellBox;
CellBox rowNumberBox(const PrintLayout& layout, int row);
CellBox timeBox(const PrintLayout& layout, int row);
CellBox valueBox(const PrintLayout& layout, int row, int column);
// Header row h (0-based among the visible ones) above column c.
CellBox headerBox(const PrintLayout& layout, int headerRow, int column);

// The shortening of the paths in the page header (the print layer's, shared with other printouts).
using reports::print::shortenPrintPath;

}  // namespace mainwindow::valuelist
