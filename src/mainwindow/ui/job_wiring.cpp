#include "mainwindow/ui/job_wiring.h"

#include "logger/tables/systemtabelle.h"
#include "mainwindow/documents.h"
#include "mainwindow/main_services.h"
#include "measuring/list/multi_line.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

namespace mainwindow::ui {

void wireJobServices(MainServices& services, TDocuments& documents) {
    JobDocumentOps& ops = services.jobs.documents;
    TDocuments* docs = &documents;
    // The jobs merge without the merge message: nobody is there to read it.
    ops.prepareMerge = [] { logger::tables::SystemTables().PrepareJoin(true); };
    ops.open = [docs](const QString& file) {
        docs->setName(file);
        return docs->OeffneDatei();
    };
    ops.merge = [docs](const QString& file) {
        docs->setName(QString());
        docs->DoJoinFile(file);
    };
    ops.finishMerge = [] { measuring::list::MultiLine().EndMerging(nullptr); };
    ops.restrictLines = [](std::int32_t from, std::int32_t to) {
        measuring::list::MultiLine().FilterToDates(from, to);
    };
    ops.saveAs = [docs](const QString& file) {
        docs->setName(file);
        return docs->SpeichereDatei();
    };
    ops.reset = [docs] { docs->ZustandNeu(); };
    ops.beep = [] { QApplication::beep(); };
    // The window and its channel stay alive while the job waits.
    services.jobs.pause = [](std::chrono::seconds pause) {
        QEventLoop loop;
        QTimer::singleShot(pause, &loop, &QEventLoop::quit);
        loop.exec();
    };
}

void unwireJobServices(MainServices& services) {
    services.jobs.documents = JobDocumentOps{};
    services.jobs.pause = nullptr;
}

}  // namespace mainwindow::ui
