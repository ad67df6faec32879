/*
 * Connects the read-out of the loggers' memories, by hand and by scheduler, to the main window.
 * attachReadout builds one ReadoutWiring that holds the read-out object, its message boxes and the
 * hooks into the diagrams, the transfer window and the line list; unwireReadout takes it all back.
 * The global g_readout doubles as the sign that the wiring exists, and callbacks that can come
 * late test it. The scheduler window belongs to Qt and deletes itself when closed, so it is
 * watched through a QPointer.
 */
#include "mainwindow/ui/readout_wiring.h"

#include "devconfig/connection_settings.h"
#include "devconfig/ui/reading_status.h"
#include "devconfig/ui/serial_settings_dialog.h"
#include "diagrams/ui/multi_dia.h"
#include "foundation/dialogs/logwin.h"
#include "foundation/dialogs/message_box.h"
#include "foundation/services.h"
#include "logger/connect/ui/phone_book_form.h"
#include "logger/connect/ui/transfer_window.h"
#include "logger/protocol/ui/auto_readout_forms.h"
#include "logger/services.h"
#include "mainwindow/documents/documents.h"
#include "mainwindow/program/main_services.h"
#include "mainwindow/program/program_flags.h"
#include "mainwindow/readout/memory_readout.h"
#include "mainwindow/ui/main_window.h"
#include "measuring/list/readout_hooks.h"
#include "reports/exports/definitions_checkpoint.h"
#include "reports/exports/export_definitions.h"
#include "reports/exports/export_settings.h"
#include "reports/exports/ui/ext_export_form.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>

#include <memory>

