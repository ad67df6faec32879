/*
 * Moves a part file, its event file and its text export out of the way under one shared number,
 * and copies finished files to the backup. The number is chosen once, before anything moves, and
 * handed to each rename. Events still held in the shared event store take another path: the store
 * is pointed at the kept file, saved, and then pointed at the file that goes on.
 */
#include "mainwindow/measurement/part_backup.h"

#include "events/store/event_file_facade.h"
#include "foundation/util/file_journal.h"
#include "foundation/util/file_sync.h"
#include "mainwindow/measurement/online_export.h"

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

// Event files and exports under a number do not make it taken. With "26_12_15.1.VRG" on disk and
// only "26_12_15.2.EVT" beside it, the answer is still number 2.
QString nextKeptName(const QString& partFile) {
    int n = 1;
    while (QFileInfo::exists(numberedPartName(partFile, n)))
        ++n;
    return numberedPartName(partFile, n);
}

bool renameKept(const QString& from, const QString& to) {
    if (!QFile::rename(from, to))
        return false;
    foundation::util::syncFolder(QFileInfo(to).absolutePath());
    return true;
}

QString keepPartAsNumberedBackup(const QString& partFile, const QString& kept) {
    if (!QFileInfo::exists(partFile) || QFileInfo::exists(kept))
        return {};
    // The part kept is the whole one an interrupted save left, never half of it.
    foundation::util::settleJournal(partFile);
    const QString events = eventFileBeside(partFile);
    // Settled before the existence check below, so that the check sees the event file as the
    // journal leaves it.
    foundation::util::settleJournal(events);
    const bool withEvents = QFileInfo::exists(events);
    if (withEvents && !renameKept(events, eventFileBeside(kept)))
        return {};
    if (!renameKept(partFile, kept)) {
        if (withEvents)
            renameKept(eventFileBeside(kept), events);  // both stay together under their old names
        return {};
    }
    return kept;
}

bool leaveEventsWithKeptPart(const QString& kept, const QString& goingOn) {
    events::tEventFile* store = events::eventFile();
    if (!store || store->isDBBased())
        return true;
    store->SetFileName(eventFileBeside(kept));
    // The open alarms are set aside before the save and put back after the clearing, so emptying
    // the list does not lose them.
    store->BackupPendingEvents();
    const bool written = store->SaveToFile().ok;
    if (written)
        store->Clear();
    store->RestorePendingEvents();
    store->SetFileName(eventFileBeside(goingOn));
    return written;
}

QString keepPartWithItsFiles(const QString& part, bool withExport) {
    const QString kept = nextKeptName(part);
    // The result is not looked at: an export that cannot be renamed does not stop the part from
    // being kept.
    if (withExport)
        OnlineTextExport::keepWithPart(part, kept);
    return keepPartAsNumberedBackup(part, kept);
}

void backUpWithEvents(const std::function<void(const QString& file)>& backup, const QString& document) {
    if (!backup)
        return;
    backup(document);
    const QString events = eventFileBeside(document);
    if (QFileInfo::exists(events))
        backup(events);
}

}  // namespace mainwindow
