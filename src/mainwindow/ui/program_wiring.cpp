/*
 * Connects the main window and the libraries by filling their service structs with functions and
 * pointers. wireProgramServices runs the single wire steps, most of which store lambdas that look
 * up their target when called, so a part made later is still found. Objects the services point to
 * are owned by the globals below or are shared instances of their libraries. unwireProgramServices
 * takes the connections out again, and there the order counts: a pointer has to leave the services
 * before its object is destroyed. The web server is the exception to the start-up wiring, being
 * built at its first use and then fed with snapshots by a timer.
 */
#include "mainwindow/ui/program_wiring.h"

#include "diagrams/multi_line_lookups.h"
#include "diagrams/services.h"
#include "diagrams/yt/legend_choice.h"
#include "diagrams/ui/dialogs/scaling_dialog.h"
#include "diagrams/ui/containers/grid_graphs.h"
#include "diagrams/ui/dunmore_dia.h"
#include "diagrams/ui/multi_dia.h"
#include "diagrams/ui/plot_targets.h"
#include "diagrams/ui/regression_dia.h"
#include "diagrams/ui/xy_graph.h"
#include "diagrams/ui/yt_diag.h"
#include "events/eventlog/print_queue.h"
#include "events/plugin_host/plugin_host.h"
#include "events/plugin_host/ui/pen_config.h"
#include "events/users/user_verwaltung.h"
#include "foundation/app/instance_marker.h"
#include "foundation/app/user_messages.h"
#include "foundation/backup_client/backup_class.h"
#include "foundation/backup_client/ui/backup_error_box.h"
#include "foundation/dialogs/logwin.h"
#include "foundation/dialogs/message_box.h"
#include "foundation/services.h"
#include "foundation/settings/accessors.h"
#include "foundation/settings/folders.h"
#include "foundation/settings/program_folder.h"
#include "foundation/text/lang.h"
#include "logger/connect/ui/modem_wiring.h"
#include "logger/connect/ui/phone_book_form.h"
#include "logger/connect/ui/transfer_window.h"
#include "logger/protocol/transfer.h"
#include "logger/services.h"
#include "logger/setup/cycle_settings.h"
#include "mainwindow/program/main_services.h"
#include "mainwindow/program/main_settings.h"
#include "mainwindow/program/program_flags.h"
#include "mainwindow/ui/devconfig_wiring.h"
#include "mainwindow/ui/diagram_dialogs_wiring.h"
#include "mainwindow/ui/diagram_wiring.h"
#include "mainwindow/ui/editors_wiring.h"
#include "mainwindow/ui/http_server_config.h"
#include "mainwindow/ui/httpserver_down.h"
#include "mainwindow/ui/mkt_wiring.h"
#include "mainwindow/ui/owner_wiring.h"
#include "mainwindow/ui/save_failure_notice.h"
#include "mainwindow/ui/time_report_wiring.h"
#include "mainwindow/ui/text_export_wiring.h"
#include "mainwindow/ui/web_pictures.h"
#include "mainwindow/web/program_snapshot.h"
#include "mainwindow/web/web_control.h"
#include "measuring/line/sample_notices.h"
#include "measuring/list/line_rows.h"
#include "measuring/list/multi_line.h"
#include "measuring/ui/editors/editor_commands.h"
#include "measuring/ui/formula/formula_entry.h"
#include "measuring/ui/formula/win_calc_error.h"
#include "reports/exports/export_definitions.h"
#include "reports/exports/ui/ext_export_form.h"
#include "reports/exports/xml_export.h"
#include "reports/flow/ui/report_form.h"
#include "reports/print/ui/defprn_form.h"
#include "reports/print/ui/my_vpe.h"
#include "reports/print/ui/printer_setup.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <exception>
#include <memory>

