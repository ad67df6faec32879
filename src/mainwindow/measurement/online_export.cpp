#include "mainwindow/measurement/online_export.h"

#include "foundation/settings/folders.h"
#include "mainwindow/measurement/part_backup.h"
#include "measuring/list/multi_line.h"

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
    measuring::list::tMultiLine& lines = measuring::list::MultiLine();
    QFile file(target);
    if (!file.open(afresh ? QIODevice::WriteOnly | QIODevice::Truncate
                          : QIODevice::WriteOnly | QIODevice::Append)) {
        const QString error = file.errorString();
        lines.WriteExportListToFile(file);  // the rows are dropped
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
