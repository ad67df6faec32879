#pragma once
// The export of a report table into a spreadsheet (BIFF5, BIFF4, BIFF3) or text file: three head cells
// (catalogue text 1825 with the data file's name, the caption below), then the table two rows down.
// In a spreadsheet a number cell is written as a number and a slot number as an integer; a text file
// holds every cell as text. The hub's progress bar runs over the cells, and its user cancel (Esc)
// stops the export at the next cell, keeping the cells written so far. Main thread only.

#include "reports/tables/report_table.h"

#include <QString>

namespace reports::tables {

// The rows above the table.
inline constexpr int kReportExportHeadRows = 2;

struct ReportExportResult {
    QString fileName;  // with the kind's extension
    bool cancelled = false;
    QString error;  // the file could not be created or written (names the file); empty when it was
};

ReportExportResult exportReportTable(const ReportTable& table, const QString& caption, const QString& dataFile,
                                     const QString& fileName, int kind);

// A cell's text as it goes to the file: the first line break becomes " / ", outer blanks go.
QString reportExportText(const QString& text);

}  // namespace reports::tables
