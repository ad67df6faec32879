/*
 * Fills a local definition through two modal dialogs in turn and opens a report window only if
 * both were accepted.
 */
#include "reports/tables/ui/time_report_run.h"

#include "measuring/line/line_view.h"
#include "reports/tables/report_definition.h"
#include "reports/tables/ui/kan_select_bericht.h"
#include "reports/tables/ui/report_window.h"
#include "reports/tables/ui/time_reports_form.h"

namespace reports::tables::ui {

TFrmBerichte* runTimeReport(std::uint8_t reportType, const QString& name, ReportLineList offered,
                            const ReportLineSource& lines, QWidget* parent) {
    TSelbrookReportClass definition;
    definition.SetReportName(name);
    // The type has to be set before the time form gets the definition, because SetMrc() picks the
    // page by it.
    definition.SetReportTyp(reportType);
    ReportLineList chosen;
    {
        TfrmKanSelectBericht choice(std::move(offered), parent);
        choice.SetLineList(&chosen);
        if (choice.exec() != QDialog::Accepted)
            return nullptr;
    }
    for (const measuring::line::TDLine* line : chosen)
        definition.AddKanal(measuring::line::TDLineView(*line).LineHandle());
    {
        TTimeReportsForm time(parent);
        time.SetMrc(&definition);
        if (time.exec() != QDialog::Accepted)
            return nullptr;
    }
    // The window copies the definition, so the local one may end here, and it frees itself on
    // closing, so the caller does not own it.
    auto* window = new TFrmBerichte(lines, parent);
    window->SetSelbrookReportClass(definition);
    window->show();
    return window;
}

}  // namespace reports::tables::ui
