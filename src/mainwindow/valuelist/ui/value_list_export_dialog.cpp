#include "mainwindow/valuelist/ui/value_list_export_dialog.h"

#include "foundation/dialogs/file_dialogs.h"
#include "foundation/dialogs/message_box.h"
#include "foundation/settings/folders.h"
#include "foundation/settings/ini_document.h"
#include "foundation/settings/program_folder.h"
#include "foundation/text/lang.h"

#include <QDir>

#include <QFileDialog>
#include <QFileInfo>

namespace mainwindow::valuelist::ui {

namespace {

namespace fd = foundation::dialogs;
using foundation::text::GetText;

// The save dialog's file types, in the order of the export kinds.
const QStringList& exportFileTypes() {
    static const QStringList types{
        QStringLiteral("Microsoft Excel 5.0 (*.XLS)"), QStringLiteral("Microsoft Excel 4.0 (*.XLS)"),
        QStringLiteral("Microsoft Excel 3.0 (*.XLS)"), QStringLiteral("ASCII Textdatei (*.TXT)")};
    return types;
}

QString exportStartFolder() {
    const QString folder = foundation::settings::welcherPfad(3, true);
    return QFileInfo(folder).isDir() ? folder : foundation::settings::programmPfad();
}

}  // namespace

QString exportFailedText(const ExportResult& result) {
    return GetText(0, QStringLiteral("StResExportFailed")).arg(result.error);
}

QString exportShortenedText(const ExportResult& result) {
    return GetText(0, QStringLiteral("StResExportShortened"))
        .arg(result.dataRowsWritten)
        .arg(result.fileName);
}

ExportResult ExportIt(QWidget* parent, const ShownValueList& list, const QString& fileName, int kind) {
    QString name = fileName;
    if (name.isEmpty()) {
        const auto chooser =
            fd::makeFileDialog(parent, fd::FileDialogMode::Save, exportStartFolder(),
                               {exportFileTypes(), QStringLiteral("XLS")});
        QFileDialog& dialog = *chooser;
        dialog.selectNameFilter(exportFileTypes().value(normalisedExportKind(readExportKind()) - 1));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        name = dialog.selectedFiles().constFirst();
        kind = normalisedExportKind(static_cast<int>(exportFileTypes().indexOf(dialog.selectedNameFilter())) +
                                    1);
        try {
            foundation::settings::SetWelcherPfad(3, QFileInfo(name).absolutePath());
            writeExportKind(kind);
        } catch (const foundation::settings::IniWriteError&) {
            // The choice is not remembered; the export still runs.
        }
    }
    const ExportResult result = exportShownList(list, name, kind, [] {
        return fd::ShowMessageBox(GetText(2013, QStringLiteral("StResExportExcel")), fd::mt::Warning,
                                  fd::mb::Yes | fd::mb::No, false, 0) == fd::mr::Yes;
    });
    if (!result.error.isEmpty())
        fd::ShowMessageBox(exportFailedText(result), fd::mt::Error, fd::mb::OK, false, 0);
    else if (result.truncated)
        fd::ShowMessageBox(exportShortenedText(result), fd::mt::Information, fd::mb::OK, false, 0);
    return result;
}

}  // namespace mainwindow::valuelist::ui
