#include "foundation/dialogs/file_dialogs.h"

#include "foundation/text/lang.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QMimeDatabase>
#include <QMimeType>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

namespace foundation::dialogs {

namespace {

// The file list's columns of the names, of the types and of the times of change.
constexpr int kNameColumn = 0;
constexpr int kTypeColumn = 2;
constexpr int kModifiedColumn = 3;

// The detailed view's times in the program's numeric form ("17.12.2026 13:45:38"), not in the
// machine locale's words for the month, which need not be the program's language; a type the system
// does not know is named in the program's language, as the system names it in the machine's.
class FileTimes : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DisplayRole && index.column() == kModifiedColumn)
            if (const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel()))
                return files->lastModified(mapToSource(index)).toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
        if (role == Qt::DisplayRole && index.column() == kTypeColumn) {
            const QVariant type = QIdentityProxyModel::data(index, role);
            if (type.toString() == unknownType_.comment() || type.toString() == unknownType_.name())
                return text::GetText(0, QStringLiteral("StResFileTypeUnknown"));
            return type;
        }
        return QIdentityProxyModel::data(index, role);
    }

private:
    const QMimeType unknownType_ = QMimeDatabase().mimeTypeForName(QStringLiteral("application/octet-stream"));
};

// Widens each column of the detailed view that is narrower than what its heading or a row of the
// folder shown needs, measured as the view draws it (icon, margins); never narrows one.
void widenDetails(QTreeView& details) {
    QHeaderView* header = details.header();
    const QAbstractItemView& view = details;  // the tree's own measure, public through its base
    for (int column = 0; column < header->count(); ++column) {
        const int needed = std::max(view.sizeHintForColumn(column), header->sectionSizeHint(column));
        if (!header->isSectionHidden(column) && needed > header->sectionSize(column))
            header->resizeSection(column, needed);
    }
}

// Qt starts the columns at widths of its own (or keeps them from an earlier dialog), which cut sizes
// and types; the names start as wide as their heading, so that at the dialog's own size the sizes,
// types and times beside them are on screen, not scrolled away. A folder's rows come in after the
// dialog shows, their sizes, types and times after their names, and a folder read before shows its
// rows without adding them: each widens the columns again.
void keepDetailsWhole(QTreeView& details, const QAbstractItemModel& files, QFileDialog& dialog) {
    details.header()->resizeSection(kNameColumn, 0);
    const auto widen = [&details](const QModelIndex& parent) {
        if (parent == details.rootIndex())
            widenDetails(details);
    };
    QObject::connect(&files, &QAbstractItemModel::rowsInserted, &details,
                     [widen](const QModelIndex& parent) { widen(parent); });
    QObject::connect(&files, &QAbstractItemModel::dataChanged, &details,
                     [widen](const QModelIndex& topLeft) { widen(topLeft.parent()); });
    QObject::connect(&dialog, &QFileDialog::directoryEntered, &details,
                     [&details] { QTimer::singleShot(0, &details, [&details] { widenDetails(details); }); });
}

// Names on Linux are case-sensitive: each pattern is offered in both cases.
FileKind kindOf(const char* description, const char* suffix) {
    const QString upper = QString::fromLatin1(suffix).toUpper();
    const QString lower = upper.toLower();
    return {{QStringLiteral("%1 (*.%2 *.%3)").arg(QString::fromUtf8(description), upper, lower)},
            QString::fromLatin1(suffix)};
}

}  // namespace

const FileKind& documentFiles() {
    static const FileKind kind = kindOf("Corvada", "VRG");
    return kind;
}

const FileKind& layoutFiles() {
    static const FileKind kind = kindOf("Corvada", "lof");
    return kind;
}

const FileKind& waveFiles() {
    static const FileKind kind = kindOf("Wave-Files", "wav");
    return kind;
}

const FileKind& languageDatabases() {
    static const FileKind kind = kindOf("DBase-Dateien", "DBF");
    return kind;
}

const FileKind& modemDatabases() {
    static const FileKind kind = kindOf("Modem Databases", "ini");
    return kind;
}

std::unique_ptr<QFileDialog> makeFileDialog(QWidget* parent, FileDialogMode mode, const QString& start,
                                            const FileKind& kind, const QString& caption) {
    auto dialog = std::make_unique<QFileDialog>(parent, caption);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setViewMode(QFileDialog::List);
    // The detailed view the user may switch to: its columns as wide as their widest texts.
    auto* files = new FileTimes(dialog.get());
    dialog->setProxyModel(files);
    if (auto* details = dialog->findChild<QTreeView*>(QStringLiteral("treeView")))
        keepDetailsWhole(*details, *files, *dialog);
    dialog->setAcceptMode(mode == FileDialogMode::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(mode == FileDialogMode::Save       ? QFileDialog::AnyFile
                        : mode == FileDialogMode::OpenMany ? QFileDialog::ExistingFiles
                                                           : QFileDialog::ExistingFile);
    dialog->setNameFilters(kind.filters);
    dialog->setDefaultSuffix(kind.defaultSuffix);
    const QFileInfo info(start);
    if (start.isEmpty() || info.isDir()) {
        dialog->setDirectory(start);
    } else {
        dialog->setDirectory(info.absolutePath());
        dialog->selectFile(info.fileName());
    }
    return dialog;
}

namespace {

QStringList runFileDialog(QWidget* parent, FileDialogMode mode, const QString& start, const FileKind& kind,
                          const QString& caption) {
    const auto dialog = makeFileDialog(parent, mode, start, kind, caption);
    return dialog->exec() == QDialog::Accepted ? dialog->selectedFiles() : QStringList{};
}

}  // namespace

QString chooseFileToOpen(QWidget* parent, const QString& start, const FileKind& kind, const QString& caption) {
    return runFileDialog(parent, FileDialogMode::Open, start, kind, caption).value(0);
}

QStringList chooseFilesToOpen(QWidget* parent, const QString& start, const FileKind& kind,
                              const QString& caption) {
    return runFileDialog(parent, FileDialogMode::OpenMany, start, kind, caption);
}

QString chooseFileToSave(QWidget* parent, const QString& start, const FileKind& kind, const QString& caption) {
    return runFileDialog(parent, FileDialogMode::Save, start, kind, caption).value(0);
}

}  // namespace foundation::dialogs
