// How a value-list printout is cut into pages, where its cells lie, and the shortening of the paths
// in its page header.
#include "mainwindow/valuelist/list_print_layout.h"

#include <gtest/gtest.h>

namespace mainwindow::valuelist {
namespace {

// Measures that give 3 value columns and 40 rows below 3 header rows on the page below.
PrintTextMeasures printMeasures() {
    return {100, 200, 100, 40};  // widths 115, 230, 115; row height 42
}
PrintArea printClient() {
    // The width is 740: number and time columns, three value columns and 50 spare, too little for
    // a fourth of 115. Below the band, 1816 holds 43 rows of 42 with 10 spare.
    return {0, 0, 115 + 230 + 3 * 115 + 50, kPrintHeaderBand + 43 * 42 + 10};
}

TEST(ListPrintLayout, FiveLinesAndHundredRowsGiveSixPagesAlongTheRowsOfPages) {
    // The 97 entries and 3 statistics rows make 100 printed rows. Five lines at three per page
    // need 2 pages across, and 100 rows at 40 per page need 3 down.
    const PrintLayout l = computePrintLayout(printMeasures(), printClient(), 3, 5, 97);
    EXPECT_EQ(l.columnsPerPage, 3);
    EXPECT_EQ(l.rowsPerPage, 40);
    EXPECT_EQ(l.printedRows, 100);
    EXPECT_EQ(l.pagesAcross, 2);
    EXPECT_EQ(l.pagesDown, 3);
    EXPECT_EQ(l.totalPages(), 6);
    // Integer division: 395 / 3 gives 131, so the columns grow from 115 and two pixels are left
    // over.
    EXPECT_EQ(l.valueWidth, (740 - 345) / 3) << "the value columns share the width";
    EXPECT_EQ(l.rowHeight, 1816 / 43);

    const struct {
        int row;
        int column;
        int page;
    } cases[] = {
        {0, 0, 1}, {39, 2, 1}, {0, 3, 2}, {39, 4, 2}, {40, 0, 3}, {79, 4, 4}, {80, 0, 5}, {99, 4, 6},
    };
    // Pages count from 1, first across and then down. Row 79, column 4 lies in the second band of
    // pages and the second page across: 1 * 2 + 1 + 1 = 4.
    for (const auto& c : cases)
        EXPECT_EQ(pageOfCell(l, c.row, c.column), c.page) << c.row << "," << c.column;
}

TEST(ListPrintLayout, HiddenHeaderRowsGiveRowsToThePage) {
    const PrintLayout all = computePrintLayout(printMeasures(), printClient(), 3, 5, 0);
    const PrintLayout none = computePrintLayout(printMeasures(), printClient(), 0, 5, 0);
    EXPECT_EQ(none.rowsPerPage, all.rowsPerPage + 3);
    EXPECT_EQ(all.printedRows, 3) << "an empty list prints the statistics rows";
    EXPECT_EQ(all.totalPages(), 2);
    // The first row starts directly below the band when no header row is shown.
    EXPECT_EQ(rowNumberBox(none, 0).top, kPrintHeaderBand);
    EXPECT_EQ(rowNumberBox(all, 0).top, kPrintHeaderBand + 3 * all.rowHeight);
    EXPECT_EQ(headerBox(all, 1, 0).top, kPrintHeaderBand + all.rowHeight);
}

TEST(ListPrintLayout, CellBoxes) {
    const PrintLayout l = computePrintLayout(printMeasures(), printClient(), 3, 5, 97);
    const CellBox number = rowNumberBox(l, 41);
    EXPECT_EQ(number.left, 0);
    EXPECT_EQ(number.right, 115);
    EXPECT_EQ(number.top, kPrintHeaderBand + 4 * l.rowHeight) << "row 41 is the second of its page";
    EXPECT_EQ(timeBox(l, 41).left, 115);
    // Column 4 is the second value column of its page (4 % 3 = 1), so it starts one value width
    // after the 345 of the number and time columns.
    EXPECT_EQ(valueBox(l, 41, 4).left, 345 + l.valueWidth);
    // The last column and the last row of a page reach to the edges of the area.
    EXPECT_EQ(valueBox(l, 0, 2).right, l.area.right);
    // Forty-three rows of 42 end 10 short of the area; the last row takes up the rest, while row
    // 38 keeps the plain height.
    EXPECT_EQ(valueBox(l, 39, 0).bottom, l.area.bottom);
    EXPECT_EQ(valueBox(l, 38, 0).bottom, valueBox(l, 38, 0).top + l.rowHeight);
}

TEST(ListPrintLayout, APageTooSmallForOneColumnOrRowStillHoldsOne) {
    // A width of 300 is less than the 345 of the first two columns alone. The 10 entries and 3
    // statistics rows then take 13 pages down for each of the 4 lines.
    const PrintLayout l = computePrintLayout(printMeasures(), {0, 0, 300, 200}, 3, 4, 10);
    EXPECT_EQ(l.columnsPerPage, 1);
    EXPECT_EQ(l.rowsPerPage, 1);
    EXPECT_EQ(l.totalPages(), 4 * 13);
    EXPECT_EQ(pageOfCell(l, 12, 3), 52);
}

TEST(ListPrintLayout, PathShortening) {
    const struct {
        QString path;
        int width;
        QString shown;
    } cases[] = {
        {"/home/user/data/messung.vrg", 100, "/home/user/data/messung.vrg"},
        {"/home/user/data/messung.vrg", 26, "/.../user/data/messung.vrg"},
        {"/home/user/data/messung.vrg", 21, "/.../data/messung.vrg"},
        {"/home/user/data/messung.vrg", 16, "/.../messung.vrg"},
        {"/home/user/data/messung.vrg", 15, ".../messung.vrg"},
        {"/home/user/data/messung.vrg", 5, "messung.vrg"},
        {"C:/Daten/a.vrg", 12, "C:/.../a.vrg"},
        {"C:/Daten/a.vrg", 9, ".../a.vrg"},
        {"relative/folder/a.vrg", 16, ".../folder/a.vrg"},
        {"relative/folder/a.vrg", 15, ".../a.vrg"},
        {"a.vrg", 1, "a.vrg"},
    };
    // The width counts characters here. Folders drop out from the front until the candidate fits,
    // then the root goes too: 16 still holds "/.../messung.vrg", 15 does not. The bare file name
    // is the last resort and is returned even when it is too wide, as with width 5.
    for (const auto& c : cases) {
        const QString shown =
            shortenPrintPath(c.path, [&](const QString& candidate) { return candidate.size() <= c.width; });
        EXPECT_EQ(shown, c.shown) << c.path.toStdString() << " in " << c.width;
    }
}

}  // namespace
}  // namespace mainwindow::valuelist
