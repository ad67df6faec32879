#include "measuring/ui/editors/editor_files.h"

#include "foundation/settings/folders.h"
#include "foundation/settings/program_folder.h"

#include <QFileDialog>
#include <QFileInfo>

namespace measuring::editors {

namespace {

FileChooser& chooser() {
    static FileChooser instance;
    return instance;
}

QString askUser(QWidget* parent, const FileChoice& choice) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(choice.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(choice.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(choice.filter);
    dialog.setDefaultSuffix(choice.defaultSuffix);
    dialog.setDirectory(choice.folder);
    // The overwrite question is the dialog's own (on unless switched off).
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

}  // namespace

QString chooseFile(QWidget* parent, FileChoice choice) {
    choice.folder = foundation::settings::welcherPfad(choice.folderKind, false);
    if (choice.folder.isEmpty())
        choice.folder = foundation::settings::programmPfad();
    const QString file = chooser() ? chooser()(choice) : askUser(parent, choice);
    if (!file.isEmpty())
        foundation::settings::SetWelcherPfad(choice.folderKind, QFileInfo(file).absolutePath());
    return file;
}

void setFileChooser(FileChooser chooser_) {
    chooser() = std::move(chooser_);
}

}  // namespace measuring::editors
