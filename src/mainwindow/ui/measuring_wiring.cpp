/*
 * Joins the documents, the measurement and the diagram manager to the main window and to the
 * program's service table, and takes those ties apart again. wireDocuments creates the one wiring
 * object with the documents and fills in the document services, which works before a window
 * exists. attachMeasuring then adds the window, the measurement on top of it and the start and
 * stop commands. Most ties are lambdas holding plain references to the documents, the measurement
 * or the window, so unwireMeasuring has to remove them before it destroys what they point to. The
 * host classes turn requests from documents and measurement into boxes, file dialogs, label texts
 * and menu refreshes.
 */
#include "mainwindow/ui/measuring_wiring.h"

#include "diagrams/ui/multi_dia.h"
#include "foundation/app/global_notify.h"
#include "foundation/backup_client/backup_class.h"
#include "foundation/dialogs/file_dialogs.h"
#include "foundation/dialogs/logwin.h"
#include "foundation/dialogs/message_box.h"
#include "foundation/services.h"
#include "foundation/util/colorref.h"
#include "logger/connect/ui/transfer_window.h"
#include "logger/services.h"
#include "logger/setup/cycle_settings.h"
#include "logger/tables/systemtabelle.h"
#include "mainwindow/readout/clock_sync.h"
#include "mainwindow/documents/documents.h"
#include "mainwindow/documents/event_file_keeper.h"
#include "mainwindow/program/main_services.h"
#include "mainwindow/program/main_settings.h"
#include "mainwindow/measurement/measurement.h"
#include "mainwindow/measurement/online_export.h"
#include "mainwindow/ui/diagram_dialogs_wiring.h"
#include "mainwindow/ui/job_wiring.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/views/views_panel.h"
#include "mainwindow/ui/owner_wiring.h"
#include "mainwindow/ui/readout_wiring.h"
#include "mainwindow/ui/visual_wiring.h"
#include "mainwindow/ui/valuelist/own_lists.h"
#include "measuring/list/multi_line.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPointer>

