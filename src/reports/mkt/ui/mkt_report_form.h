#pragma once
// `TfrmMKTReport`: the MKT report of the job copy. It holds the "MKTReport" layout bound to the
// executor's results, translates the layout's fixed texts (`TFReportIterator`, blanks keep the
// layout's text) and shows the prepared report in the preview, or prints it or writes it as PDF.
//
// Main thread only.

#include "reports/mkt/mkt_report.h"
#include "reports/print/form/form_prepare.h"
#include "reports/print/form/form_translation.h"

#include <QString>

#include <memory>

class QWidget;

namespace reports::mkt::ui {

class TfrmMKTReport {
public:
    TfrmMKTReport(const TMKTExecutor& executor, const QString& dataFolder);

    print::form::FormReport& report() { return *report_; }
    print::form::PreparedReport prepare() const;

    // `doReport`: prepares the report and returns when the preview was closed.
    void doReport(QWidget* mainWindow = nullptr);
    bool writePdf(const QString& file, QWidget* mainWindow = nullptr);
    bool print(QWidget* mainWindow = nullptr);

private:
    std::unique_ptr<print::form::FormReport> report_;
    MktReportBinding binding_;
    print::form::TFReportIterator iterator_{QStringLiteral("TfrmMKTReport")};
};

}  // namespace reports::mkt::ui
