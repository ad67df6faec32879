#pragma once
// What the report table window shows of a time report (day, month or year), without a window: the
// cells with their texts, export kinds and weights, the caption, stepping to the previous or next
// period, the report a double click opens, and how a printout cuts the table into pages.
//
// For n lines and s slots the table has 3 header rows (the line's device and channel, split at its
// first "/", and its unit), s data rows (slot number, label, the slot's mean or, for a line of a sum
// unit, its sum) and 8 footer rows (minimum and maximum with the date and time they were reached, the
// mean of the slot means, the total of the slot sums): s + 11 rows and n + 2 columns.
//
// Main thread only.

#include "reports/print/cell_box.h"
#include "reports/tables/map_line.h"
#include "reports/tables/report_definition.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace reports::tables {

inline constexpr int kReportHeaderRows = 3;
inline constexpr int kReportFooterRows = 8;
inline constexpr int kReportFirstLineColumn = 2;

// Export kinds of a cell (the cell writers' kinds).
inline constexpr std::uint16_t kReportCellInteger = 2;
inline constexpr std::uint16_t kReportCellNumber = 4;
inline constexpr std::uint16_t kReportCellText = 8;

struct ReportCell {
    QString text;
    std::uint16_t kind = kReportCellText;
};

class ReportTable {
public:
    // The cells of the engine's last run of the definition; its cursor is moved. An engine without
    // slots still gives the header and footer rows; a definition without lines gives no rows.
    void build(tMapLine& engine, const TSelbrookReportClass& definition);

    int rowCount() const { return static_cast<int>(cells_.size()); }
    int columnCount() const { return columns_; }
    int lineCount() const { return columns_ > kReportFirstLineColumn ? columns_ - kReportFirstLineColumn : 0; }
    // An empty text cell outside the table.
    const ReportCell& cell(int row, int column) const;
    bool isBold(int row) const;
    // A slot's row (between the header and the footer rows).
    bool isDataRow(int row) const { return row >= kReportHeaderRows && row < rowCount() - kReportFooterRows; }
    // The first footer row.
    int firstFooterRow() const { return rowCount() - kReportFooterRows; }

private:
    std::vector<std::vector<ReportCell>> cells_;
    int columns_ = 0;
};

// The window's caption: catalogue text 1818 and the start date "dd.MM.yyyy" (with the time "HH:mm" when
// not midnight) of a day report, 1819 with "month / year" of a month report, 1820 with the year of a
// year report.
QString reportCaption(const TSelbrookReportClass& definition);

// What the report covers of its period: the label of the MKT report's actual period and the date and
// time of the first and the last sample within the report's slots ("first -> last"), dashes when
// there is none.
QString reportCoverageText(const tMapLine& engine);

// The start of the previous (direction -1) or next (+1) period of a day, month or year report, kept
// within 1.1.1992 and the last period of 2127.
double steppedReportStart(double start, std::uint8_t reportType, int direction);

// The report behind a data row of a month (a day report) or year report (a month report); none for a
// day report or a row that holds no slot. The engine's cursor moves to the slot.
std::optional<TSelbrookReportClass> subReportOfRow(tMapLine& engine, const TSelbrookReportClass& definition,
                                                   int row);

// Floating date-times (days since 30.12.1899) of a calendar day at midnight.
double reportDateValue(int year, int month, int day);

// ---- the printout's pages, in 0.1 mm

struct ReportPrintArea {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct ReportPrintLayout {
    ReportPrintArea area;  // the client rectangle below the 100 band of the page header
    int cellWidth = 1;
    int rowHeight = 1;
    int columnsPerPage = 1;  // value columns beside the number and label columns
    int rowsPerPage = 1;
    int lines = 0;
    int rows = 0;
    int pagesAcross = 1;
    int pagesDown = 1;
    int totalPages() const { return pagesAcross * pagesDown; }
};

// The page header's band above the table.
inline constexpr int kReportPrintHeaderBand = 100;

// From the bold width and height of "8888888,88". A page narrower than three cells still gets one
// value column, and one lower than a row one row.
ReportPrintLayout computeReportPrintLayout(int textWidth, int textHeight, const ReportPrintArea& client, int lines,
                                           int rows);
// The page (1-based) of table row a and line column c (0-based).
int reportPageOfCell(const ReportPrintLayout& layout, int row, int column);

// Column -2 is the number column, -1 the label column, 0 … the line columns; the boxes follow the
// print layer's cell-box rule.
print::CellBox reportCellBox(const ReportPrintLayout& layout, int row, int column);

}  // namespace reports::tables
