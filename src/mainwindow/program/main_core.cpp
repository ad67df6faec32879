#include "mainwindow/program/main_core.h"

#include "events/store/event_file_facade.h"
#include "foundation/app/global_notify.h"
#include "foundation/app/instance_marker.h"
#include "foundation/app/transmit_data.h"
#include "foundation/app/user_messages.h"
#include "foundation/services.h"
#include "foundation/settings/accessors.h"
#include "foundation/settings/folders.h"
#include "foundation/settings/ini_document.h"
#include "foundation/settings/program_folder.h"
#include "foundation/text/lang.h"
#include "foundation/util/temp_name.h"
#include "mainwindow/program/close_query.h"
#include "mainwindow/program/help_map.h"
#include "mainwindow/program/main_services.h"
#include "mainwindow/program/main_settings.h"
#include "mainwindow/program/program_events.h"
#include "mainwindow/program/program_flags.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

namespace mainwindow {

namespace msg = foundation::main_messages;

namespace {

constexpr int kSplashMs = 3000;
constexpr int kLockCheckMs = 1000;
constexpr int kBlinkMs = 500;
constexpr int kMenuRefreshMs = 500;
constexpr int kEventPrintMs = 1000;
// Folder kinds of the folders the program owns.
constexpr int kProgramFolder = 0;
constexpr int kDataFolder = 1;
constexpr int kExportDefinitionsFolder = 13;

foundation::app::tGlobalNotifyObject* hub() {
    return foundation::app::GlobalNotify();
}

bool measuring() {
    return hub() && hub()->MessungLaeuft();
}

}  // namespace

TMainCore::TMainCore(MainWindowHost& host, QStringList parameters, QObject* parent)
    : QObject(parent),
      host_(host),
      parameters_(std::move(parameters)),
      needToSave_(std::make_unique<NeedToSaveCoalescing>()),
      hotKeys_([this] { host_.raiseWindow(); }) {
    splashTimer_.setInterval(kSplashMs);
    connect(&splashTimer_, &QTimer::timeout, this, [this] { splashTick(); });
    blinkTimer_.setInterval(kBlinkMs);
    connect(&blinkTimer_, &QTimer::timeout, this, [this] { JvThreadTimer1Timer(); });
    eventPrintTimer_.setInterval(kEventPrintMs);
    connect(&eventPrintTimer_, &QTimer::timeout, this, [] {
        if (mainServices().print.eventPrintTick)
            mainServices().print.eventPrintTick();
    });
}

TMainCore::~TMainCore() {
    FormDestroy();
}

void TMainCore::setNeedToSaveClock(NeedToSaveCoalescing::Clock clock) {
    needToSave_ = std::make_unique<NeedToSaveCoalescing>(std::move(clock));
    needToSave_->startTimer();
}

QString TMainCore::channelName() const {
    return channel_ ? channel_->name() : QString();
}

bool TMainCore::needToSave() const {
    const DocumentServices& docs = mainServices().documents;
    return !jobInstance() && docs.needToSave && docs.needToSave();
}

// The window's creation, step by step in the program's order. Steps whose owner has not come into the
// program yet (job process starters, views tree, diagram manager, picture screens, web server, cycle
// settings) are done by that owner when it comes; the window registers the hot-key procedures, whose
// owners are its own, before this runs; the menu holds only the entries the program shows.
void TMainCore::FormCreate() {
    options_ = readInstallationOptions();
    platform::setMainMessageTarget(target_.handle());
    installMessageHandlers();
    installJobHandlers();
    channel_ = foundation::app::openInstanceChannel();
    if (channel_)
        channel_->setHandler([this](const platform::ChannelMessage& m) {
            // Only queued here: the sender is released before any of the work runs.
            target_.postCall(queuedCalls_, [this, m] { copyData(m); });
        });

    // Saves that a kill or a power cut stopped between writing and renaming left their temporary files
    // (settings, stamps, documents, event files, export definitions) in the folders the program owns.
    removeLeftSaveTemporaries();
    // 1. The Wendrik installation has a fixed diagram-area colour.
    if (options_.wendrikVariant)
        host_.setDiagramAreaColour(kWendrikBackground);
    // 2. Flags; the application's activation handler (with 6: its hint pauses, with 16: its hints).
    memoryReadActive = false;
    endingOnRequest = false;
    endNotSaved = false;
    allowMinMaxUpdate_ = true;
    host_.installApplicationHandlers();
    // 4. No job until the command line names one.
    switches_ = MainSwitches{};
    // 6. The window list's change handler; the backup module's client.
    host_.registerWindowListHandler();
    if (mainServices().windows.createBackupClient)
        mainServices().windows.createBackupClient();
    // 7. The hub's need-to-save notifications.
    if (hub())
        hub()->SetOnNeedToSave([this] { CallNeedToSave(); });
    // 8. Dropped files; the help handler.
    host_.acceptDrops();
    host_.installHelpHandler();
    // 10. Background pictures; the own list windows are absent.
    backgroundVisible_ = readBackgroundVisible();
    host_.setBackgroundVisible(backgroundVisible_);
    // 11. The 2 s need-to-save timer.
    needToSave_->startTimer();
    // 13. The help folder of the interface language.
    helpFile_ = helpFolder();
    // 14. No progress bar, not measuring, no document; a first menu refresh.
    host_.deinstallProgressBar();
    if (hub()) {
        hub()->setMessungLaeuft(false);
        hub()->setCurrentFile(QString());
    }
    UpdateMenuItems();
    // 15. Hints; the channel list at start.
    hintsOn_ = readHints();
    host_.setHintsShown(hintsOn_);
    channelListAtStart_ = readChannelListAtStart();
    // 16. The hub's progress bar.
    installProgressHandlers();
    // 17. The command line, and whether this is a job instance.
    switches_ = scanForMainWindow(parseCommandLine(parameters_), findDocumentFile);
    setJobInstance(switches_.isSecondCopyForEvaluation());
    // The event print queue runs in the first instance only (a job instance prints nothing of its
    // own events); its copies answer on this instance's channel.
    if (!jobInstance() && mainServices().print.startEventPrints) {
        mainServices().print.startEventPrints(channelName());
        eventPrintTimer_.start();
    }
    // A job instance closes when the instance that started it asks (at that one's end); the first
    // instance follows its job processes. The session's end or a shutdown asks the first instance to
    // end: it ends as a quit does, without questions, after its measurement has stopped and saved.
    if (!jobInstance())
        observeJobStarters(true);
    listenForEndRequest();
    // 18. A job instance runs minimised and without the event blink.
    if (jobInstance())
        host_.minimise();
    else
        blinkTimer_.start();
    // 19 and 20. The document of the command line or of [HALVOR], else the unacknowledged events.
    openDocumentAtStart();
    // 22. The splash and lock timer.
    splashTimer_.start();
    // 23. The colour of the diagram area.
    host_.setDiagramAreaColour(options_.wendrikVariant ? kWendrikBackground : readBackgroundColour());
    // 24. A menu refresh every 500 ms.
    if (hub())
        menuRefreshTimer_ = hub()->timerPool().add(
            kMenuRefreshMs, [this](int, int, std::int64_t) { UpdateMenuItems(); }, this);
    // 25. "/I": restart after an interruption, when what it restarts is there.
    if (switches_.restartRequested && !restartIsMissingSomething())
        target_.post(msg::kRestart);
    // 26. Logon at the end of the splash when the accounts start locked.
    const foundation::UserAccounts* accounts = foundation::userAccounts();
    logonAtStart_ = !jobInstance() && accounts && !accounts->systemOpen();
    // 29. The program-started event and the alarm plug-ins. The plug-in host is told of a second
    // instance too: it loads nothing then, and its list says that the first instance has them.
    if (!jobInstance()) {
        writeUserActionEvent(user_action::kProgramStarted);
        if (mainServices().alarms.loadPlugins)
            mainServices().alarms.loadPlugins(host_.mainWidget());
    }
    // 30. The default-printer check, once.
    target_.post(msg::kWinIniChange);
    created_ = true;
}

void TMainCore::removeLeftSaveTemporaries() {
    namespace fs = foundation::settings;
    for (const int kind : {kProgramFolder, kDataFolder, kExportDefinitionsFolder})
        foundation::util::removeLeftSaveTemporariesIn(fs::welcherPfad(kind, false));
}

// Nobody may be there to read it: the text goes to the log and to the error output too, and the box
// waits for nobody.
bool TMainCore::restartIsMissingSomething() {
    using foundation::text::GetText;
    QString text;
    const QString folder = foundation::settings::programmPfad();
    if (programFolderMissingAtStart || !QFileInfo(folder).isDir())
        text =
            GetText(0, QStringLiteral("StResRestartNoProgramFolder")).arg(QDir::toNativeSeparators(folder));
    else if (switches_.documentToOpen.isEmpty() && !switches_.missingDocument.isEmpty())
        text = GetText(0, QStringLiteral("StResRestartNoDocument"))
                   .arg(QDir::toNativeSeparators(switches_.missingDocument));
    if (text.isEmpty())
        return false;
    foundation::app::logMessage(text);
    qWarning().noquote() << text;
    host_.notice(text);
    return true;
}

void TMainCore::openDocumentAtStart() {
    QString document = switches_.documentToOpen;
    if (document.isEmpty()) {
        const LoadOnStart load = readLoadOnStart();
        if (load.doLoad && !load.document.isEmpty()) {
            document = load.document;
            switches_.configOnly = true;
        }
    }
    const DocumentServices& docs = mainServices().documents;
    events::tEventFile* store = events::eventFile();
    // Without the documents' part nothing can be opened: the program starts as without a document.
    if (!document.isEmpty() && docs.open) {
        if (hub())
            hub()->setCurrentFile(document);
        allowMinMaxUpdate_ = false;
        docs.open(document);
        allowMinMaxUpdate_ = true;
        if (jobInstance() && store) {
            while (store->Filtering())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        if (switches_.configOnly) {
            if (docs.dropData)
                docs.dropData();
            if (hub())
                hub()->setCurrentFile(QString());
        }
        return;
    }
    if (!jobInstance() && store)
        store->LoadUnquited();
}

void TMainCore::FormShow() {
    if (jobInstance()) {
        int job = 0;
        if (switches_.jobMkt)
            job = msg::kJobMkt;
        else if (switches_.jobDbf)
            job = msg::kJobDbf;
        else if (switches_.jobEmail)
            job = msg::kJobEmail;
        else if (switches_.jobRpdFcp)
            job = msg::kJobRpdFcp;
        else if (switches_.jobFcp)
            job = msg::kJobFcp;
        else if (switches_.jobEvpr)
            job = msg::kJobEvpr;
        target_.post(job);
        return;
    }
    host_.layoutForShow(readSplitPos());
    if (mainServices().windows.startWebServer)
        mainServices().windows.startWebServer();
}

void TMainCore::FormResize() {
    if (closing())
        return;
    if (mainServices().windows.diagramsHeightChanged)
        mainServices().windows.diagramsHeightChanged();
    host_.layoutForResize();
}

void TMainCore::listenForEndRequest() {
    // The program's watcher has listened since before its windows: a request that came meanwhile
    // (while a start-up message waited for an answer) is served once the window runs.
    platform::TerminationRequest& watcher = platform::TerminationRequest::currentOr(terminateWatcher_);
    const auto end = [this] {
        if (jobInstance())
            host_.closeForJob(jobExitCode_);
        else
            endOnRequest();
    };
    connect(&watcher, &platform::TerminationRequest::requested, this, end);
    if (watcher.received())
        QTimer::singleShot(0, this, end);
}

void TMainCore::endOnRequest() {
    if (endingOnRequest.exchange(true))
        return;
    if (closeSaveQuestionOpen_)
        saveAsAskedAtEnd();
    else if (!measuring() && !measurementStarting && needToSave())
        saveChangesWithoutAsking(QStringLiteral("StResEndSavedOnRequest"),
                                 QStringLiteral("StResEndOnRequestNotSaved"));
    // A start in progress ends its measurement itself once it has finished.
    if (measuring() && !measurementStarting) {
        const auto stop = mainServices().commands.find(QStringLiteral("Messungbeenden1"));
        if (stop != mainServices().commands.end() && stop->second)
            stop->second(nullptr);
    }
    // The stop waits for a cycle in progress; the window closes once the measurement has ended.
    endRequestTimer_.setInterval(100);
    connect(&endRequestTimer_, &QTimer::timeout, this, [this] {
        if (measuring() || measurementStarting)
            return;
        endRequestTimer_.stop();
        host_.closeForJob(endNotSaved ? kEndNotSavedExitCode : 0);
    });
    endRequestTimer_.start();
}

void TMainCore::saveAsAskedAtEnd() {
    saveChangesWithoutAsking(QStringLiteral("StResEndSavedAsAsked"), QStringLiteral("StResEndAskedNotSaved"));
}

void TMainCore::endOnLostDisplay() {
    endingOnRequest = true;
    // A measurement that ran has saved the document with its end.
    if (!measuring() && needToSave())
        saveChangesWithoutAsking(QStringLiteral("StResDisplayLostSaved"),
                                 QStringLiteral("StResDisplayLostNotSaved"));
    // The process leaves without destructors: the channel's socket goes now, or it stays in the
    // runtime folder until the next start clears it.
    if (channel_)
        channel_->setHandler({});
    channel_.reset();
}

void TMainCore::saveChangesWithoutAsking(const QString& savedText, const QString& lostText) {
    using foundation::text::GetText;
    QString name;
    const auto& save = mainServices().documents.saveWithoutAsking;
    const bool saved = save && save(&name);
    const QString shown =
        name.isEmpty() ? GetText(1001, QStringLiteral("StResKeinName")) : QDir::toNativeSeparators(name);
    const QString text = GetText(0, saved ? savedText : lostText).arg(shown);
    foundation::app::logMessage(text);
    if (!saved) {
        // The log may sit on the full disk; the session's journal gets it from the error output.
        qCritical().noquote() << text;
        endNotSaved = true;
    }
}

bool TMainCore::FormCloseQuery() {
    const MainServices& s = mainServices();
    events::tEventFile* store = events::eventFile();
    CloseQueryState state;
    state.measuring = measuring();
    state.printDocumentExists = s.print.documentExists && s.print.documentExists();
    state.printing = s.print.printing && s.print.printing();
    state.jobInstance = jobInstance();
    state.systemOpen = foundation::SystemOffen();
    state.roleUser = foundation::RoleIsUser();
    state.alarmClientExists = s.alarms.alarmClientExists && s.alarms.alarmClientExists();
    state.mayCloseWithUnacknowledged = !store || store->MayCloseAlthoughUnquited();
    state.pluginRunBusy = s.alarms.pluginRunBusy && s.alarms.pluginRunBusy();
    CloseQueryQuestions questions;
    questions.beginClosing = [] { setClosing(true); };
    questions.documentNeedsSaving = [this] { return needToSave(); };
    questions.saveQuestionAllowsClosing = [this, &s] {
        closeSaveQuestionOpen_ = true;
        const auto answered = qScopeGuard([this] { closeSaveQuestionOpen_ = false; });
        return !s.documents.saveQuestion || s.documents.saveQuestion(true);
    };
    questions.alarmClientAgrees = [&s] {
        return s.alarms.alarmClientAgreesToQuit && s.alarms.alarmClientAgreesToQuit();
    };

    CloseQueryResult result;
    if (endingOnRequest) {
        // Ended from outside: the measurement has stopped, and nobody is there to answer a question.
        setClosing(true);
        result.closePreviews = state.printDocumentExists;
        result.stopEventLoading = true;
    } else {
        result = closeQuery(state, questions);
    }
    if (result.closePreviews && s.print.closePreviews)
        s.print.closePreviews();
    if (result.stopEventLoading && store)
        store->CancelLoading();
    using foundation::text::GetText;
    switch (result.outcome) {
        case CloseOutcome::RefusedMeasuring:
            host_.warning(GetText(1357, QStringLiteral("StResCantClose")), true);
            return false;
        case CloseOutcome::RefusedPrinting:
            host_.warning(GetText(1000, QStringLiteral("StResExitWhilePrint")), false);
            return false;
        case CloseOutcome::RefusedPluginRunning:
            host_.warning(GetText(1776, QStringLiteral("StResPluginRunning")), false);
            return false;
        case CloseOutcome::RefusedByAccounts:
            // The user learns why, and gets the window to log on with: a locked program would
            // otherwise keep its window with no way out.
            host_.warning(GetText(0, QStringLiteral("StResCloseNeedsLogon")), false);
            if (s.alarms.logonWindow)
                s.alarms.logonWindow();
            return false;
        case CloseOutcome::RefusedByAlarms:
            return false;
        case CloseOutcome::RefusedBySaveQuestion:
            setClosing(false);
            return false;
        case CloseOutcome::Close:
            break;
    }
    setClosing(true);
    if (s.windows.diagramsClosing)
        s.windows.diagramsClosing(true);
    if (s.windows.stopWebServer)
        s.windows.stopWebServer();
    if (!jobInstance()) {
        writeUserActionEvent(user_action::kProgramEnded);
        if (s.alarms.shutDownAccounts)
            s.alarms.shutDownAccounts();
    }
    return true;
}

void TMainCore::cycleEnded() {
    if (mainServices().alarms.cycleEnded)
        mainServices().alarms.cycleEnded();
}

void TMainCore::FormClose() {
    if (foundation::settings::DoExportOnlineXML() && mainServices().windows.exportAllXml)
        mainServices().windows.exportAllXml();
}

void TMainCore::FormDestroy() {
    if (destroyed_ || !created_)
        return;
    destroyed_ = true;
    splashTimer_.stop();
    blinkTimer_.stop();
    eventPrintTimer_.stop();
    if (mainServices().print.stopEventPrints)
        mainServices().print.stopEventPrints();
    if (hub())
        hub()->timerPool().removeOwner(this);
    if (hub()) {
        hub()->SetOnNeedToSave({});
        removeProgressHandlers();
    }
    host_.removeWindowListHandler();
    observeJobStarters(false);
    if (platform::TerminationRequest* watcher = platform::TerminationRequest::current())
        disconnect(watcher, nullptr, this, nullptr);
    terminateWatcher_.reset();
    if (!jobInstance()) {
        try {
            writeSplitPos(host_.pictureScreenPanelWidth(readSplitPos()));
        } catch (const foundation::settings::IniWriteError&) {
            // A read-only settings file keeps the old width.
        }
    }
    if (channel_)
        channel_->setHandler({});
    channel_.reset();
    if (platform::mainMessageTarget() == target_.handle())
        platform::setMainMessageTarget(0);
}

}  // namespace mainwindow
