/*
 * Runs the program as a copy that shows a single value list: the argument leads to an exchange
 * file, the file to the lines to load, and these fill the list window. runValueListInstance wires
 * the documents, lets LoadAllFilesAndFilter prepare the window and only then shows it and enters
 * the event loop. The loop ends once the window is destroyed; after it the report is waited for
 * and the measuring part unwired.
 */
#include "mainwindow/ui/valuelist/filtered_list_window.h"

#include "foundation/app/transmit_data.h"
#include "foundation/services.h"
#include "foundation/text/lang.h"
#include "logger/tables/systemtabelle.h"
#include "mainwindow/documents/document_blocks.h"
#include "mainwindow/program/main_services.h"
#include "mainwindow/ui/measuring_wiring.h"
#include "mainwindow/ui/valuelist/main_list.h"
#include "mainwindow/valuelist/showing_report.h"
#include "mainwindow/valuelist/table_shown_values.h"
#include "mainwindow/valuelist/ui/value_list_export_dialog.h"
#include "measuring/list/multi_line.h"
#include "platform/instance_channel.h"
#include "platform/termination_request.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace mainwindow::ui {

std::optional<FilteredListShown> LoadAllFilesAndFilter(TfrmMainList& window, const QString& argument) {
    window.filtered = true;
    const QString file = valuelist::exchangeFileOfArgument(argument);
    if (file.isEmpty()) {
        window.close();
        return std::nullopt;
    }
    FilteredListShown shown;
    shown.exchange = valuelist::readValueListExchange(file);
    const valuelist::ValueListExchange& exchange = shown.exchange;

    window.setWindowFlag(Qt::WindowStaysOnTopHint, false);
    window.button(QStringLiteral("btnFilter"))->hide();

    logger::tables::SystemTables().SetShowJoinMessage(false);
    measuring::list::tMultiLine& lines = measuring::list::MultiLine();
    valuelist::FilteredListSources sources =
        valuelist::programFilteredListSources(mainServices().documents, lines);
    // The first file is read as the set-up only: the copy is no document command, so it leaves the
    // file history of the first copy alone.
    sources.open = [](const QString& name) {
        // The error text is dropped here; the loader learns of a failure only through the false
        // result.
        QString error;
        return readDocumentFile(name, &error) == DocumentRead::Loaded;
    };
    shown.load = valuelist::loadFilteredList(exchange, sources);

    std::vector<valuelist::TDLine*> found;
    for (const std::int32_t handle : shown.load.lineHandles)
        if (valuelist::TDLine* line = lines.FindALineByHandle(handle))
            found.push_back(line);
    window.dataPath = shown.load.dataFolder;
    window.table().setTimeRange(true, exchange.from, exchange.to);
    window.setOnlyLimits(exchange.limits);
    window.setWindowTitle(exchange.limits
                              ? foundation::text::GetText(2012, QStringLiteral("StResFilteredEventList"))
                              : foundation::text::GetText(1835, QStringLiteral("StResFilteredValueList")));
    window.SettDLineList(found);

    // The export writes the list as it is shown; the save dialog chooses name and kind.
    window.OnExport = [](TfrmMainList& list) {
        list.setBusy(true);
        const valuelist::TableShownValues values(list.table());
        valuelist::ui::ExportIt(&list, values, QString(), 0);
        list.setBusy(false);
    };
    window.updateButtonStates();
    // Comes after updateButtonStates(), so these four end up enabled whatever state it gave them.
    for (const char* name : {"btnExport", "btnKopf", "btnDokumentation", "btnDrucken"})
        window.button(QString::fromLatin1(name))->setEnabled(true);
    window.button(QStringLiteral("btnHilfe"))->hide();
    return shown;
}

int runValueListInstance(const QString& argument) {
    // The copy asks nothing while it loads: a document that cannot be read shows what it has.
    wireDocuments(std::make_unique<DocumentHost>());
    const std::unique_ptr<platform::InstanceChannel> channel = foundation::app::openInstanceChannel();

    // The guarded pointer turns null when the window is freed, which the handler and the clean-up
    // below rely on.
    QPointer<TfrmMainList> window = new TfrmMainList;
    const std::optional<FilteredListShown> shown = LoadAllFilesAndFilter(*window, argument);
    if (!shown) {
        // No event loop runs on this path, so a deferred deletion would not be carried out;
        // deleting null does nothing if the window is gone already.
        delete window.data();
        unwireMeasuring();
        return 0;
    }

    // Lives in this scope so that an object placed in it by currentOr() stays until the function
    // returns.
    std::unique_ptr<platform::TerminationRequest> ownTermination;
    QObject::connect(&platform::TerminationRequest::currentOr(ownTermination),
                     &platform::TerminationRequest::requested, window.data(), &QWidget::close);
    QObject::connect(window.data(), &QObject::destroyed, qApp, &QCoreApplication::quit);
    if (channel) {
        // The channel outlives the window, so a message may still come when the window is gone;
        // hence the captured QPointer and its test.
        channel->setHandler([window](const platform::ChannelMessage& m) {
            if (m.kind == foundation::transmit_kind::kRaiseYourWindow && window)
                window->wmShowOnTopOfCV();
        });
    }
    window->show();

    // Code 30 goes once the window shows, from the report's own thread (the first copy's answer needs
    // this main thread).
    valuelist::ValueListShowingReport report;
    const QString sender = channel ? channel->name() : QString();
    // The zero timer fires only once exec() runs. Capturing report and shown by reference holds
    // because both stay in scope until after the loop.
    QTimer::singleShot(0, qApp, [&report, &shown, sender] { report.start(shown->exchange, sender); });
    const int exitCode = QApplication::exec();
    // The report is a local object: its thread has to finish before the function leaves and
    // destroys it.
    report.wait();
    // If the loop was ended in another way, the window still exists; it goes before the measuring
    // part whose lines it shows.
    if (window)
        delete window.data();
    unwireMeasuring();
    return exitCode;
}

}  // namespace mainwindow::ui
