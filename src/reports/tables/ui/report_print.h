#pragma once
// The printout of a report table: the table cut into pages of k value columns and m rows, each page
// with its header (date, data file, what of the period its samples cover, caption, "- p / n -"), every page's
// rows led by their number and label cells; then the preview. One report-table printout at a time in the
// program, and none while another print job (a value-list printout, say) holds the print document. Main
// thread only.

#include "reports/tables/report_table.h"

#include <QString>

#include <functional>

namespace reports::print {
class tMyVPE;
}

namespace reports::tables::ui {

class TFrmBerichte;

// What the page header shows besides the table.
struct ReportPrintSource {
    const ReportTable* table = nullptr;
    QString caption;   // the window's caption
    QString dataFile;  // the current data file; its name without folder is printed
    QString coverage;  // what of the period the samples cover (reportCoverageText)
};

// The layout of the document (Arial 10 bold measured on it).
ReportPrintLayout reportPrintLayout(print::tMyVPE& document, int lines, int rows);

// Draws the pages into the open document, adding pages as cells need them. cancelled is asked before
// each cell; false when it answered true. status, when set, gets the page-building line.
bool buildReportPages(print::tMyVPE& document, const ReportPrintSource& source,
                      const std::function<bool()>& cancelled,
                      const std::function<void(const QString&)>& status = {});

// The print button: the pages with the progress window, then the preview until it closes.
void printReportTable(TFrmBerichte& window);
// A report-table printout runs (in any report window).
bool reportTablePrintRunning();

}  // namespace reports::tables::ui
