/*
 * Prints the report table: it lays the table out in pages, draws it cell by cell and shows the
 * preview. printReportTable sets up the job and the progress window, then buildReportPages hands
 * the work to ReportPages, which creates pages as cells need them. Events are processed after each
 * cell, so the user can cancel meanwhile; the flag g_reportTablePrinting and the window's action
 * state mark the run as busy until it ends.
 */
#include "reports/tables/ui/report_print.h"

#include "events/eventlog/cell_texts.h"
#include "foundation/app/global_notify.h"
#include "foundation/text/date_words.h"
#include "foundation/text/lang.h"
#include "reports/print/ui/cell_box_drawing.h"
#include "reports/print/ui/my_vpe.h"
#include "reports/print/ui/page_ing_status.h"
#include "reports/tables/ui/report_window.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QLabel>

#include <cmath>

namespace reports::tables::ui {

namespace {

using foundation::text::GetText;
using print::kBlack;
using print::printCell;
using print::setPrintFont;
using print::setPrintPen;
using print::TextAlign;
using print::tMyVPE;

// One report-table printout at a time, whichever window asks.
bool g_reportTablePrinting = false;

constexpr int kReportCellFontSize = 10;

// Holds references to the document, source, table and status function, so all of them must outlive
// it. The table is read while events are being processed and must not be rebuilt before build
// returns.
class ReportPages {
public:
    ReportPages(tMyVPE& doc, const ReportPrintSource& source, const std::function<void(const QString&)>& status)
        : doc_(doc), src_(source), table_(*source.table), status_(status) {}

    bool build(const std::function<bool()>& cancelled) {
        // The layout comes first because the page header already needs its row height and page
        // total. Page 1 must exist by now; an empty table gives that page with its header only.
        layout_ = reportPrintLayout(doc_, table_.lineCount(), table_.rowCount());
        drawPageHeader(1);
        for (int a = 0; a < table_.rowCount(); ++a) {
            for (int c = 0; c < table_.lineCount(); ++c) {
                if (cancelled && cancelled())
                    return false;
                drawCell(a, c);
                QCoreApplication::processEvents();
            }
        }
        return true;
    }

private:
    void drawCell(int a, int c) {
        const int page = reportPageOfCell(layout_, a, c);
        // Adding one page is enough: cells come row by row, and their page number never exceeds
        // the highest one so far by more than 1.
        if (doc_.GetPageCount() < page) {
            doc_.NewPage();
            drawPageHeader(doc_.GetPageCount());
        }
        // Needed for each cell, since every row runs over all pages across: with 3 of them, the
        // order is 1, 2, 3 and then 1 again.
        doc_.SetCurrentPage(page);
        // The first value column on a page also brings the number and label columns, so each page
        // can be read alone. With 9 columns per page this happens at c = 0, 9, 18.
        if (c % layout_.columnsPerPage == 0) {
            drawTableCell(a, -2, 0);
            drawTableCell(a, -1, 1);
        }
        drawTableCell(a, c, kReportFirstLineColumn + c);
    }

    // printColumn places the box (-2 and -1 are the fixed columns), while tableColumn picks the
    // text from the table, where the same columns are 0 and 1.
    void drawTableCell(int a, int printColumn, int tableColumn) {
        const print::CellBox box = reportCellBox(layout_, a, printColumn);
        printCell(doc_, box, table_.cell(a, tableColumn).text, TextAlign::Right, kBlack, table_.isBold(a),
                  kReportCellFontSize);
        // The first data row and the first footer row are set off by a heavy line.
        if (a == kReportHeaderRows || a == table_.firstFooterRow()) {
            setPrintPen(doc_, 5);
            doc_.Line(box.left, box.top, box.right, box.top);
            setPrintPen(doc_, 1);
        }
    }

