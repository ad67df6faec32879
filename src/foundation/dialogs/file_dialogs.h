#pragma once
// The programs' file dialogs: one place that gives every open and save dialog its file type (name
// filters) and the extension a typed name without one gets, so "Review1" in a document save dialog
// becomes "Review1.VRG" and the open dialog lists it. Qt's own dialog (not the desktop's) is used,
// so its texts follow the program's language.

#include <QString>
#include <QStringList>

#include <memory>

class QFileDialog;
class QWidget;

namespace foundation::dialogs {

// A file type: the dialog's name filters in Qt's form ("Text (*.txt)") and the default extension.
struct FileKind {
    QStringList filters;
    QString defaultSuffix;
};

// The file types of the programs' dialogs.
const FileKind& documentFiles();        // measurement documents, "*.VRG"
const FileKind& layoutFiles();          // layouts of the diagrams and picture screens, "*.lof"
const FileKind& waveFiles();            // sound files of the voice alarms, "*.wav"
const FileKind& languageDatabases();    // the language database, "*.DBF"
const FileKind& modemDatabases();       // modem databases, "*.ini"

enum class FileDialogMode { Open, OpenMany, Save };

// The dialog, set up but not shown: Qt's own dialog, the kind's filters and default extension, the
// start folder (or a file name in it, preselected). A save dialog asks before overwriting; an open
// dialog wants existing files.
std::unique_ptr<QFileDialog> makeFileDialog(QWidget* parent, FileDialogMode mode, const QString& start,
                                            const FileKind& kind, const QString& caption = {});

// The modal dialogs; empty when the user cancels.
QString chooseFileToOpen(QWidget* parent, const QString& start, const FileKind& kind,
                         const QString& caption = {});
QStringList chooseFilesToOpen(QWidget* parent, const QString& start, const FileKind& kind,
                              const QString& caption = {});
QString chooseFileToSave(QWidget* parent, const QString& start, const FileKind& kind,
                         const QString& caption = {});

}  // namespace foundation::dialogs
