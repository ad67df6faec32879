#include "reports/mkt/ui/mkt_report_form.h"

#include "reports/print/ui/form_output.h"
#include "reports/print/ui/form_registration.h"

VRG_REGISTER_FORM_REPORT("reports", "TfrmMKTReport", reports::mkt::makeMktReportLayout)

namespace reports::mkt::ui {

namespace {
const QString kCaption = QStringLiteral("MKT Stabilitätsreport");
}

TfrmMKTReport::TfrmMKTReport(const TMKTExecutor& executor, const QString& dataFolder)
    : report_(makeMktReportLayout()), binding_(*report_, executor, dataFolder) {
    iterator_.SetUseBlankAsCaption(false);
    iterator_.SetReport(report_.get());
    iterator_.Loaded();
}

print::form::PreparedReport TfrmMKTReport::prepare() const {
    return print::form::PrepareReport(*report_);
}

void TfrmMKTReport::doReport(QWidget* mainWindow) {
    print::PreviewReport(prepare(), kCaption, mainWindow);
}

bool TfrmMKTReport::print(QWidget* mainWindow) {
    return print::PrintReport(prepare(), kCaption, mainWindow);
}

bool TfrmMKTReport::writePdf(const QString& file, QWidget* mainWindow) {
    return print::WriteReportPdf(prepare(), kCaption, file, mainWindow);
}

}  // namespace reports::mkt::ui
