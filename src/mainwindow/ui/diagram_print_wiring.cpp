#include "mainwindow/ui/diagram_print_wiring.h"

#include "diagrams/ui/multi_dia.h"
#include "mainwindow/event_print_job.h"
#include "mainwindow/main_services.h"

namespace mainwindow::ui {

void attachDiagramPrintouts(diagrams::ui::TMultiDia& multi) {
    JobDocumentOps& ops = mainServices().jobs.documents;
    ops.printFileChange = [&multi] { multi.DoFileChangePrint(); };
    ops.printInterval = [&multi](std::int32_t from, std::int32_t to) { multi.DNMDoFileChangePrint(from, to); };
    ops.printEvent = [&multi](const EventPrintJob& job) {
        multi.PrintLineAndEvent(job.lineHandle, job.from, job.to, job.eventHandle);
    };
}

void detachDiagramPrintouts() {
    JobDocumentOps& ops = mainServices().jobs.documents;
    ops.printFileChange = nullptr;
    ops.printInterval = nullptr;
    ops.printEvent = nullptr;
}

}  // namespace mainwindow::ui
