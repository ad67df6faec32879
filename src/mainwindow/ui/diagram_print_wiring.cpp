/*
 * Fills the printout slots of the program's jobs and of the diagram services with calls into one
 * diagram manager and the logger's set-up printout.
 */
#include "mainwindow/ui/diagram_print_wiring.h"

#include "diagrams/services.h"
#include "diagrams/ui/multi_dia.h"
#include "logger/setup/darudezo.h"
#include "logger/setup/ui/setup_printout_drawing.h"
#include "mainwindow/jobs/event_print_job.h"
#include "mainwindow/program/main_services.h"

namespace mainwindow::ui {

// The lambdas hold the manager by reference and do not extend its life, which is why the slots
// must be emptied before it is destroyed. Attaching again simply replaces the former manager.
void attachDiagramPrintouts(diagrams::ui::TMultiDia& multi) {
    JobDocumentOps& ops = mainServices().jobs.documents;
    ops.printFileChange = [&multi] { multi.DoFileChangePrint(); };
    ops.printInterval = [&multi](std::int32_t from, std::int32_t to) { multi.DNMDoFileChangePrint(from, to); };
    ops.printEvent = [&multi](const EventPrintJob& job) {
        multi.PrintLineAndEvent(job.lineHandle, job.from, job.to, job.eventHandle);
    };
    // The manager's set-up printout starts with the measurement set-up of the logger side.
    diagrams::services().printMeasurementSetup = [](int x, int y) {
        return logger::setup::ui::PrintMessAufbau(logger::setup::MeasurementSetup(), x, y);
    };
}

// Empties the same four slots that attaching fills; a slot added above has to be cleared here too.
void detachDiagramPrintouts() {
    JobDocumentOps& ops = mainServices().jobs.documents;
    ops.printFileChange = nullptr;
    ops.printInterval = nullptr;
    ops.printEvent = nullptr;
    diagrams::services().printMeasurementSetup = nullptr;
}

}  // namespace mainwindow::ui