namespace mainwindow::ui {

namespace {

namespace backup = foundation::backup_client;
namespace print = reports::print;
namespace eventlog = events::eventlog;
namespace plugin_host = events::plugin_host;

// The event print queue and its process starter, while the main window has them.
struct EventPrints {
    // Declared before the queue because members are destroyed in reverse order: the queue, which
    // is constructed with this starter, goes first.
    eventlog::tProcessStarter starter;
    std::unique_ptr<eventlog::TDlineEventPrint> queue;
};
// Null while no event printing runs; the tick and the finished report test this before they touch
// the queue.
std::unique_ptr<EventPrints> g_eventPrints;
// The one source of news of stored samples, for the diagrams and the value lists.
std::unique_ptr<measuring::line::SampleNotices> g_sampleNotices;
// Owner of the object that foundation::services().alarms points to, so that pointer has to be
// cleared before this is reset.
std::unique_ptr<plugin_host::PlugInAlarmServices> g_alarmServices;

// Takes the queue out of the event log before destroying it, so the event log is not left with a
// dangling pointer. Calling it with nothing running is harmless, which lets the start, the stop
// and the program end all use it.
void stopEventPrints() {
    if (g_eventPrints)
        eventlog::setDLineEventPrint(nullptr);
    g_eventPrints.reset();
}

void wirePrinting(MainServices& s) {
    s.print.checkDefaultPrinter = [] { print::CheckDefaultPrinter(); };
    s.print.documentExists = [] { return print::MyVPE() != nullptr; };
    // The document can be missing, so it is tested before its engine is asked; without a document
    // the answer is false.
    s.print.printing = [] { return print::MyVPE() && print::MyVPE()->VPEngine.IsPrinting(); };
    s.print.closePreviews = [] {
        if (print::tMyVPE* document = print::MyVPE())
            document->HidePreview();
    };
    s.commands[QStringLiteral("Druckereinrichten")] = [](QWidget* window) {
        print::TfrmDefprn dialog(window);
        dialog.exec();
    };
}

void wireEventPrints(MainServices& s) {
    // A second start replaces the running queue: the old one is taken out and destroyed first. The
    // struct has to exist before the queue because the queue is constructed with the starter
    // inside it, and the event log gets the pointer last, when the queue is complete.
    s.print.startEventPrints = [](const QString& channelName) {
        stopEventPrints();
        g_eventPrints = std::make_unique<EventPrints>();
        g_eventPrints->queue = std::make_unique<eventlog::TDlineEventPrint>(
            g_eventPrints->starter, foundation::settings::executableFile(), channelName);
        eventlog::setDLineEventPrint(g_eventPrints->queue.get());
    };
    s.print.eventPrintTick = [] {
        if (!g_eventPrints)
            return;
        // Held by reference and called at each tick, so a change of the current data file reaches
        // the next job without new wiring. With no such function set, the queue gets an empty
        // name.
        const std::function<QString()>& dataFile = mainServices().state.currentDataFile;
        try {
            g_eventPrints->queue->Pump(dataFile ? dataFile() : QString());
        } catch (const std::exception& e) {
            // The job stays first and is tried again at the next tick.
            logger::logfileAdd({QString::fromLocal8Bit(e.what())});
        }
        // Stands after the try block so that it also runs in a tick whose Pump threw a
        // std::exception.
        g_eventPrints->queue->KillTick();
    };
    s.print.stopEventPrints = [] { stopEventPrints(); };
    // The report may come in after printing was stopped; it is then dropped.
    s.windows.eventPrintoutFinished = [] {
        if (g_eventPrints)
            g_eventPrints->queue->EvprReported();
    };
}

void wireAlarmPlugIns(MainServices& s) {
    s.alarms.loadPlugins = [](QWidget* mainWindow) {
        plugin_host::HostSetup setup;
        setup.programFolder = foundation::settings::programmPfad();
        setup.programPath = foundation::settings::executableFile();
        setup.anotherInstanceRunning = foundation::app::AnotherInstanceWasRunning();
        setup.mainWindow = mainWindow;
        plugin_host::PCinitialize(setup);
    };
    // Busy is the reverse of the run object's "all done".
    s.alarms.pluginRunBusy = [] { return !plugin_host::PenRunClass()->getAllDone(); };
    s.alarms.cycleEnded = [] { plugin_host::PenRunClass()->RunAll(); };
    // The global keeps the object alive, the service holds just its address. A repeated wiring
    // would destroy the earlier object at this assignment and set the new address in the next
    // line.
    g_alarmServices = std::make_unique<plugin_host::PlugInAlarmServices>();
    foundation::services().alarms = g_alarmServices.get();
}

void wireBackup(MainServices& s) {
    s.windows.createBackupClient = [] { backup::ui::useErrorBox(backup::BackupClass()); };
    s.windows.backupReached = [] { return backup::BackupClass().CouldShowModul(); };
    s.windows.languageChanged = [](int language) { backup::BackupClass().SetLanguage(language); };
    s.commands[QStringLiteral("Backupmodul1")] = [](QWidget*) {
        backup::TBackupClass& module = backup::BackupClass();
        // There may be no switcher, and the module then keeps the language it has. The language is
        // set before Show so that the window opens in the current one.
        if (const auto switcher = foundation::text::LangClass().Switcher())
            module.SetLanguage(switcher->CurrentLanguage());
        module.Show();
    };
}

// The program's message channel: every library's warnings and errors become boxes with a beep, and
// their text also goes to the log window, so the open log window records what the user was shown;
// log lines go to the log window and the text log. The channel brings every message to the main thread.
void showUserMessage(const foundation::app::UserMessage& message) {
    namespace fd = foundation::dialogs;
    using foundation::app::MessageKind;
    // Stands before the switch so that each kind of message is recorded, and before the box opens,
    // so the line is already in the log window while the user still reads the box.
    fd::LogwinAdd(message.text);
    switch (message.kind) {
        case MessageKind::Log:
            logger::logfileAdd({message.text});
            break;
        case MessageKind::Warning:
            fd::ShowMessageBox(message.text, fd::mt::Warning, fd::mb::OK, true, 0);
            break;
        case MessageKind::Error:
            fd::ShowMessageBox(message.text, fd::mt::Error, fd::mb::OK, true, 0);
            break;
    }
}

void wireUserMessages() {
    foundation::app::installMessageReceiver(showUserMessage);
}

void wireModemLine(MainServices& s, logger::connect::ConnectionServices& connections) {
    logger::connect::installModemLine(connections);
    s.commands[QStringLiteral("ModemEinstellungen1")] = [](QWidget* window) {
        logger::connect::SetModem(window);
    };
    s.commands[QStringLiteral("Telefonnummern1")] = [](QWidget* window) {
        logger::connect::TfrmPhoneIniDB dialog(window);
        dialog.exec();
    };
}

// The diagrams find their lines in the program's line list and the Y/t diagram can be made; no change
// notice while closing; the program's cycle time, backup setting and question box; the toolbar's
// read-out flag and switches.
void wireDiagrams() {
    // Static, so the address put into the services below stays valid until the process ends.
    // Unwiring therefore just resets the services and has nothing to free here.
    static diagrams::MultiLineLookups lookups;
    diagrams::DiagramServices& d = diagrams::services();
    d.lines = &lookups;
    diagrams::ui::registerYtDiagram();
    diagrams::ui::registerDunmoreDiagram();
    diagrams::ui::registerXyDiagram();
    diagrams::ui::registerRegressionDiagram();
    diagrams::ui::registerDisplayContainers();
    diagrams::ui::installAxisScalingDialogs();
    diagrams::legend::ReadStandard();
    d.changeNoticesSuppressed = [] { return closing(); };
    // The Y/t diagrams look ahead by the cycle time while measuring; the diagrams' own files keep a
    // .BAK copy as the documents do.
    d.cycleSeconds = [] { return logger::setup::Zyklus().getZyklusZeit(); };
    d.makeBackups = [] { return foundation::settings::BakDateienanlegen(); };
    d.confirm = [](const QString& text) {
        namespace fd = foundation::dialogs;
        // Cancel, or any result other than OK, counts as no.
        return fd::ShowMessageBox(text, fd::mt::Warning, fd::mb::OK | fd::mb::Cancel, true, 0) == fd::mr::OK;
    };
    // The diagram toolbar: start and stop wait for a memory read-out; the installation's switches.
    d.memoryReadOut = [] { return memoryReadActive.load(); };
    // Read once, at wiring time: the three flags are copied into the services and do not follow a
    // later change of the installation's settings.
    const InstallationOptions options = readInstallationOptions();
    d.talvenorAdaptation = options.talvenorVariant;
    d.halvorAdaptation = options.isHalvorSpec;
    d.wendrikAdaptation = options.wendrikVariant;
    wireSingleDiagramSetup();
}

// The web server: made when the main window first starts it, with the web root created when missing.
// The main thread takes a new snapshot for the pages twice a second and publishes it when it differs.
struct WebServer {
    // The order of the members matters at the end: they are destroyed from the last to the first,
    // so the timer is gone before the control that its ticks publish to.
    std::unique_ptr<mainwindow::web::TWebServerControl> control;
    std::unique_ptr<QTimer> snapshotTimer;
    std::shared_ptr<const mainwindow::web::WebSnapshot> last;
};
// Null until webServer() is first called. Code that must not create the server by asking for it
// tests this pointer instead.
std::unique_ptr<WebServer> g_web;

constexpr int kWebFolderKind = 14;
constexpr int kSnapshotMs = 500;

// Needs g_web with its control in place. The first call has no earlier snapshot to compare with
// and so publishes in any case; later calls publish when the content differs, not merely because a
// new object was made.
void publishWebSnapshot(bool talvenor) {
    mainwindow::web::SnapshotSources sources = programSnapshotSources();
    sources.talvenorVariant = talvenor;
    std::shared_ptr<const mainwindow::web::WebSnapshot> now = mainwindow::web::takeProgramSnapshot(sources);
    if (g_web->last && mainwindow::web::sameSnapshot(*g_web->last, *now))
        return;
    // Has to come before the move in the next line. The other way round, last would be null, and
    // the next tick would publish again even if nothing had changed.
    g_web->last = now;
    g_web->control->snapshots().publish(std::move(now));
}

// Gives the one server object and builds it on the first call, so even a question such as
// webServer().active() creates it. Building does not start it; the callers do that with
// acActivateExecute(true).
mainwindow::web::TWebServerControl& webServer() {
    namespace web = mainwindow::web;
    if (g_web)
        return *g_web->control;
    g_web = std::make_unique<WebServer>();
    g_web->control = std::make_unique<web::TWebServerControl>(
        foundation::settings::welcherPfad(kWebFolderKind, true), programWebHooks());
    // Called with true for a start and false for a stop. The returned function hides the window,
    // and its shared pointer keeps the window alive for as long as the caller holds that function.
    g_web->control->setWaitWindow([](bool starting) -> std::function<void()> {
        auto window = std::make_shared<TfrmHttpserverDown>();
        window->SetAsStart(starting);
        window->show();
        window->repaint();
        // Lets the window appear before the caller goes on with its work. User input is held back,
        // so no click can set off another command in the middle of a start or stop.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return [window] { window->hide(); };
    });
    const bool talvenor = readInstallationOptions().talvenorVariant;
    // Published before the server is handed out, so the pages have a snapshot from the first
    // request on instead of waiting for the first tick. It uses g_web->control, which therefore
    // has to be set above.
    publishWebSnapshot(talvenor);
    g_web->snapshotTimer = std::make_unique<QTimer>();
    // The lambda holds the flag by value, so it stays as read above for as long as this server
    // object lives. The connection ends with the timer.
    QObject::connect(g_web->snapshotTimer.get(), &QTimer::timeout,
                     [talvenor] { publishWebSnapshot(talvenor); });
    g_web->snapshotTimer->start(kSnapshotMs);
    return *g_web->control;
}

void wireWebServer(MainServices& s) {
    s.windows.startWebServer = [] { webServer().acActivateExecute(true); };
    // Asks g_web directly, since webServer() would build a server just to stop it. The object and
    // its snapshot timer stay after a stop, and a later start uses them again.
    s.windows.stopWebServer = [] {
        if (g_web && g_web->control->active())
            g_web->control->acActivateExecute(false);
    };
    // Command 189 of the diagram bar.
    s.commands[QStringLiteral("ConfigureWebServer")] = [](QWidget* window) {
        // Both functions go through webServer(), so the dialog works before the server was ever
        // started; the first call from it then builds the server.
        TfrmHttpServerConfig dialog([](bool activate) { webServer().acActivateExecute(activate); },
                                    [] { return webServer().active(); }, window);
        dialog.exec();
    };
}

// The text and XML exports: the export definitions with the line list's answers, the dialog of the
// export settings, the cycle's XML step through the one exporter and its retries when the main
// window closes.
void wireExports(MainServices& s) {
    namespace ex = reports::exports;
    // lines() gives access to the collection's own member, so the assignment changes the shared
    // collection. The export definitions reach the line list through these two functions.
    ex::ExportCollection().lines() =
        ex::DefinitionLines{measuring::list::programHasLines, measuring::list::programHasLine};
    s.commands[QStringLiteral("Exportkonfiguration1")] = [](QWidget* window) {
        ex::ui::TfrmExtExport dialog(window);
        dialog.exec();
    };
    measuring::LineServices& lines = measuring::services();
    // A plain pointer to the shared exporter; unwireExports clears it again. The setting below is
    // asked at each call, so switching the online export takes effect without new wiring.
    lines.xmlExporter = &ex::XML_Exportierer();
    lines.exportXml = [] { return foundation::settings::DoExportOnlineXML(); };
    s.windows.exportAllXml = [] { ex::XML_Exportierer().exportiereAlle(); };
    plugTextExport();
}

void unwireExports() {
    unplugTextExport();
    measuring::LineServices& lines = measuring::services();
    // Cleared just when it is still the exporter set by wireExports; one that other code put there
    // stays. This comes before the collection is freed below.
    if (lines.xmlExporter == &reports::exports::XML_Exportierer())
        lines.xmlExporter = nullptr;
    lines.exportXml = nullptr;
    reports::exports::FreeExportCollection();
}

// Command 190 of the diagram bar and the views panel: the flow-report wizard.
void wireFlowReports(MainServices& s) {
    s.commands[QStringLiteral("SelbrookReport")] = [](QWidget* window) {
        reports::flow::ui::SelbrookReport(window);
    };
}

}  // namespace

mainwindow::web::SnapshotSources programSnapshotSources() {
    mainwindow::web::SnapshotSources sources;
    // The diagrams of the window's diagram manager, in its order.
    sources.diagrams = [] {
        std::vector<mainwindow::web::WebDiagram> list;
        // The manager is looked up at each call because it may be created after the wiring or
        // already be gone. The cast gives null both for no manager and for one of another type,
        // and the list is then empty.
        const auto* multi = dynamic_cast<const diagrams::ui::TMultiDia*>(foundation::services().diagrams);
        if (!multi)
            return list;
        // Diagram n of the pages is the manager's diagram n, so an empty place keeps its position.
        for (std::int16_t i = 0; i < multi->GetAnzahlDias(); ++i) {
            // Three places with the second one empty give a list of three entries, the middle one
            // default-made, so the third diagram keeps index 2 on the pages.
            const diagrams::ui::TDiaBasis* diagram = multi->GetDia(i);
            list.push_back(diagram ? mainwindow::web::WebDiagram{diagram->Kennung(), diagram->GetHbText()}
                                   : mainwindow::web::WebDiagram{});
        }
        return list;
    };
    sources.cycleSeconds = [] { return logger::setup::Zyklus().getZyklusZeit(); };
    sources.valueListOpen = [] {
        // The main window may not have set this function yet; the value list then counts as
        // closed.
        const std::function<bool()>& open = mainServices().windows.valueListOpen;
        return open && open();
    };
    return sources;
}

mainwindow::web::THttpServer::Hooks programWebHooks() {
    mainwindow::web::THttpServer::Hooks hooks;
    hooks.closing = [] { return closing(); };
    hooks.valuesAscii = [] { return measuring::list::MultiLine().BuildValuesForHTTP(); };
    hooks.channelDescriptions = [] { return measuring::list::MultiLine().BuildChannelDescForHTTP(); };
    hooks.proofUser = [](const QString& user, const QString& password) {
        // Without an account administration the answer is false for any name and password, so
        // missing accounts do not open the pages.
        const events::users::tUserVerwaltung* accounts = events::users::tUserVerwaltung::instance();
        return accounts && accounts->proofUser(user, password);
    };
    hooks.log = [](const QString& line) { foundation::dialogs::LogwinAdd(line); };
    hooks.renderPicture = [](const QString& path) { CreateDynamicJPg(path, programPictureSources()); };
    return hooks;
}

void wireProgramServices(logger::connect::ConnectionServices& connections) {
    MainServices& s = mainServices();
    // Comes first so that a warning or error reported by one of the steps below already finds its
    // receiver.
    wireUserMessages();
    wireSaveFailureNotice();
    // The flag is read at each call, not copied here, so a change after the wiring is seen.
    connections.automaticRestart = [] { return foundation::g_automaticRestart.load(); };
    wirePrinting(s);
    wireEventPrints(s);
    wireAlarmPlugIns(s);
    wireBackup(s);
    wireModemLine(s, connections);
    // One object for both users: the main window's services and the diagrams get the same address.
    // Both pointers have to be gone before it is destroyed, see unwireProgramServices.
    g_sampleNotices = std::make_unique<measuring::line::SampleNotices>();
    s.sampleNotices = g_sampleNotices.get();
    wireDiagrams();
    diagrams::services().notices = g_sampleNotices.get();
    wireDiagramDialogs();
    wireWebServer(s);
    wireWindowOwners(connections);
    wireFormulaWindows();
    wireMeasuringEditors(s);
    wireDeviceDialogs(s);
    wireExports(s);
    wireTimeReports(s);
    wireFlowReports(s);
    wireMkt(s);
    // The shared transfer window of the configuration check and the read-out; curves on paper.
    logger::connect::installTransferWindow(logger::protocol::Trans());
    diagrams::ui::installPrintPlotTarget();
}

void wireFormulaWindows() {
    constexpr std::uintptr_t kFormCallFormulaEntry = 1183;
    mainServices().formCalls[kFormCallFormulaEntry] = [] {
        // Checked when the call arrives, not when it is wired, as the entry may be unavailable
        // just then; the call does nothing in that case.
        if (measuring::formula::ui::formulaEntryAvailable())
            measuring::formula::ui::openFormulaEntry(QApplication::activeWindow());
    };
    measuring::formula::ui::installFormulaErrorWindow();
    // "&Variablen" of the formula entry: the variables editor on the entry's own table.
    measuring::formula::ui::programFormulaEntryParts().editVariables = [](QWidget* parent,
                                                                          measuring::formula::VarTabPtr& table) {
        measuring::editors::openVarsEditor(parent, &table);
    };
}

void unwireFormulaWindows() {
    measuring::formula::ui::removeFormulaErrorWindow();
    measuring::formula::ui::programFormulaEntryParts().editVariables = nullptr;
    // The same number as kFormCallFormulaEntry in wireFormulaWindows; the two have to change
    // together. Erasing an absent entry does nothing.
    mainServices().formCalls.erase(1183);
}

// Undoes the wiring in an order that keeps pointers valid: users of an object go first, then the
// pointers to it, then the object itself. A new wire step with something to free needs its
// counterpart here, before the service structs are reset if it still reads them.
void unwireProgramServices() {
    // Taken out first, so that messages from the steps below no longer open boxes while the
    // program is being taken apart.
    foundation::app::installMessageReceiver({});
    unwireSaveFailureNotice();
    unwireWindowOwners();
    unwireDiagramDialogs();
    unwireFormulaWindows();
    unwireDeviceDialogs();
    // Before the services are reset, because the snapshot timer and the hooks read them.
    g_web.reset();
    unwireExports();
    unwireTimeReports();
    unwireMkt();
    stopEventPrints();
    // The plug-ins go while the alarm services still exist; those are released a few lines further
    // down.
    plugin_host::unload();
    // Another part may have put its own alarm services there; these are left alone.
    if (foundation::services().alarms == g_alarmServices.get())
        foundation::services().alarms = nullptr;
    g_alarmServices.reset();
    // Assigning an empty struct drops the remaining commands, form calls and functions in one
    // step, and with them the pointer to the sample notices. The diagrams' services follow in the
    // same way, and only then may the notices themselves be destroyed.
    mainServices() = MainServices{};
    diagrams::services() = diagrams::DiagramServices{};
    g_sampleNotices.reset();
    backup::FreeBackupClass();
}

}  // namespace mainwindow::ui
