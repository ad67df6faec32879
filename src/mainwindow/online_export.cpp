/*
 * Writes the rows of the shared MultiLine list to a text file, either one fixed file rewritten at
 * each call or a file per document that grows. PrepareOnlineAscii picks the way, has the list
 * build its rows with exportOnline and then passes the file to WriteExportListToFile. That second
 * step also runs when the file could not be opened, because it is what empties the list. The last
 * target is remembered to tell when a head is due.
 */
#include "mainwindow/online_export.h"

#include "foundation/settings/folders.h"
#include "measuring/list/multi_line.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace mainwindow {

namespace {
constexpr int kExportFolder = 3;
}

QString OnlineTextExport::targetOf(const QString& document) {
    // Only the last extension goes: "run.2.vrg" becomes "run.2.TXT".
    return QDir(foundation::settings::welcherPfad(kExportFolder, true))
        .filePath(QFileInfo(document).completeBaseName() + QStringLiteral(".TXT"));
}

// The fixed file lies beside the export folder, not in it: "/data/export/" gives
// "/data/export.TXT".
QString OnlineTextExport::fixedFileName() {
    QString folder = QDir::cleanPath(foundation::settings::welcherPfad(kExportFolder, false));
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder + QStringLiteral(".TXT");
}

void OnlineTextExport::writeFixedFile() {
    measuring::list::tMultiLine& lines = measuring::list::MultiLine();
    lines.exportOnline(false);
    const QString target = fixedFileName();
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        // Kept before the write attempt below, so that the log names why opening failed.
        const QString error = file.errorString();
        lines.WriteExportListToFile(file);  // the row is dropped
        if (log_)
            log_(QStringLiteral("Online export %1: %2").arg(target, error));
        return;
    }
    if (!lines.WriteExportListToFile(file) || !file.flush()) {
        if (log_)
            log_(QStringLiteral("Online export %1: %2").arg(target, file.errorString()));
    }
}

void OnlineTextExport::PrepareOnlineAscii(const QString& document, const QString& lastPartName,
                                          bool partSwitched) {
    if (fixedFile_) {
        writeFixedFile();
        return;
    }
    QString source = document;
    // A last part name that differs from the document takes precedence as the source of the
    // target's name.
    if (!lastPartName.isEmpty() && lastPartName.compare(document, Qt::CaseInsensitive) != 0)
        source = lastPartName;
    if (source.isEmpty())
        return;
    const QString target = targetOf(source);
    // A new target or a part switch, which truncates the file, asks for a head; further calls for
    // the same target append without one.
    const bool withHead = partSwitched || target.compare(lastExportFile_, Qt::CaseInsensitive) != 0;
    lastExportFile_ = target;
    measuring::list::tMultiLine& lines = measuring::list::MultiLine();
    lines.exportOnline(withHead);
    QFile file(target);
    const QIODevice::OpenMode mode =
        partSwitched ? QIODevice::WriteOnly | QIODevice::Truncate : QIODevice::WriteOnly | QIODevice::Append;
    if (!file.open(mode)) {
        const QString error = file.errorString();
        lines.WriteExportListToFile(file);  // the rows are dropped, the next cycle starts afresh
        if (log_)
            log_(QStringLiteral("Online export %1: %2").arg(target, error));
        return;
    }
    // The flush brings out write errors still held back by buffering, such as a full disk, while
    // they can be logged.
    if (!lines.WriteExportListToFile(file) || !file.flush()) {
        if (log_)
            log_(QStringLiteral("Online export %1: %2").arg(target, file.errorString()));
    }
}

}  // namespace mainwindow
