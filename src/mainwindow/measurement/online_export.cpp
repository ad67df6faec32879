#include "mainwindow/measurement/online_export.h"

#include "foundation/settings/folders.h"
#include "foundation/util/whole_file.h"
#include "mainwindow/measurement/part_backup.h"
#include "measuring/list/multi_line.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace mainwindow {

namespace {
constexpr int kExportFolder = 3;
}

QString OnlineTextExport::targetOf(const QString& document) {
    return QDir(foundation::settings::welcherPfad(kExportFolder, true))
        .filePath(QFileInfo(document).completeBaseName() + QStringLiteral(".TXT"));
}

QString OnlineTextExport::keepWithPart(const QString& part, const QString& keptPart) {
    const QString earlier = targetOf(part);
    if (!QFileInfo::exists(earlier))
        return {};
    QString kept = targetOf(keptPart);
    for (int n = 1; QFileInfo::exists(kept); ++n)
        kept = numberedPartName(earlier, n);
    return QFile::rename(earlier, kept) ? kept : QString();
}

QString OnlineTextExport::fixedFileName() {
    QString folder = QDir::cleanPath(foundation::settings::welcherPfad(kExportFolder, false));
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder + QStringLiteral(".TXT");
}

void OnlineTextExport::writeRows(const QString& target, bool afresh) {
    QBuffer rows;
    rows.open(QIODevice::WriteOnly);
    measuring::list::MultiLine().WriteExportListToFile(rows);
    // The rows of a cycle reach the file whole or not at all: a full disk leaves no half row that the
    // next cycle's rows would continue.
    QString error;
    if (afresh) {
        foundation::util::WholeFile file(target);
        if (!file.open(QIODevice::WriteOnly))
            error = file.errorString();
        else if (file.write(rows.data()) != rows.data().size() || !file.commit())
            error = file.failure().isEmpty() ? file.errorString() : file.failure();
    } else {
        foundation::util::appendWhole(target, rows.data(), &error);
    }
    // One line when the export starts to fail, not one a cycle; the user hears of it from the
    // save monitor.
    const bool failedBefore = failing_;
    failing_ = !error.isEmpty();
    if (failing_ && !failedBefore && log_)
        log_(QStringLiteral("Online export %1: %2").arg(target, error));
}

void OnlineTextExport::PrepareOnlineAscii(const QString& document, const QString& lastPartName,
                                          bool partSwitched, std::int32_t cycleTime) {
    measuring::list::tMultiLine& lines = measuring::list::MultiLine();
    if (fixedFile_) {
        lines.exportOnline(false, cycleTime);
        writeRows(fixedFileName(), true);
        return;
    }
    QString source = document;
    if (!lastPartName.isEmpty() && lastPartName.compare(document, Qt::CaseInsensitive) != 0)
        source = lastPartName;
    if (source.isEmpty())
        return;
    const QString target = targetOf(source);
    const bool withHead = partSwitched || target.compare(lastExportFile_, Qt::CaseInsensitive) != 0;
    lastExportFile_ = target;
    lines.exportOnline(withHead, cycleTime);
    // A switch to a part whose export file exists (a new start of the day's measurement in the same
    // document) appends after a new head: the earlier rows stay. A part kept under a numbered name took
    // its export file with it (keepWithPart), so its successor starts a file of its own.
    writeRows(target, false);
}

}  // namespace mainwindow
