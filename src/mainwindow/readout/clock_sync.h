#pragma once
// The clock synchronisation of the menu ("mnuUhr"): the connections are opened when they are closed,
// the PC clock is sent to every system table in turn with each result shown in the transfer window and
// a pause after each table, and connections that were closed before are closed again. Main thread.

namespace logger::protocol {
class TransferDisplay;
}

namespace mainwindow {

// window: the transfer window, shown by the caller and closed by it afterwards; none shows nothing.
void mnuUhrClick(logger::protocol::TransferDisplay* window);

}  // namespace mainwindow
