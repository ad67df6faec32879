#include "measuring/ui/editors/editor_files.h"

#include "foundation/dialogs/file_dialogs.h"
#include "foundation/settings/folders.h"
#include "foundation/settings/program_folder.h"

#include <QFileDialog>
#include <QFileInfo>

namespace measuring::editors {

namespace {

// A function-local static, so it is built on first use and can be replaced through the returned
// reference.
FileChooser& chooser() {
    static FileChooser instance;
    return instance;
}

QString askUser(QWidget* parent, const FileChoice& choice) {
    namespace fd = foundation::dialogs;
    // The overwrite question is the dialog's own (on unless switched off).
    const auto dialog = fd::makeFileDialog(parent, choice.save ? fd::FileDialogMode::Save : fd::FileDialogMode::Open,
                                           choice.folder, fd::FileKind{{choice.filter}, choice.defaultSuffix});
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    return dialog->selectedFiles().constFirst();
}

}  // namespace

QString chooseFile(QWidget* parent, FileChoice choice) {
    choice.folder = foundation::settings::welcherPfad(choice.folderKind, false);
    if (choice.folder.isEmpty())
        choice.folder = foundation::settings::programmPfad();
    const QString file = chooser() ? chooser()(choice) : askUser(parent, choice);
    // A cancelled choice gives an empty name and so leaves the remembered folder as it was.
    if (!file.isEmpty())
        foundation::settings::SetWelcherPfad(choice.folderKind, QFileInfo(file).absolutePath());
    return file;
}

void setFileChooser(FileChooser chooser_) {
    chooser() = std::move(chooser_);
}

}  // namespace measuring::editors
