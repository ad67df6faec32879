/*
 * Asks where and in which format an export is saved, and remembers both answers for the next time.
 * Export kinds count from 1 and the filter list from 0, so chooseExportFile subtracts 1 to
 * preselect a filter and adds 1 to read it back. Folder 3 serves both as the start and as the
 * place where the chosen folder is kept.
 */
#include "reports/print/ui/export_file_choice.h"

#include "foundation/dialogs/file_dialogs.h"
#include "foundation/settings/folders.h"
#include "foundation/settings/ini_document.h"
#include "foundation/settings/program_folder.h"
#include "reports/print/export_kinds.h"
#include "reports/print/printer_settings.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace reports::print::ui {

namespace {

namespace fd = foundation::dialogs;

// The save dialog's file types, in the order of the export kinds.
const QStringList& exportFileTypes() {
    static const QStringList types{
        QStringLiteral("Microsoft Excel 5.0 (*.XLS)"), QStringLiteral("Microsoft Excel 4.0 (*.XLS)"),
        QStringLiteral("Microsoft Excel 3.0 (*.XLS)"), QStringLiteral("ASCII Textdatei (*.TXT)")};
    return types;
}

QString exportStartFolder() {
    const QString folder = foundation::settings::welcherPfad(3, true);
    // A remembered folder may have been deleted since; the dialog then starts in the program
    // folder.
    return QFileInfo(folder).isDir() ? folder : foundation::settings::programmPfad();
}

}  // namespace

std::optional<ExportFileChoice> chooseExportFile(QWidget* parent) {
    const auto chooser = fd::makeFileDialog(parent, fd::FileDialogMode::Save, exportStartFolder(),
                                            {exportFileTypes(), QStringLiteral("XLS")});
    QFileDialog& dialog = *chooser;
    dialog.selectNameFilter(exportFileTypes().value(normalisedExportKind(readExportKind()) - 1));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    ExportFileChoice choice;
    choice.fileName = dialog.selectedFiles().constFirst();
    // The text filter has index 3 and gives kind 4. A filter not found gives -1 and thus 0, which
    // is left to normalisedExportKind.
    choice.kind =
        normalisedExportKind(static_cast<int>(exportFileTypes().indexOf(dialog.selectedNameFilter())) + 1);
    try {
        foundation::settings::SetWelcherPfad(3, QFileInfo(choice.fileName).absolutePath());
        writeExportKind(choice.kind);
    } catch (const foundation::settings::IniWriteError&) {
        // The choice is not remembered; the export still runs.
    }
    return choice;
}

}  // namespace reports::print::ui
