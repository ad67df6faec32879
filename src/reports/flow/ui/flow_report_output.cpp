/*
 * Saves a prepared flow report to a file and shows it in a preview window that has its own save
 * button. The preview takes a print job, draws the report into it and adds the button to the
 * toolbar; a click asks for a file name and passes it to the same saving function that callers can
 * use directly. The report is borrowed, so it must outlive the call.
 */
#include "reports/flow/ui/flow_report_output.h"

#include "foundation/dialogs/file_dialogs.h"
#include "foundation/dialogs/message_box.h"
#include "foundation/text/lang.h"
#include "foundation/util/ansi.h"
#include "foundation/util/whole_file.h"
#include "reports/flow/flow_layouts.h"
#include "reports/print/form/form_rtf.h"
#include "reports/print/ui/form_output.h"
#include "reports/print/ui/form_registration.h"
#include "reports/print/ui/my_vpe.h"
#include "reports/print/ui/preview_form.h"

#include <QAction>
#include <QToolBar>

// The memo texts of both layouts reach the catalogue through mklswitch-collect.
VRG_REGISTER_FORM_REPORT("reports", "TfrmReportForm", reports::flow::makeSumReportLayout)
VRG_REGISTER_FORM_REPORT("reports", "TfrmReportForm", reports::flow::makeStandardReportLayout)

namespace reports::flow::ui {

bool saveFlowReport(const print::form::PreparedReport& report, const QString& file) {
    // The suffix is compared without regard to case, so "Juni.RTF" is also written as a table.
    const QByteArray bytes = file.endsWith(QStringLiteral(".rtf"), Qt::CaseInsensitive)
                                 ? print::form::exportRtf(report, 1.3)
                                 : foundation::util::toAnsi(print::form::exportCsv(report));
    foundation::util::WholeFile out(file);
    // The chain stops at the first failure: after a failed open or a short write, commit is not
    // reached.
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
}

bool previewFlowReport(const print::form::PreparedReport& report, const QString& caption,
                       QWidget* mainWindow) {
    print::PrintJob job(mainWindow);
    if (!job) {
        return false;
    }
    job->SetCaption(caption);
    print::DrawPreparedReport(*job, report);
    print::TfrmPreviewForm* preview = job->PreviewForm();
    QAction* save = preview->toolBar()->addAction(QStringLiteral("Speichern..."));
    save->setObjectName(QStringLiteral("acSaveReport"));
    QObject::connect(save, &QAction::triggered, preview, [preview, &report] {
        const QString file = foundation::dialogs::chooseFileToSave(
            preview, QString(),
            foundation::dialogs::FileKind{{QStringLiteral("CSV (*.csv)"), QStringLiteral("RTF (*.rtf)")}, QString()});
        // A cancelled choice gives an empty name and ends without a message.
        if (!file.isEmpty() && !saveFlowReport(report, file)) {
            namespace fd = foundation::dialogs;
            fd::ShowMessageBox(
                foundation::text::GetText(0, QStringLiteral("StResReportNotWritten")).arg(file),
                fd::mt::Error, fd::mb::OK, true, 0);
        }
    });
    // Blocks until the preview closes, which keeps the report captured by reference valid for the
    // save button.
    job.PreviewAndWait();
    return true;
}

}  // namespace reports::flow::ui