    void drawPageHeader(int page) {
        const print::UnitRect client = doc_.GetClientRect();
        setPrintFont(doc_, 12, true);
        doc_.VPEngine.SetAlignment(TextAlign::Left);
        const int h12 = doc_.TextHeight(QStringLiteral("QWgqy"));
        const QDate today = QDate(1899, 12, 30).addDays(
            static_cast<qint64>(std::floor(foundation::app::tGlobalNotifyObject::Now())));
        doc_.TextOut(client.left + 10, client.top + 10, foundation::text::dateInWords(today));
        const QString fileLine = GetText(1825, QStringLiteral("StResBericht11")) + QLatin1Char(' ') +
                                 QFileInfo(src_.dataFile).fileName();
        doc_.TextOut(client.left + 10, client.top + h12 + 10, fileLine);
        if (!src_.coverage.isEmpty()) {
            // Smaller, after the data file, on the same base line: the band above the table is full.
            const int x = client.left + 10 + doc_.TextWidth(fileLine + QStringLiteral("WW"));
            setPrintFont(doc_, 8, false);
            // The file line ends at 2 * h12 + 10 below the top, so taking off the small font's
            // height makes both texts end level. With h12 = 42 and a small height of 28, the line
            // ends at 94 and this text starts at 66.
            doc_.TextOut(x, client.top + 2 * h12 + 10 - doc_.TextHeight(QStringLiteral("QWgqy")),
                         src_.coverage);
        }
        setPrintFont(doc_, 16, true);
        doc_.VPEngine.SetAlignment(TextAlign::Right);
        doc_.Write(client.left + 10, client.top + 10, client.right - 10, client.top + kReportPrintHeaderBand,
                   src_.caption);
        setPrintFont(doc_, 8, false);
        setPrintPen(doc_, 5);
        doc_.Line(client.left, client.top + kReportPrintHeaderBand, client.right, client.top + kReportPrintHeaderBand);
        setPrintPen(doc_, 1);
        doc_.VPEngine.SetAlignment(TextAlign::Right);
        const QString number = QStringLiteral("- %1 / %2 -").arg(page).arg(layout_.totalPages());
        // The box is made wider than the number by the four W and 15 percent, and sits one row
        // height above the band's lower line.
        const int v = static_cast<int>(
            std::nearbyint(1.15 * doc_.TextWidth(QStringLiteral("WW") + number + QStringLiteral("WW"))));
        doc_.Write(client.right - v - 10, client.top + kReportPrintHeaderBand - layout_.rowHeight, client.right - 10,
                   client.top + kReportPrintHeaderBand, number);
        doc_.VPEngine.SetAlignment(TextAlign::Left);
        if (status_)
            status_(events::eventlog::fillTexts(GetText(1202, QStringLiteral("StResMainListBuildPage")),
                                                {QString::number(page), QString::number(layout_.totalPages())}));
    }

    tMyVPE& doc_;
    const ReportPrintSource& src_;
    const ReportTable& table_;
    const std::function<void(const QString&)>& status_;
    ReportPrintLayout layout_;
};

}  // namespace

ReportPrintLayout reportPrintLayout(tMyVPE& doc, int lines, int rows) {
    // Bold is the wider case, and the header rows and some footer rows are bold, so cells measured
    // this way suit both weights.
    setPrintFont(doc, kReportCellFontSize, true);
    const int width = doc.TextWidth(QStringLiteral("8888888,88"));
    const int height = doc.TextHeight(QStringLiteral("8888888,88"));
    const print::UnitRect client = doc.GetClientRect();
    return computeReportPrintLayout(width, height, {client.left, client.top, client.right, client.bottom}, lines,
                                    rows);
}

bool buildReportPages(tMyVPE& doc, const ReportPrintSource& source, const std::function<bool()>& cancelled,
                      const std::function<void(const QString&)>& status) {
    // Pages are created by drawCell alone; an automatic break would add pages that
    // reportPageOfCell does not count.
    doc.VPEngine.SetAutoBreak(false);
    setPrintFont(doc, kReportCellFontSize, false);
    ReportPages pages(doc, source, status);
    return pages.build(cancelled);
}

bool reportTablePrintRunning() {
    return g_reportTablePrinting;
}

void printReportTable(TFrmBerichte& window) {
    // The events processed while drawing can bring in a second print request, which ends here.
    if (print::MyVPE() != nullptr || g_reportTablePrinting)
        return;
    g_reportTablePrinting = true;
    window.setInAction(true);
    auto* hub = foundation::app::GlobalNotify();
    // Whatever happens, the flag, the cancel handler and the action state are given back.
    struct Restore {
        // Declared before the job, so it is destroyed after it: the flag is released only when the
        // job is gone, also on the early return or an exception.
        TFrmBerichte& window;
        foundation::app::tGlobalNotifyObject* hub;
        ~Restore() {
            if (hub)
                hub->setUserCancel({});
            g_reportTablePrinting = false;
            window.setInAction(false);
        }
    } restore{window, hub};
    print::PrintJob job(&window);
    if (!job)
        return;
    job->SetCaption(GetText(1083, QStringLiteral("StResMULTIDIAPAS2774")));
    job->BeginDoc();
    ReportPrintSource source;
    source.table = &window.table();
    source.caption = window.windowTitle();
    source.dataFile = hub ? hub->currentFile() : QString();
    source.coverage = window.coverageLabel()->text();
    bool complete = false;
    {
        print::TfrmPageIngStatus progress(&window);
        progress.show();
        // Cleared before drawing starts, or a cancel left over from earlier would stop the run at
        // its first cell.
        window.clearCancelled();
        if (hub)
            hub->setUserCancel([&window] { window.cancel(); });
        complete = buildReportPages(
            *job, source, [&window] { return window.cancelled(); },
            [&progress](const QString& t) { progress.setVariable1String(t); });
        if (hub)
            hub->setUserCancel({});
    }
    // The second test catches a cancel that arrives while events are processed after the last
    // cell, when build has already stopped asking and returns true.
    if (complete && !window.cancelled()) {
        job->SetCurrentPage(1);
        job.PreviewAndWait([](tMyVPE& sender) { sender.HidePreview(); });
    }
}

}  // namespace reports::tables::ui
