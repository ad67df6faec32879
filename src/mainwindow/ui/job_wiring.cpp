#include "mainwindow/ui/job_wiring.h"

#include "events/store/event_file_facade.h"
#include "logger/setup/darudezo.h"
#include "logger/tables/systemtabelle.h"
#include "mainwindow/documents/documents.h"
#include "mainwindow/program/main_services.h"
#include "measuring/list/multi_line.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <stdexcept>

namespace mainwindow::ui {

namespace {

// The job's window stays responsive while the event store loads its view in the background.
void waitWhileEventsLoad() {
    events::tEventFile* store = events::eventFile();
    while (store && store->Filtering())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// Deletes the channel records still marked unusable and every line without a usable channel.
void dropUnusableChannels() {
    logger::setup::MeasurementSetup().DeleteAllUnusableChannels();
}

}  // namespace

void wireJobServices(MainServices& services, TDocuments& documents) {
    JobDocumentOps& ops = services.jobs.documents;
    TDocuments* docs = &documents;
    // The jobs merge without the merge message: nobody is there to read it.
    ops.prepareMerge = [] { logger::tables::SystemTables().PrepareJoin(true); };
    ops.open = [docs](const QString& file) {
        docs->setName(file);
        return docs->OeffneDatei();
    };
    // A file that cannot be merged ends the job with an error (the MKT job answers code 8).
    ops.merge = [docs](const QString& file) {
        docs->setName(QString());
        QString error;
        if (!docs->DoJoinFile(file, &error))
            throw std::runtime_error(error.toStdString());
    };
    ops.setMergeReplaces = [](bool on) { logger::setup::MeasurementSetup().setMergeReplaces(on); };
    ops.finishMerge = [] { measuring::list::MultiLine().EndMerging(nullptr); };
    ops.keepChannelsOfLines = [](const std::vector<std::int32_t>& lineHandles) {
        measuring::list::tMultiLine& lines = measuring::list::MultiLine();
        logger::setup::MeasurementSetup().MarkAllChannelsAsUnusable();
        for (const std::int32_t handle : lineHandles)
            lines.RecoverOneUsedChannel(lines.FindALineByHandle(handle));
        dropUnusableChannels();
    };
    ops.keepOnlyChannel = [](std::int32_t device, std::int32_t channel) {
        measuring::list::tMultiLine& lines = measuring::list::MultiLine();
        measuring::list::TDLine* line = lines.FindALineByDeviceAndChannel(device, channel);
        if (line) {
            logger::setup::MeasurementSetup().MarkAllChannelsAsUnusable();
            lines.RecoverOneUsedChannel(line);
        }
        dropUnusableChannels();
        return line != nullptr;
    };
    ops.loadEventsOfData = [docs] {
        docs->loadEventRange();
        waitWhileEventsLoad();
    };
    ops.filterEvents = [](std::int32_t from, std::int32_t to) {
        if (events::tEventFile* store = events::eventFile()) {
            store->Filter(from, to, QString(), false);
            waitWhileEventsLoad();
        }
    };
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