namespace mainwindow::ui {

namespace {

namespace fd = foundation::dialogs;

// In the command table just while a start time dialog is installed, see setStartTimeDialog. The
// scheduler's command below is there from attachReadout to unwireReadout.
const QString kReadByHandCommand = QStringLiteral("Speicherauslesen");
const QString kSchedulerCommand = QStringLiteral("AutoAbfrage");

// Shows what the read-out reports as message boxes over the program. It keeps a plain reference to
// the main window, so the window has to outlive it.
class WindowReadoutHost final : public ReadoutHost {
public:
    explicit WindowReadoutHost(TfrmMain& window) : window_(window) {}
    void warning(const QString& text) override {
        fd::ShowMessageBox(text, fd::mt::Warning, fd::mb::OK, true, 1000);
    }
    void information(const QString& text) override {
        fd::ShowMessageBox(text, fd::mt::Information, fd::mb::OK, false, 0);
    }
    void noDocumentName(const QString& text) override {
        fd::ShowMessageBox(text, fd::mt::Warning, fd::mb::Cancel, true, 1000);
    }
    void configurationErrors(const QStringList& lines) override {
        fd::ShowMessageBox(lines.join(QLatin1Char('\n')), fd::mt::Error, fd::mb::OK, false, 0);
    }
    void menuRefresh() override { window_.core().UpdateMenuItems(); }

private:
    TfrmMain& window_;
};

// The shared transfer window as the line list's read-out shows its meters in it.
class SharedReadOutWindow final : public measuring::list::ReadOutWindow {
public:
    void SetMldString(const QString& text) override { window()->SetMldString(text); }
    void InitializeGetLines(int total) override { window()->InitializeGetLines(total); }
    void ProgressgetLines(int n) override { window()->ProgressgetLines(n); }
    void InitializeGetBlocks(int total) override { window()->InitializeGetBlocks(total); }
    void ProgressgetBlocks(int n) override { window()->ProgressgetBlocks(n); }
    void MetersUnvisible() override { window()->MetersUnvisible(); }
    void close() override { logger::connect::DestroyBrannorTrans(); }

private:
    // Fetched anew for each call and not stored, since close() and the end of a read-out destroy
    // the shared window and a kept pointer would dangle.
    static logger::connect::TfrmBrannorTrans* window() { return logger::connect::getBrannorTrans(); }
};

// The order of the members matters: the read-out is constructed with a reference to the host and,
// standing after it, is destroyed before it.
struct ReadoutWiring {
    QPointer<TfrmMain> window;
    TDocuments* documents = nullptr;
    std::unique_ptr<WindowReadoutHost> host;
    std::unique_ptr<TMemoryReadout> readout;
    SharedReadOutWindow listWindow;
    measuring::list::ReadOutHooks savedListHooks;
    QPointer<logger::protocol::ui::TfrmRunAutoSP> scheduler;
};

std::unique_ptr<ReadoutWiring> g_readout;
// The time entry dialog the program installed; it outlives the window's wiring.
std::function<std::optional<std::int32_t>(std::int32_t)> g_startTimeDialog;

void logReadoutLine(const QString& text) {
    fd::LogwinAdd(text);
    logger::logfileAdd({text});
}

// The hooks hold the read-out by reference, so whatever keeps them has to be gone before the
// read-out is. unwireReadout deletes the scheduler first for this reason.
logger::protocol::ui::AutoReadoutHooks schedulerHooks(TMemoryReadout& readout) {
    logger::protocol::ui::AutoReadoutHooks hooks;
    hooks.setLockHandler = [&readout](std::function<void(bool)> handler) {
        readout.SetDoLockOrUnLock(std::move(handler));
    };
    hooks.closed = [&readout] { readout.AutoStopped(); };
    // The scheduler is the operator's: with the system closed, or for a plain user, it can neither be
    // closed nor moved to its next query; it follows the accounts opening and closing the system.
    hooks.accessAllowed = [] { return foundation::SystemOffenAndNotIsUser(); };
    // The key is fetched once, when the hooks are built, so repeated calls of this hook register
    // under the same key. Without user accounts nothing is registered.
    hooks.watchAccess = [key = foundation::GetUserVFormNotifyHandle()](std::function<void()> handler) {
        if (auto* accounts = foundation::userAccounts())
            accounts->AddFormOpenChanged(key, std::move(handler), nullptr);
    };
    hooks.choosePhoneNumber = [] { return logger::connect::choosePhoneNumber(); };
    hooks.serialSettings = devconfig::ui::showSerialSettings;
    // "Konfigurieren..." of the export after a read-out: the export settings over the scheduler.
    hooks.exportDefinitions = [] {
        reports::exports::ui::TfrmExtExport dialog(QApplication::activeWindow());
        dialog.exec();
    };
    hooks.keepStoredFiles = [] {
        // The checkpoint is taken when the hook is called, and the returned function puts the
        // definitions back to that state. It is held by a shared pointer because a std::function
        // must be copyable, and its copies then share one checkpoint.
        auto kept =
            std::make_shared<reports::exports::DefinitionsCheckpoint>(reports::exports::ExportCollection());
        return std::function<void()>([kept] { kept->restore(); });
    };
    return hooks;
}

}  // namespace

// Expects that the window and the documents outlive the wiring. The line list's previous hooks are
// saved before they are changed, so that unwireReadout can put them back.
void attachReadout(TfrmMain& window, TDocuments& documents) {
    g_readout = std::make_unique<ReadoutWiring>();
    ReadoutWiring& w = *g_readout;
    w.window = &window;
    w.documents = &documents;
    w.host = std::make_unique<WindowReadoutHost>(window);
    w.readout = std::make_unique<TMemoryReadout>(*w.host, documents, window.core().target());
    ReadoutPeers& peers = w.readout->peers();
    // Fetched once and held by the two lambdas below; without a diagram manager they do nothing.
    diagrams::ui::TMultiDia* multi = window.multiDia();
    peers.diagramsStartReadout = [multi] {
        if (multi)
            multi->StartSpLesen();
    };
    peers.diagramsEndReadout = [multi] {
        if (multi)
            multi->BeendeSpLesen();
    };
    peers.showTransferWindow = []() -> logger::protocol::TransferDisplay* {
        logger::connect::TfrmBrannorTrans* transfer = logger::connect::getBrannorTrans();
        transfer->show();
        return transfer;
    };
    peers.closeTransferWindow = [] { logger::connect::DestroyBrannorTrans(); };
    peers.showReadingStatus = devconfig::ui::showReadingStatus;
    peers.schedulerLog = [](const QString& text) {
        // The text goes to the scheduler's window while that is open; after it closes, the
        // QPointer is null and the text is dropped.
        if (g_readout && g_readout->scheduler)
            g_readout->scheduler->DoText(text);
    };
    peers.log = logReadoutLine;

    measuring::list::ReadOutHooks& list = measuring::list::readOutHooks();
    w.savedListHooks = list;
    list.window = [] { return g_readout ? &g_readout->listWindow : nullptr; };
    // Lets windows repaint during a long read-out. User input is handled too, so a command can
    // arrive in the middle of it; AutoAbfrageClick turns such a call away while memoryReadActive
    // is set.
    list.processMessages = [] { QCoreApplication::processEvents(); };

    mainServices().commands[kSchedulerCommand] = [](QWidget*) { AutoAbfrageClick(); };
    // Last, because it needs g_readout in place: a dialog installed before the window existed now
    // reaches the read-out and brings the read-by-hand command with it.
    setStartTimeDialog(g_startTimeDialog);
}

void unwireReadout() {
    if (!g_readout)
        return;
    // Deleted at once and not through the event loop, because its hooks refer to the read-out that
    // is destroyed below.
    if (g_readout->scheduler)
        delete g_readout->scheduler.data();
    MainServices& s = mainServices();
    s.commands.erase(kSchedulerCommand);
    s.commands.erase(kReadByHandCommand);
    // Before the reset, as the saved hooks are stored inside g_readout.
    measuring::list::readOutHooks() = g_readout->savedListHooks;
    g_readout.reset();
    memoryReadActive = false;
}

// Can be called before or after attachReadout: the dialog is kept in the global either way, and
// without a wiring that is all that happens. An empty function removes the dialog and the command.
void setStartTimeDialog(std::function<std::optional<std::int32_t>(std::int32_t latestRead)> ask) {
    g_startTimeDialog = ask;
    if (!g_readout)
        return;
    // Noted before the move in the next line, after which the content of ask can no longer be
    // relied on.
    const bool installed = static_cast<bool>(ask);
    g_readout->readout->peers().askStartTime = std::move(ask);
    MainServices& s = mainServices();
    if (installed)
        s.commands[kReadByHandCommand] = [](QWidget*) {
            if (g_readout)
                g_readout->readout->SpeicherauslesenClick();
        };
    else
        s.commands.erase(kReadByHandCommand);
    // The command has just come or gone, so the menu has to be brought up to date.
    if (g_readout->window)
        g_readout->window->core().UpdateMenuItems();
}

// Asks for the scheduler's settings, saves the documents and then opens the scheduler window. It
// does nothing while a read-out is active or without a wiring, and stops if the settings are not
// accepted or the read-out refuses the start.
void AutoAbfrageClick() {
    if (!g_readout || memoryReadActive)
        return;
    ReadoutWiring& w = *g_readout;
    TMemoryReadout& readout = *w.readout;
    {
        // In a block of its own so that the dialog and its set of hooks are gone before the
        // scheduler is created with a fresh set.
        logger::protocol::ui::TfrmAutoSpLesen settings(schedulerHooks(readout), w.window);
        // Only "Starten" starts the scheduler: its opening may read the loggers or clear their
        // memories, which a Cancel must never set off.
        if (settings.exec() != QDialog::Accepted)
            return;
        w.documents->SpeichernClick();
    }
    // The dialog ran an event loop in which the wiring can have been taken back. The test of
    // g_readout has to stand first, because readout refers to an object inside it.
    if (!g_readout || !readout.startScheduler())
        return;
    auto* scheduler = new logger::protocol::ui::TfrmRunAutoSP(schedulerHooks(readout), {}, w.window);
    // Closing deletes the window, which sets the QPointer stored below to null; schedulerLog and
    // unwireReadout rely on that.
    scheduler->setAttribute(Qt::WA_DeleteOnClose);
    w.scheduler = scheduler;
    scheduler->show();
    if (w.window)
        w.window->core().UpdateMenuItems();
}

// Null before attachReadout and after unwireReadout. The wiring keeps ownership, so callers should
// ask again instead of storing the pointer.
TMemoryReadout* programReadout() {
    return g_readout ? g_readout->readout.get() : nullptr;
}

}  // namespace mainwindow::ui
