/*
 * Divides the printable area into whole rows and columns and places each cell on its page.
 * computePrintLayout turns the measured texts into cell sizes and page counts; the box functions
 * and pageOfCell then only read that layout. They take row and column numbers of the whole table
 * and reduce them to a position on the page by modulo.
 */
#include "mainwindow/valuelist/list_print_layout.h"

#include <algorithm>
#include <cmath>

namespace mainwindow::valuelist {

namespace {
int printRoundedWidth(double value) {
    return static_cast<int>(std::nearbyint(value));
}
// Division rounded up: 15 lines at 7 columns a page give (15 + 6) / 7 = 3 pages. Zero or negative
// counts give 0, which the caller raises to one page.
int printCeilDiv(int a, int b) {
    return a <= 0 ? 0 : (a + b - 1) / b;
}
}  // namespace

PrintLayout computePrintLayout(const PrintTextMeasures& m, const PrintArea& clientRect, int headerRows,
                               int lines, int rowEntries) {
    PrintLayout l;
    l.rowNumberWidth = printRoundedWidth(m.rowNumberText * 1.15);
    l.timeWidth = printRoundedWidth(m.timeText * 1.15);
    l.valueWidth = std::max(1, printRoundedWidth(m.valueText * 1.15));
    l.rowHeight = std::max(1, printRoundedWidth(m.valueHeight * 1.05));
    l.area = clientRect;
    l.area.top += kPrintHeaderBand;
    const int width = l.area.right - l.area.left - l.rowNumberWidth - l.timeWidth;
    const int height = l.area.bottom - l.area.top;
    l.columnsPerPage = std::max(1, width / l.valueWidth);
    // The space left over is shared among the columns: a width of 1700 with values of 230 holds 7
    // columns, which then become 242 wide.
    if (width > 0)
        l.valueWidth = std::max(1, width / l.columnsPerPage);
    // The header rows are as high as the data rows and repeat on each page, so they are counted
    // here and taken off in rowsPerPage.
    const int rowsWithHeaders = std::max(1, height / l.rowHeight);
    if (height > 0)
        l.rowHeight = std::max(1, height / rowsWithHeaders);
    l.headerRows = headerRows;
    l.rowsPerPage = std::max(1, rowsWithHeaders - headerRows);
    l.lines = lines;
    l.printedRows = rowEntries + 3;
    l.pagesAcross = std::max(1, printCeilDiv(lines, l.columnsPerPage));
    l.pagesDown = std::max(1, printCeilDiv(l.printedRows, l.rowsPerPage));
    return l;
}

int pageOfCell(const PrintLayout& l, int row, int column) {
    // With 40 rows and 7 columns a page and 2 pages across, row 45 and column 8 land on page 1 * 2
    // + 1 + 1 = 4.
    return (row / l.rowsPerPage) * l.pagesAcross + column / l.columnsPerPage + 1;
}

namespace {
int printRowTop(const PrintLayout& l, int row) {
    return l.area.top + ((row % l.rowsPerPage) + l.headerRows) * l.rowHeight;
}
int printRowBottom(const PrintLayout& l, int top) {
    return reports::print::reachEdge(top, l.rowHeight, l.area.bottom);
}
int printValueLeft(const PrintLayout& l, int column) {
    return l.area.left + l.rowNumberWidth + l.timeWidth + (column % l.columnsPerPage) * l.valueWidth;
}
}  // namespace

CellBox rowNumberBox(const PrintLayout& l, int row) {
    const int top = printRowTop(l, row);
    return {l.area.left, top, l.area.left + l.rowNumberWidth, printRowBottom(l, top)};
}

CellBox timeBox(const PrintLayout& l, int row) {
    const int top = printRowTop(l, row);
    const int left = l.area.left + l.rowNumberWidth;
    return {left, top, left + l.timeWidth, printRowBottom(l, top)};
}

CellBox valueBox(const PrintLayout& l, int row, int column) {
    const int top = printRowTop(l, row);
    const int left = printValueLeft(l, column);
    return {left, top, reports::print::reachEdge(left, l.valueWidth, l.area.right), printRowBottom(l, top)};
}

CellBox headerBox(const PrintLayout& l, int headerRow, int column) {
    const int top = l.area.top + headerRow * l.rowHeight;
    const int left = printValueLeft(l, column);
    return {left, top, reports::print::reachEdge(left, l.valueWidth, l.area.right), top + l.rowHeight};
}

}  // namespace mainwindow::valuelist
