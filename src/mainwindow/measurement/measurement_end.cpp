// The end of a measurement: the user's stop (retried until no cycle is in progress), the clean-up that
// also follows a failed start, and the save at the end, by the user or on a request to end.

#include "mainwindow/measurement/measurement.h"

#include "events/store/event_file_facade.h"
#include "foundation/app/compare_time_thread.h"
#include "foundation/app/global_notify.h"
#include "foundation/services.h"
#include "foundation/text/lang.h"
#include "logger/protocol/clock_throttle.h"
#include "logger/protocol/transfer.h"
#include "logger/tables/zentral_aktor.h"
#include "mainwindow/documents/documents.h"
#include "mainwindow/measurement/extended_export.h"
#include "mainwindow/measurement/part_backup.h"
#include "mainwindow/measurement/restart_failure.h"
#include "mainwindow/program/program_events.h"
#include "mainwindow/program/program_flags.h"
#include "measuring/cycle/cycle_thread.h"
#include "measuring/cycle/steuer.h"
#include "measuring/list/multi_line.h"
#include "measuring/relay/relais.h"

#include <QDebug>
#include <QDir>
#include <QScopeGuard>

namespace mainwindow {

namespace {

namespace msg = foundation::main_messages;
using foundation::text::GetText;

}  // namespace

void TMeasurement::MessungstoppenClick() {
    if (stopBusy_ || !measuring())
        return;
    target_.post(msg::kStop);
}

void TMeasurement::WMMessungstopppenClick() {
    if (!measuring() || stopBusy_)
        return;
    ++stopAttempts_;
    setHoldCycle(true);
    logger::protocol::TTransfer& engine = logger::protocol::Trans();
    engine.setStopMeasurement(true);
    engine.UserCancelsMessung();
    foundation::app::tGlobalNotifyObject* hub = foundation::app::GlobalNotify();
    // A cycle that began before the hold still measures and has the main thread lock the value tables,
    // so the cycle thread is joined only once it is idle. The hub's flag alone does not tell: the
    // after-cycle work of the cycle before clears it when it ends after the next cycle began.
    // A stored cycle whose after-cycle work still waits in the queue gets its export row and its
    // save before the end's save: the retried stop comes behind it.
    if (cycleBusy_ || (hub && hub->SteuerCallMessung()) || afterCyclesDue_ > 0) {
        endeTimer_.start();  // the stop comes again until no cycle is in progress
        return;
    }
    stopBusy_ = true;
    const auto clearBusy = qScopeGuard([this] { stopBusy_ = false; });
    watchdogTimer_.stop();
    // No cycle is in progress and holdCycle keeps the next one from measuring: the thread ends
    // within one tick.
    if (cycleThread_)
        cycleThread_->requestStop();
    cycleThread_.reset();
    // Ended before its first cycle: the cycles a restart missed while it waited for its line are named
    // up to the grid point it would have measured first.
    if (const std::optional<QString> missed = takeCyclesMissedForTheLine(std::nullopt); missed && peers_.log)
        peers_.log(*missed);
    answers_.endSkips();
    if (clockWatchRunning_ && clockWatch_)
        clockWatch_->Terminate();
    clockWatch_ = nullptr;
    clockWatchRunning_ = false;
    logger::tables::TZAManager& actuators = logger::tables::aZentralAktor();
    actuators.SendeFuerAlle(logger::tables::aktor::kMute);
    actuators.HangOff();
    host_.menuRefresh();
    endCleanUp(true);
}

void TMeasurement::endCleanUp(bool normal) {
    foundation::app::tGlobalNotifyObject* hub = foundation::app::GlobalNotify();
    const auto clearFlags = [hub] {
        if (hub) {
            hub->setMessungLaeuft(false);
            hub->setMeasurementStarted(false);
        }
    };
    // Cleared also when something below fails.
    auto flags = qScopeGuard(clearFlags);
    extendedExport().StoppOnlineExtended();
    if (normal) {
        writeUserActionEvent(user_action::kMeasurementEnded);
        if (hub)
            hub->setMeasurementStarted(false);
    }
    host_.startButtonUp();
    measuring::list::tMultiLine& lines = measuring::list::MultiLine();
    // Also after a failed start: the relays take their end state, the diagrams that started end with
    // their lines.
    measuring::relay::RelaisContainer().BeendeMessung();
    if (peers_.diagramsEnd)
        peers_.diagramsEnd();
    if (lines.Messung())
        lines.BeendeMessung();
    host_.showPanels(false);
    steuer_.reset();
    logger::protocol::timeQueue().Beende();
    // Saved once the relays, the diagrams and the lines have ended (a diagram puts its overview back):
    // the document on disk is the state the end leaves, with nothing left to save.
    bool unsaved = false;
    if (normal) {
        // The stamp goes only once the data are saved: a cut during the save is an interruption.
        if (!endingOnRequest)
            saveAtUserEnd();
        else
            unsaved = !saveAtEndOnRequest();
        if (peers_.singleDiagramFiles)
            peers_.singleDiagramFiles();
    }
    if (!unsaved)
        writeRestartRecord(QString());
    logger::protocol::Trans().SetOpen(false);
    setHoldCycle(false);
    // A stamp left behind (the data could not be saved) is an interruption for the next start.
    stampOwner_.release();
    flags.dismiss();
    clearFlags();
    host_.menuRefresh();
    if (normal && peers_.backup && documents_.hasName())
        peers_.backup(documents_.name());
}

// A save that failed has told the user; the stamp stays, as after a kill.
void TMeasurement::saveAtUserEnd() {
    if (documents_.saveAskingForAName())
        stamp_.erase();
}

// Nobody is there to answer a file dialog or to read a box. When the data cannot be saved, the end
// leaves what a kill leaves (the stamp, the document in the restart record), so that the restart
// reports the interruption, and the program ends with a status that says so.
bool TMeasurement::saveAtEndOnRequest() {
    // Ended before its first sample (asked to end while a restart started): the document stays as it
    // is, since written without samples it would empty its event file, and with it the system failure
    // that the restart saved there. The events alone are saved beside it.
    if (documents_.hasName() && !measuring::list::MultiLine().HasDatas()) {
        if (events::tEventFile* store = events::eventFile()) {
            store->SetFileName(eventFileBeside(documents_.name()));
            store->SaveToFile();
        }
    } else if (documents_.hasName() && !documents_.ThreadSpeichereDatei()) {
        const QString text =
            GetText(0, QStringLiteral("StResEndNotSaved")).arg(QDir::toNativeSeparators(documents_.name()));
        if (peers_.log)
            peers_.log(text);
        // The log may sit on the full disk; the session's journal gets it from the error output.
        qCritical().noquote() << text;
        endNotSaved = true;
        return false;
    }
    stamp_.erase();
    return true;
}

}  // namespace mainwindow
