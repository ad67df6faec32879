// The end of a measurement whose display went away: Qt's event loop is of no use any more (each turn of
// it finds the broken X connection and exits), so the end that a request to end runs through timers
// and queued messages is done here by hand, on the main thread, before the process leaves.

#include "foundation/text/lang.h"
#include "mainwindow/measurement/measurement.h"
#include "mainwindow/program/program_flags.h"
#include "logger/protocol/transfer.h"
#include "measuring/cycle/cycle_thread.h"

#include <QCoreApplication>

#include <chrono>
#include <thread>

namespace mainwindow {

namespace {

// How long the cycle in progress and the after-cycle work queued behind it may take to finish; a cycle
// stuck longer (a logger network that hangs) is left as it is and what is stored is saved.
constexpr auto kCycleEndBound = std::chrono::seconds(20);
constexpr auto kServeSlice = std::chrono::milliseconds(10);

}  // namespace

bool TMeasurement::endOnLostDisplay() {
    endingOnRequest = true;
    if (peers_.log)
        peers_.log(foundation::text::GetText(0, QStringLiteral("StResDisplayLost")));
    if (!measuring())
        return true;
    if (peers_.log)
        peers_.log(foundation::text::GetText(0, QStringLiteral("StResDisplayLostMeasuring")));
    // As the stop does: no new cycle, and the one in progress ends early and is dropped whole.
    setHoldCycle(true);
    logger::protocol::TTransfer& engine = logger::protocol::Trans();
    engine.setStopMeasurement(true);
    engine.UserCancelsMessung();
    // The cycle thread has the main thread lock the value tables, and each stored cycle queues its
    // after-cycle work (its export row, its periodic save) here: the main thread serves those messages
    // of its own target, and only those, so that no window's work runs on the broken display.
    const auto bound = std::chrono::steady_clock::now() + kCycleEndBound;
    while ((cycleBusy_ || afterCyclesDue_ > 0) && std::chrono::steady_clock::now() < bound) {
        QCoreApplication::sendPostedEvents(&target_);
        std::this_thread::sleep_for(kServeSlice);
    }
    if (!cycleBusy_ && cycleThread_) {
        cycleThread_->requestStop();
        cycleThread_.reset();
    }
    const bool saved = saveAtEndOnRequest();
    if (saved)
        writeRestartRecord(QString());
    return saved;
}

}  // namespace mainwindow
