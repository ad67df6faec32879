// The part save and the part switch while measuring into parts: the document goes on in the part of
// its period, the finished part's events and open alarms go where they belong, a part file of an earlier
// measurement is kept, and the finished part's printout is asked for.

#include "mainwindow/measurement/measurement.h"

#include "events/store/event_file_facade.h"
#include "foundation/services.h"
#include "foundation/settings/accessors.h"
#include "foundation/text/lang.h"
#include "foundation/time/markers.h"
#include "foundation/time/rlm.h"
#include "mainwindow/documents/documents.h"
#include "mainwindow/measurement/part_backup.h"
#include "reports/exports/export_settings.h"

#include <QDir>
#include <QFileInfo>

namespace mainwindow {

namespace {

namespace msg = foundation::main_messages;
using foundation::text::GetText;
namespace ft = foundation::time;

}  // namespace

bool TMeasurement::partSave(std::int32_t cycleTime) {
    std::int32_t start = 0;
    std::int32_t end = 0;
    const QString part = TDocuments::ErmittleDateiname(foundation::settings::keptPeriodicSettings().period,
                                                       cycleTime, start, end);
    const QString current = documents_.name();
    events::tEventFile* store = events::eventFile();
    // A document saved under another name while measuring is a copy of the running part, not a new
    // period: the event file moves on (and leaves its unacknowledged alarms to the next one) only when
    // the period's part changes, and then it is the finished part's event file, never the copy's.
    const QString lastPart = lastPartName();
    const QString finished = forcePartSave_ || lastPart.isEmpty() ? current : lastPart;
    const bool fileNameChanged =
        QFileInfo(finished).fileName().compare(QFileInfo(part).fileName(), Qt::CaseInsensitive) != 0;
    // The run's first part finishes no part: it begins with the run's own events, and with those
    // from before the run only where it goes on in the document's own file. An alarm of the run is
    // never carried over into it.
    const bool firstPartOfTheRun = forcePartSave_ && store && !store->isDBBased();
    if (firstPartOfTheRun && eventsBeforeTheRun_ && fileNameChanged) {
        leaveEventsBeforeTheRun(*eventsBeforeTheRun_);
        // What the list holds now is the part's, never again the document's.
        store->SetFileName(eventFileBeside(part));
    }
    // The database holds every event: there the run's first part carries over the alarms open before
    // the run, never one of the run's own.
    std::optional<std::vector<std::int32_t>> openBeforeTheRun;
    if (forcePartSave_ && store && store->isDBBased() && eventsBeforeTheRun_)
        openBeforeTheRun = eventsBeforeTheRun_->openAlarms;
    eventsBeforeTheRun_.reset();
    const bool backedUp = store && (fileNameChanged || forcePartSave_) && !firstPartOfTheRun;
    // A new period's part begins with the open alarms only, carried over; the finished part's events
    // leave the list once its event file holds them (if not, the new part repeats them). A start is no
    // new period: the document's event file keeps its open alarms - the failure a restart recorded
    // among them - and the part's first save takes them along, so that no moment finds them in neither.
    const bool newPeriod = !forcePartSave_ && !lastPart.isEmpty() && fileNameChanged;
    const bool setAside = backedUp && (newPeriod || openBeforeTheRun);
    if (backedUp) {
        if (finished.compare(current, Qt::CaseInsensitive) != 0)
            store->SetFileName(eventFileBeside(finished));
        if (newPeriod)
            store->BackupPendingEvents();
        else if (openBeforeTheRun)
            store->BackupPendingEvents(*openBeforeTheRun);
        if (store->SaveToFile().ok && newPeriod && !store->isDBBased())
            store->Clear();
        store->LoadAlternate(start, end, QString(), false);
    }
    bool switched = false;
    if (current.compare(part, Qt::CaseInsensitive) != 0 || forcePartSave_) {
        partSwitch(part, start, end);
        // Only a start or a new period begins a part: the running part coming back after the document
        // was saved under another name goes on in the same rows of its export, without a second head.
        switched = forcePartSave_ || fileNameChanged;
    } else {
        documents_.ThreadSpeichereDatei();
    }
    if (setAside)
        store->RestorePendingEvents();
    forcePartSave_ = false;
    return switched;
}

void TMeasurement::partSwitch(const QString& name, std::int32_t start, std::int32_t end) {
    const QString old = documents_.name();
    const QString previousPart = lastPartName();
    // The part just finished is printed, but not the one a start switches away from.
    if (printVariants_.printOnPartSwitch && !suppressPartPrint_ && reports::exports::readPrintPartFiles()) {
        fcpFile_ = old;
        fcpTime_ = start;
        target_.post(msg::kStartFcpJob);
    }
    suppressPartPrint_ = false;
    if (name.compare(old, Qt::CaseInsensitive) != 0 && !old.isEmpty())
        backUpWithEvents(peers_.backup, old);
    {
        std::lock_guard guard(partNameLock_);
        lastPartName_ = name;
    }
    target_.post(msg::kPartName);
    // A part file of another measurement (an earlier start on the same day) is kept, not overwritten.
    // Only the first switch after a start can meet one: later the part is this measurement's own, also
    // when the document was saved under another name meanwhile.
    const bool otherMeasurements =
        forcePartSave_ && name.compare(old, Qt::CaseInsensitive) != 0 && QFileInfo(name).isFile();
    if (!otherMeasurements || keepEarlierPart(name))
        documents_.writePartFile(name, start, end);
    writeRestartRecord(name);
    // A new period (midnight, a week's, a month's or a year's end) is said once. Neither a start nor
    // the running part coming back after a save under another name is a new period.
    const bool newPeriod = !forcePartSave_ && !previousPart.isEmpty() &&
                           QFileInfo(previousPart).fileName().compare(QFileInfo(name).fileName(),
                                                                      Qt::CaseInsensitive) != 0;
    if (newPeriod && peers_.log)
        peers_.log(GetText(0, QStringLiteral("StResPartSwitched"))
                       .arg(QDir::toNativeSeparators(previousPart), QDir::toNativeSeparators(name),
                            ft::rlm().ReturnDateTimeString(start)));
    if (peers_.valueListsAdapt)
        peers_.valueListsAdapt();
}

bool TMeasurement::keepEarlierPart(const QString& name) {
    const QString kept = keepPartWithItsFiles(name, true);
    if (kept.isEmpty()) {
        target_.post(msg::kFileError);
        return false;
    }
    if (peers_.log)
        peers_.log(GetText(2851, QStringLiteral("StResPartKept"))
                       .arg(QDir::toNativeSeparators(name), QDir::toNativeSeparators(kept)));
    // The backup copies a file under its own name: the earlier measurement's copy of the part would
    // be replaced by the new part's, so the kept file goes to the backup under the name it has now.
    backUpWithEvents(peers_.backup, kept);
    return true;
}

std::optional<FileChangePrint> TMeasurement::takeFileChangePrint() {
    if (fcpFile_.isEmpty())
        return std::nullopt;
    FileChangePrint print;
    print.finishedFile = fcpFile_;
    print.time = fcpTime_;
    print.periodKind = foundation::settings::keptPeriodicSettings().period;
    print.intervalVariant = printVariants_.intervalVariant;
    fcpFile_.clear();
    fcpTime_ = ft::kInvalidTime;
    return print;
}

}  // namespace mainwindow
