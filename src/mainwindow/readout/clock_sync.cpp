/*
 * Sends the clock through the system tables within a borrowed connection: the open state found at
 * the start decides whether this code opens and closes it.
 */
#include "mainwindow/readout/clock_sync.h"

#include "foundation/text/lang.h"
#include "logger/protocol/transfer.h"
#include "logger/protocol/transfer_display.h"
#include "logger/tables/systemtabelle.h"

namespace mainwindow {

void mnuUhrClick(logger::protocol::TransferDisplay* window) {
    logger::protocol::TTransfer& engine = logger::protocol::Trans();
    const bool wasOpen = engine.getOpen();
    if (!wasOpen) {
        engine.OpenShouldHandleExceptions(true);
        engine.SetOpen(true);
    }
    // Asked again because opening can fail; then nothing is sent, and the close below still runs.
    if (engine.getOpen()) {
        if (window)
            window->SetMldString(foundation::text::GetText(1777, QStringLiteral("StResClockSynchro")));
        logger::tables::SystemTables().SendUhrZeit(window, window != nullptr, false, true);
    }
    if (!wasOpen)
        engine.SetOpen(false);
}

}  // namespace mainwindow