namespace mainwindow::ui {

namespace {

namespace fd = foundation::dialogs;
namespace msg = foundation::main_messages;

// The window's file dialogs and boxes.
class WindowDocumentHost final : public DocumentHost {
public:
    QString openFileName(const QString& folder, int) override {
        return fd::chooseFileToOpen(parent, folder, fd::documentFiles());
    }
    QStringList openFileNames(const QString& folder, int) override {
        return fd::chooseFilesToOpen(parent, folder, fd::documentFiles());
    }
    QString saveFileName(const QString& folder, const QString& preselect, int) override {
        // QDir::filePath joins folder and name, but returns the preselected name unchanged when
        // that is already an absolute path.
        return fd::chooseFileToSave(parent, QDir(folder).filePath(preselect), fd::documentFiles());
    }
    bool timeRange(std::int32_t& from, std::int32_t& to, std::int32_t first, std::int32_t last) override {
        return chooseTimeRange(parent, from, to, first, last);
    }
    Answer question(const QString& text, bool withCancel, bool warning) override {
        // The Cancel button is offered only on request; the default branch below keeps to the same
        // rule, so a caller that passed withCancel = false never receives Answer::Cancel.
        const std::uint16_t buttons = fd::mb::Yes | fd::mb::No | (withCancel ? fd::mb::Cancel : 0);
        switch (fd::ShowMessageBox(text, warning ? fd::mt::Warning : fd::mt::Information, buttons, warning,
                                   1000)) {
            case fd::mr::Yes:
                return Answer::Yes;
            case fd::mr::No:
                return Answer::No;
            default:
                // Any result other than Yes or No ends here. With Cancel offered it counts as
                // Cancel, otherwise as No.
                return withCancel ? Answer::Cancel : Answer::No;
        }
    }
    void warning(const QString& text) override {
        fd::ShowMessageBox(text, fd::mt::Warning, fd::mb::OK, false, 0);
    }
    // Qt keeps override cursors on a stack, so each busy(true) needs its own busy(false); after
    // two calls with true, one with false still leaves the wait cursor.
    void busy(bool on) override {
        if (on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    }
    void historyChanged(const QStringList& entries) override {
        if (onHistory)
            onHistory(entries);
    }
    // Does nothing until attachMeasuring has set the window, so documents can be used before there
    // is a menu to refresh.
    void menuRefresh() override {
        if (window)
            window->core().UpdateMenuItems();
    }

    // Both pointers stay null until attachMeasuring and turn null by themselves when the window is
    // destroyed; the dialogs then open without a parent.
    QPointer<QWidget> parent;
    QPointer<TfrmMain> window;
    std::function<void(const QStringList&)> onHistory;
};

// A host given by the caller (tests) forwards to it; the history and the refresh stay the window's.
class ForwardingDocumentHost final : public DocumentHost {
public:
    explicit ForwardingDocumentHost(std::unique_ptr<DocumentHost> inner) : inner_(std::move(inner)) {}
    QString openFileName(const QString& f, int h) override { return inner_->openFileName(f, h); }
    QStringList openFileNames(const QString& f, int h) override { return inner_->openFileNames(f, h); }
    QString saveFileName(const QString& f, const QString& p, int h) override {
        return inner_->saveFileName(f, p, h);
    }
    bool timeRange(std::int32_t& from, std::int32_t& to, std::int32_t first, std::int32_t last) override {
        return inner_->timeRange(from, to, first, last);
    }
    Answer question(const QString& t, bool c, bool w) override { return inner_->question(t, c, w); }
    void warning(const QString& t) override { inner_->warning(t); }
    // The wait cursor also stays with the window's host; the inner host never hears of busy.
    void busy(bool on) override { window_.busy(on); }
    void historyChanged(const QStringList& e) override { window_.historyChanged(e); }
    void menuRefresh() override { window_.menuRefresh(); }
    // Gives wireDocuments access to the embedded host, so that parent, window and history callback
    // are set the same way whichever host is in use.
    WindowDocumentHost& window() { return window_; }

private:
    std::unique_ptr<DocumentHost> inner_;
    WindowDocumentHost window_;
};

// The status panels and boxes of the measurement.
class WindowMeasurementHost final : public MeasurementHost {
public:
    explicit WindowMeasurementHost(TfrmMain& window) : window_(window) {}
    Answer appendQuestion(const QString& text) override {
        switch (fd::ShowMessageBox(text, fd::mt::Warning, fd::mb::Yes | fd::mb::No | fd::mb::Cancel, true,
                                   1000)) {
            case fd::mr::Yes:
                return Answer::Yes;
            case fd::mr::No:
                return Answer::No;
            // Closing the box without a choice counts as Cancel, not as No.
            default:
                return Answer::Cancel;
        }
    }
    void warning(const QString& text) override {
        fd::ShowMessageBox(text, fd::mt::Warning, fd::mb::OK, true, 1000);
    }
    // Returns at once, unlike warning and error, so the caller goes on while the box is still
    // open.
    void notice(const QString& text) override {
        QApplication::beep();
        fd::ShowMessageBoxWithoutWaiting(text, fd::mt::Warning);
    }
    // Shows a box that does not block and can be withdrawn later by lineWaitOver. An earlier box
    // is closed first, so a second notice replaces the first instead of piling up on it.
    void lineWaitNotice(const QString& text) override {
        QApplication::beep();
        lineWaitOver();
        // release() gives up the smart pointer's ownership; from here the dialog deletes itself on
        // closing through WA_DeleteOnClose.
        fd::TMyForm* box = fd::CreateMessageDialog(text, fd::mt::Warning, fd::mb::OK).release();
        box->setObjectName(QStringLiteral("lineWaitNotice"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->show();
        lineWaitBox_ = box;
    }
    // The user may have closed the box already. It has then deleted itself and the QPointer is
    // null, so the call does nothing.
    void lineWaitOver() override {
        if (lineWaitBox_)
            lineWaitBox_->close();
    }
    void error(const QString& text) override { fd::ShowMessageBox(text, fd::mt::Error, fd::mb::OK, true, 0); }
    void configurationErrors(const QStringList& lines) override {
        fd::ShowMessageBox(lines.join(QLatin1Char('\n')), fd::mt::Error, fd::mb::OK, false, 0);
    }
    void showPanels(bool shown) override {
        for (const char* name : {"Hinweis", "Zeit", "AktZeit"})
            if (QLabel* label = panel(name))
                label->setVisible(shown);
        // Hiding also puts the time panel back to its neutral colour, so a colour set earlier does
        // not reappear at the next showing.
        if (!shown)
            timePanelColour(kPanelButtonFace);
    }
    void paintPanels(const MeasurementPanels& panels) override {
        if (QLabel* hint = panel("Hinweis"))
            hint->setText(panels.hint);
        if (QLabel* time = panel("Zeit"))
            time->setText(panels.time);
        if (QLabel* clock = panel("AktZeit"))
            clock->setText(panels.clock);
    }
    // kPanelButtonFace serves as the mark for "no special colour": the label then stops filling
    // its background and takes the application's button colour. Every other value is converted
    // from a COLORREF and filled in.
    void timePanelColour(std::uint32_t colorref) override {
        QLabel* time = panel("Zeit");
        if (!time)
            return;
        time->setAutoFillBackground(colorref != kPanelButtonFace);
        QPalette palette = time->palette();
        palette.setColor(QPalette::Window, colorref == kPanelButtonFace
                                               ? QApplication::palette().color(QPalette::Button)
                                               : foundation::util::fromColorRef(colorref));
        time->setPalette(palette);
        // Paints immediately instead of waiting for the event loop, so the colour shows even if
        // the caller keeps the thread busy afterwards.
        time->repaint();
    }
    void menuRefresh() override { window_.core().UpdateMenuItems(); }

private:
    // Looks the label up by object name at each call and returns null if the window has none of
    // that name, which is why the callers test the result. Renaming the label's object name
    // silently cuts it off.
    QLabel* panel(const char* name) const { return window_.findChild<QLabel*>(QString::fromLatin1(name)); }
    TfrmMain& window_;
    // Watches the box without owning it; it becomes null once the box has deleted itself.
    QPointer<QDialog> lineWaitBox_;
};

// Owns everything wired here. Members are destroyed in reverse order of declaration, so the
// measurement goes before its host, and the documents before the document host they were built on.
// Keep that order when adding members.
struct Wiring {
    std::unique_ptr<DocumentHost> documentHost;
    // Not owned: it points either to documentHost itself or to the window host embedded in the
    // forwarding one.
    WindowDocumentHost* windowHost = nullptr;
    std::unique_ptr<TDocuments> documents;
    std::unique_ptr<EventFileKeeper> eventFileKeeper;
    std::unique_ptr<OnlineTextExport> onlineExport;
    std::unique_ptr<WindowMeasurementHost> measurementHost;
    std::unique_ptr<TMeasurement> measurement;
    QPointer<TfrmMain> window;
    // The history entries now in the file menu, with their separator. They are children of the
    // menu, so they may vanish with it; QPointer then makes the later delete harmless.
    std::vector<QPointer<QAction>> historyActions;
    // True from the first dropped file of a merge until finishMerge.
    bool merging = false;
};
// Null before wireDocuments and after unwireMeasuring. Callbacks that may fire outside that span
// test it first.
std::unique_ptr<Wiring> g_wiring;

void logLine(const QString& text) {
    fd::LogwinAdd(text);
    logger::logfileAdd({text});
}

// Rebuilds the history part of the file menu from scratch: old actions are deleted, new ones go in
// before "Beenden". For a.dat and b.dat the menu reads "1 a.dat", "2 b.dat", separator, "Beenden".
// The wiring must exist; without a window it stops after the clearing, and attachMeasuring calls
// it again later.
void showHistory(const QStringList& entries) {
    Wiring& w = *g_wiring;
    for (const QPointer<QAction>& action : w.historyActions)
        delete action.data();
    w.historyActions.clear();
    if (!w.window)
        return;
    QMenu* file = w.window->findChild<QMenu*>(QStringLiteral("Datei1"));
    QAction* end = w.window->menuAction(QStringLiteral("Beenden"));
    if (!file || !end)
        return;
    int n = 1;
    for (const QString& entry : entries) {
        auto* action = new QAction(QStringLiteral("&%1 %2").arg(n++).arg(QFileInfo(entry).fileName()), file);
        // n has already moved on, so n - 1 is the number shown in the text: the first entry is "&1
        // ..." and is named DateiHistory1.
        action->setObjectName(QStringLiteral("DateiHistory%1").arg(n - 1));
        // The whole entry is captured by value, as the menu text holds only the file name and the
        // list passed in need not outlive this call.
        QObject::connect(action, &QAction::triggered, [entry] {
            if (g_wiring)
                g_wiring->documents->DateiHistoryClick(entry);
        });
        file->insertAction(end, action);
        w.historyActions.emplace_back(action);
    }
    if (!entries.isEmpty()) {
        // Inserted before "Beenden" after the entries, so it lands between the last entry and
        // "Beenden"; an empty history gets no separator.
        QAction* separator = file->insertSeparator(end);
        w.historyActions.emplace_back(separator);
    }
}

void wireDocumentServices(MainServices& s) {
    // The services below keep this reference, so they must be cleared before the documents are
    // destroyed; unwireMeasuring does so.
    TDocuments& docs = *g_wiring->documents;
    s.documents.needToSave = [&docs] { return docs.NeedToSave(); };
    s.documents.saveQuestion = [&docs](bool withCancel) { return docs.SollSpeichern(withCancel); };
    s.documents.open = [&docs](const QString& file) { return docs.openDocument(file); };
    // Dropped files: the first merge prepares the system tables for joining, the finish ends it.
    s.documents.merge = [&docs](const QString& file) {
        // With three dropped files PrepareJoin runs once, DoJoinFile three times and, through
        // finishMerge, EndMerging once. finishMerge lowers the flag, so the next drop prepares
        // again.
        if (!g_wiring->merging) {
            g_wiring->merging = true;
            docs.setName(QString());
            logger::tables::SystemTables().PrepareJoin(false);
        }
        docs.DoJoinFile(file);
    };
    s.documents.finishMerge = [] {
        g_wiring->merging = false;
        measuring::list::MultiLine().EndMerging(nullptr);
    };
    s.documents.dropData = [] { measuring::list::MultiLine().deleteAllDaten(); };
    // Saves only changed data that already has a file name; changed data without a name is left as
    // it is, and no question is asked here.
    s.documents.saveBeforeFiltering = [&docs] {
        if (docs.NeedToSave() && docs.hasName())
            docs.SpeichereDatei();
    };
    s.documents.saveWithoutAsking = [&docs](QString* name) {
        *name = docs.hasName() ? docs.name() : QString();
        // The name is handed out even when the saving fails. Without a name the result is false
        // and no save is tried.
        return docs.hasName() && docs.ThreadSpeichereDatei();
    };
    // Gives the document's name only while a measurement runs; with no measurement, or no
    // notification hub yet, the result is empty.
    s.state.currentDataFile = [&docs] {
        const auto* hub = foundation::app::GlobalNotify();
        return hub && hub->MessungLaeuft() ? docs.name() : QString();
    };
    // Command names paired with the method each one runs. A name added here must also join the
    // list in unwireMeasuring, or its command would keep a reference to destroyed documents.
    const std::pair<const char*, void (TDocuments::*)()> commands[] = {
        {"Neu", &TDocuments::NeuClick},
        {"Oeffnen", &TDocuments::OeffnenClick},
        {"Speichern", &TDocuments::SpeichernClick},
        {"Speichernunter", &TDocuments::SpeichernunterClick},
        {"Konfigurationladen", &TDocuments::KonfigurationladenClick},
        {"Konfigurationspeichern", &TDocuments::KonfigurationspeichernClick},
        {"Teilmessungspeichern", &TDocuments::TeilmessungspeichernClick},
        {"Zusammenfuehren", &TDocuments::ZusammenfuehrenClick},
    };
    // The method pointer is copied into the lambda because the table is local and gone when the
    // command runs.
    for (const auto& [name, command] : commands)
        s.commands[QString::fromLatin1(name)] = [&docs, command](QWidget*) { (docs.*command)(); };
}

// The diagram manager measures with the lines, writes its own data files after the saves and is
// emptied, shown and asked about changes with the documents.
void wireDiagramManager(TMeasurement& measurement, TDocuments& documents, diagrams::ui::TMultiDia& multi) {
    // These lambdas keep a reference to the diagram manager, which belongs to the window, so
    // neither set of peers may be used after the window has gone.
    MeasurementPeers& peers = measurement.peers();
    peers.diagramsAgreeToStart = [&multi] { return multi.canStartMessung(true); };
    peers.diagramsStart = [&multi] { multi.StartMessung(); };
    // An end without a running diagram measurement is passed over, so the measurement may call
    // this without checking first.
    peers.diagramsEnd = [&multi] {
        if (multi.measuring())
            multi.BeendeMessung();
    };
    peers.diagramsBeforeCycle = [&multi] { multi.BeforeCycle(); };
    peers.diagramsAfterCycle = [&multi] { multi.AfterCycle(); };
    peers.singleDiagramFiles = [&multi] { multi.SaveMorvenauFiles(); };
    peers.deleteDiagramData = [&multi] { multi.deleteAllDaten(); };
    DocumentPeers& docs = documents.peers();
    docs.freeDiagrams = [&multi] { multi.Neu(); };
    docs.diagramsAllVisible = [&multi] { multi.AllVisible(); };
    docs.deleteDiagramData = [&multi] { multi.deleteAllDaten(); };
    docs.diagramsChanged = [&multi] { return multi.NeedToSave(); };
    docs.partlyRead = [&multi] { return multi.partlyRead(); };
    docs.ownDataFiles = [&multi] { return multi.acceptedMorvenauPaths(); };
    docs.refusedOwnDataFiles = [&multi] { return multi.refusedMorvenauPaths(); };
    docs.allowOwnDataFiles = [&multi](bool allowed) { multi.allowMorvenauPaths(allowed); };
}

}  // namespace

// Replaces any existing wiring. A given host answers the questions and file dialogs in place of
// the window's own; without one the window's host does everything.
void wireDocuments(std::unique_ptr<DocumentHost> host) {
    g_wiring = std::make_unique<Wiring>();
    if (host) {
        auto forwarding = std::make_unique<ForwardingDocumentHost>(std::move(host));
        // Taken before the move below. The pointer stays good, since moving the unique_ptr leaves
        // the host object where it is.
        g_wiring->windowHost = &forwarding->window();
        g_wiring->documentHost = std::move(forwarding);
    } else {
        auto own = std::make_unique<WindowDocumentHost>();
        g_wiring->windowHost = own.get();
        g_wiring->documentHost = std::move(own);
    }
    g_wiring->windowHost->onHistory = [](const QStringList& entries) { showHistory(entries); };
    g_wiring->documents = std::make_unique<TDocuments>(*g_wiring->documentHost);
    g_wiring->eventFileKeeper = std::make_unique<EventFileKeeper>(*g_wiring->documents);
    g_wiring->onlineExport = std::make_unique<OnlineTextExport>();
    g_wiring->onlineExport->setLog(logLine);
    g_wiring->onlineExport->setFixedFile(readInstallationOptions().tolvarVariant);
    // Comes after the documents have been created, because the services bind to them directly.
    wireDocumentServices(mainServices());
    wireJobServices(mainServices(), *g_wiring->documents);
}

// Ties an existing window to the wiring, creating the wiring first if wireDocuments has not run.
// Many lambdas keep a reference to the window, so unwireMeasuring has to run before they could be
// called on a destroyed one.
void attachMeasuring(TfrmMain& window) {
    if (!g_wiring)
        wireDocuments();
    Wiring& w = *g_wiring;
    w.window = &window;
    w.windowHost->parent = &window;
    w.windowHost->window = &window;
    // Created before the measurement, which receives it by reference.
    w.measurementHost = std::make_unique<WindowMeasurementHost>(window);
    w.measurement = std::make_unique<TMeasurement>(*w.measurementHost, *w.documents, *w.onlineExport,
                                                   window.core().target());
    MeasurementPeers& peers = w.measurement->peers();
    peers.backup = [](const QString& file) {
        foundation::backup_client::BackupClass().AddFileToBackup(file);
    };
    peers.cycleEnded = [&window] { window.core().cycleEnded(); };
    peers.log = logLine;
    peers.valueListsAdapt = [&window] { window.ownLists().adaptToTimes(); };
    // The list windows are closed first, then the views panel renews its window list, so the list
    // is not built from windows about to close.
    w.documents->peers().freeListWindows = [&window] {
        window.ownLists().closeAll();
        window.viewsPanel().FensterListeNeu();
    };
    w.documents->peers().viewsTreeRebuild = [&window] { window.viewsPanel().InitVirtualTreeAndPanel(); };
    wireDiagramManager(*w.measurement, *w.documents, *window.multiDia());
    w.documents->peers().documentWritten = [](const QString& document) {
        TMeasurement::writeRestartRecord(document);
    };

    MainServices& s = mainServices();
    TMeasurement& m = *w.measurement;
    const InstallationOptions options = readInstallationOptions();
    m.setFileChangePrintVariants({options.talvenorVariant, options.dunmoreVariant});
    // Refers to the measurement directly, so it is cleared in unwireMeasuring separately from the
    // document services.
    s.jobs.takeFileChangePrint = [&m] { return m.takeFileChangePrint(); };
    // A new measuring cycle while measuring re-initialises the cycle controller.
    logger::setup::Zyklus().setCycleChangeObserver([&m] { m.CycleChange(); });
    s.commands[QStringLiteral("Messungstarten")] = [&m](QWidget*) { m.MessungstartenClick(); };
    // Both entries end the measurement in the same way.
    s.commands[QStringLiteral("Messungbeenden1")] = [&m](QWidget*) { m.MessungstoppenClick(); };
    s.commands[QStringLiteral("Messungbeenden2")] = [&m](QWidget*) { m.MessungstoppenClick(); };
    // Shows the transfer window, lets the clock command work with it and then destroys it; the
    // transfer pointer must not be used after the last call.
    s.commands[QStringLiteral("mnuUhr")] = [](QWidget*) {
        logger::connect::TfrmBrannorTrans* transfer = logger::connect::getBrannorTrans();
        transfer->show();
        mnuUhrClick(transfer);
        logger::connect::DestroyBrannorTrans();
    };
    // Adds the current document's name to the history when the message arrives. The wiring is
    // looked up at that moment rather than captured, so a late message finds null and does
    // nothing.
    window.core().target().setHandler(msg::kHistoryAdd, [](platform::WParam, platform::LParam) {
        if (g_wiring)
            g_wiring->documents->addToHistory(g_wiring->documents->name());
        return platform::LResult{0};
    });
    // The three measurement labels start hidden; the measurement host's showPanels brings them up.
    for (const char* name : {"Hinweis", "Zeit", "AktZeit"})
        if (QLabel* label = window.findChild<QLabel*>(QString::fromLatin1(name)))
            label->hide();
    // The documents may have had a history before there was a window, so the menu is filled from
    // it now.
    showHistory(w.documents->history());
    attachReadout(window, *w.documents);
    attachWindowOwners(window);
    attachVisualisation(window, *w.documents);
    // Last, so that the menu state is worked out with all the commands above already registered.
    window.core().UpdateMenuItems();
}

// Takes the wiring down in the reverse sense: first whatever could still call in, then the objects
// themselves. A second call finds no wiring and returns.
void unwireMeasuring() {
    if (!g_wiring)
        return;
    unwireReadout();
    // The window may already be destroyed; the QPointer is then null and the steps that need it
    // are left out.
    if (g_wiring->window) {
        detachVisualisation();
        detachWindowOwners(*g_wiring->window);
        g_wiring->window->core().target().setHandler(msg::kHistoryAdd, {});
    }
    // The observer refers to the measurement, so it is removed before the measurement is
    // destroyed; otherwise a cycle change would call into freed memory.
    logger::setup::Zyklus().setCycleChangeObserver({});
    // The measurement goes before the host it was built on.
    g_wiring->measurement.reset();
    g_wiring->measurementHost.reset();
    // The diagram manager goes with the window.
    g_wiring->documents->peers() = DocumentPeers{};
    MainServices& s = mainServices();
    s.documents = DocumentServices{};
    unwireJobServices(s);
    s.jobs.takeFileChangePrint = nullptr;
    s.state.currentDataFile = nullptr;
    // These commands hold references to the documents or the measurement, so they leave the table
    // before the wiring is released.
    for (const char* name :
         {"Neu", "Oeffnen", "Speichern", "Speichernunter", "Konfigurationladen", "Konfigurationspeichern",
          "Teilmessungspeichern", "Zusammenfuehren", "Messungstarten", "Messungbeenden1", "Messungbeenden2"})
        s.commands.erase(QString::fromLatin1(name));
    // Comes last: until here the services and commands still referred to the documents it owns.
    g_wiring.reset();
}

TDocuments* programDocuments() {
    return g_wiring ? g_wiring->documents.get() : nullptr;
}

// Also null between wireDocuments and attachMeasuring, when the documents exist but no window is
// attached; callers have to test the result.
TMeasurement* programMeasurement() {
    return g_wiring ? g_wiring->measurement.get() : nullptr;
}

EventFileKeeper* programEventFileKeeper() {
    return g_wiring ? g_wiring->eventFileKeeper.get() : nullptr;
}

OnlineTextExport* programOnlineExport() {
    return g_wiring ? g_wiring->onlineExport.get() : nullptr;
}

}  // namespace mainwindow::ui
