#pragma once
// The diagram manager's printouts as the job copies of the program run them: at a data-file change
// ("/FCP"), the single-channel printout of an interval ("/RPDFCP") and the event printout ("/EVPR").
// Main thread.

namespace diagrams::ui {
class TMultiDia;
}

namespace mainwindow::ui {

// Plugs the manager into the jobs' printout slots; detach before the manager goes.
void attachDiagramPrintouts(diagrams::ui::TMultiDia& multi);
void detachDiagramPrintouts();

}  // namespace mainwindow::ui
