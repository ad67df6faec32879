/*
 * Puts the user's dialogs around exportShownList: the file choice before it, the size question as
 * a callback during it and at most one message box after it.
 */
#include "mainwindow/valuelist/ui/value_list_export_dialog.h"

#include "foundation/dialogs/message_box.h"
#include "foundation/text/lang.h"
#include "reports/print/ui/export_file_choice.h"

namespace mainwindow::valuelist::ui {

namespace {

namespace fd = foundation::dialogs;
using foundation::text::GetText;

}  // namespace

QString exportFailedText(const ExportResult& result) {
    return GetText(0, QStringLiteral("StResExportFailed")).arg(result.error);
}

QString exportShortenedText(const ExportResult& result) {
    // The lowest-numbered placeholder takes the row count and the next one the file name, so a
    // translation may reorder them but not swap their numbers.
    return GetText(0, QStringLiteral("StResExportShortened"))
        .arg(result.dataRowsWritten)
        .arg(result.fileName);
}

ExportResult ExportIt(QWidget* parent, const ShownValueList& list, const QString& fileName, int kind) {
    QString name = fileName;
    if (name.isEmpty()) {
        const std::optional<reports::print::ui::ExportFileChoice> choice =
            reports::print::ui::chooseExportFile(parent);
        if (!choice)
            return {};
        name = choice->fileName;
        kind = choice->kind;
    }
    // The question is asked only if the export calls back; an answer other than Yes counts as a
    // refusal.
    const ExportResult result = exportShownList(list, name, kind, [] {
        return fd::ShowMessageBox(GetText(2013, QStringLiteral("StResExportExcel")), fd::mt::Warning,
                                  fd::mb::Yes | fd::mb::No, false, 0) == fd::mr::Yes;
    });
    // An error takes precedence, so a failed file is not also announced as shortened.
    if (!result.error.isEmpty())
        fd::ShowMessageBox(exportFailedText(result), fd::mt::Error, fd::mb::OK, false, 0);
    else if (result.truncated)
        fd::ShowMessageBox(exportShortenedText(result), fd::mt::Information, fd::mb::OK, false, 0);
    return result;
}

}  // namespace mainwindow::valuelist::ui
