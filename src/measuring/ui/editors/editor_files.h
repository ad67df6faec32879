#pragma once
// The open and save dialogs of the editors and the averaging dialog: each starts in its folder kind of
// the settings section "PATHS" (the program folder when that is empty) and stores the folder of the
// chosen file back as that kind. Tests answer the dialogs through setFileChooser. Main thread.

#include <QString>

#include <functional>

class QWidget;

namespace measuring::editors {

struct FileChoice {
    bool save = false;
    QString filter;         // "Variablendateien (*.VAR)"
    QString defaultSuffix;  // "VAR"
    int folderKind = 0;
    QString folder;  // filled in by chooseFile: where the dialog starts
};

// The chosen file, or empty when the dialog was cancelled.
QString chooseFile(QWidget* parent, FileChoice choice);

// Answers the dialogs in place of the user (tests); an empty chooser brings the dialogs back.
using FileChooser = std::function<QString(const FileChoice& choice)>;
void setFileChooser(FileChooser chooser);

}  // namespace measuring::editors
