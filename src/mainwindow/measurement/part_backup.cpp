#include "mainwindow/measurement/part_backup.h"

#include "foundation/util/file_journal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace mainwindow {

QString eventFileBeside(const QString& document) {
    const QFileInfo info(document);
    return QDir(info.path()).filePath(info.completeBaseName() + QStringLiteral(".EVT"));
}

QString numberedPartName(const QString& partFile, int n) {
    const QFileInfo info(partFile);
    return QDir(info.path()).filePath(info.completeBaseName() + QLatin1Char('.') + QString::number(n) +
                                      QLatin1Char('.') + info.suffix());
}

QString keepPartAsNumberedBackup(const QString& partFile) {
    if (!QFileInfo::exists(partFile))
        return {};
    // The part kept is the whole one an interrupted save left, never half of it.
    foundation::util::settleJournal(partFile);
    int n = 1;
    while (QFileInfo::exists(numberedPartName(partFile, n)) ||
           QFileInfo::exists(eventFileBeside(numberedPartName(partFile, n))))
        ++n;
    const QString kept = numberedPartName(partFile, n);
    if (!QFile::rename(partFile, kept))
        return {};
    const QString events = eventFileBeside(partFile);
    if (QFileInfo::exists(events) && !QFile::rename(events, eventFileBeside(kept))) {
        QFile::rename(kept, partFile);  // both stay together under their old names
        return {};
    }
    return kept;
}

}  // namespace mainwindow
