// A step of the clock while measuring: said in the log, the loggers take the new time, and a step back
// keeps what is stored so far as a part of its own, so that the samples after it begin anew.

#include "mainwindow/measurement/measurement.h"

#include "foundation/services.h"
#include "foundation/settings/accessors.h"
#include "foundation/text/lang.h"
#include "foundation/time/markers.h"
#include "foundation/time/rlm.h"
#include "logger/tables/systemtabelle.h"
#include "mainwindow/documents/documents.h"
#include "mainwindow/measurement/part_backup.h"
#include "mainwindow/program/program_flags.h"
#include "measuring/list/multi_line.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

namespace mainwindow {

namespace {

namespace msg = foundation::main_messages;
using foundation::text::GetText;
namespace ft = foundation::time;

}  // namespace

// Said once for each step of the clock; the controller has moved the cycle with it.
void TMeasurement::reportClockSet(std::int32_t from, std::int32_t to) {
    const QString key =
        to < from ? QStringLiteral("StResClockSetBack") : QStringLiteral("StResClockSetForward");
    logOnMainThread(
        GetText(0, key).arg(ft::rlm().ReturnDateTimeString(from), ft::rlm().ReturnDateTimeString(to)));
}

// Cycle thread, when the controller tells of a step back, before it takes the time of the next cycle:
// a next cycle not later than the last one stored has the main thread keep what is stored now. The keep
// (renames, syncs, the hand-over to the backup) may take seconds; here it is no part of the cycle, whose
// query and stamp are taken after it, on the grid point due then.
void TMeasurement::keepAtClockSetBack(std::int32_t next) {
    if (lastStamp_ == ft::kInvalidTime || next > lastStamp_)
        return;
    // As a cycle: a stop waits for it, so the main thread is free to run the keep.
    bool idle = false;
    if (!cycleBusy_.compare_exchange_strong(idle, true))
        return;
    const auto clearBusy = qScopeGuard([this] { cycleBusy_ = false; });
    if (!measuring() || holdCycle_)
        return;
    target_.sendCall([this, next] { startAnewAfterClockSetBack(next); });
    lastStamp_ = ft::kInvalidTime;  // the part goes on empty
}

// Main thread, while the cycle thread waits before it stores the cycle: the after-cycle work of every
// earlier cycle has run, so the file on disk holds every sample stored so far.
void TMeasurement::startAnewAfterClockSetBack(std::int32_t cycleTime) {
    if (!measuring())
        return;
    measuring::list::tMultiLine& lines = measuring::list::MultiLine();
    QString current;
    QString kept;
    QString goesOnIn;  // the file measuring goes on in
    if (foundation::settings::keptSaveSettings().saveAsPart) {
        // As a part of an earlier measurement of the day: the part, its events and its export keep the
        // samples so far under a numbered name; the next save begins the part and its export afresh.
        current = lastPartName();
        if (!current.isEmpty() && QFileInfo(current).isFile())
            kept = keepPartWithItsFiles(current, true);
        // A step back across the period's end goes on in the earlier period's part, not in this one.
        std::int32_t start = 0;
        std::int32_t end = 0;
        goesOnIn = TDocuments::ErmittleDateiname(foundation::settings::keptPeriodicSettings().period,
                                                 cycleTime, start, end);
        if (!kept.isEmpty())
            backUpWithEvents(peers_.backup, kept);
        forcePartSave_ = true;
        suppressPartPrint_ = true;
    } else if (documents_.hasName()) {
        current = documents_.name();
        goesOnIn = current;
        if (documents_.ThreadSpeichereDatei())
            kept = keepPartWithItsFiles(current, false);
        cyclesSinceSave_ = 0;
    }
    if (!kept.isEmpty() && !leaveEventsWithKeptPart(kept, current))
        target_.post(msg::kFileError);
    if (!current.isEmpty() && kept.isEmpty()) {
        target_.post(msg::kFileError);
    } else if (!kept.isEmpty() && peers_.log) {
        peers_.log(GetText(0, QStringLiteral("StResKeptAtClockSetBack"))
                       .arg(QDir::toNativeSeparators(goesOnIn), QDir::toNativeSeparators(kept)));
    }
    lines.deleteAllDaten();
    if (peers_.deleteDiagramData)
        peers_.deleteDiagramData();
}

// The controller follows a step of the clock itself, on its next tick; the watcher's message only has
// the loggers take the new time. After the stop, and while the measurement ends, it does nothing.
void TMeasurement::wmInternalTimeChange() {
    if (!measuring() || !steuer_ || stopBusy_ || stopAttempts_ > 0 || endingOnRequest)
        return;
    logger::tables::SystemTables().SendUhrZeit(nullptr, false, true, false);
}

}  // namespace mainwindow
