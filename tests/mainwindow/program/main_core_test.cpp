#include "mainwindow/main_core_support.h"

#include "events/store/event_file_facade.h"
#include "foundation/app/global_notify.h"
#include "foundation/app/instance_marker.h"
#include "foundation/app/user_messages.h"
#include "foundation/app/watchdog_stamp.h"
#include "foundation/services.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/folders.h"
#include "foundation/settings/program_folder.h"
#include "foundation/text/lang.h"
#include "logger/protocol/transfer.h"
#include "mainwindow/program/main_services.h"
#include "mainwindow/program/program_events.h"
#include "mainwindow/program/program_flags.h"
#include "platform/qt_test_app.h"
#include "support/left_save_temporary.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <utility>

namespace mainwindow_test {
namespace {

using namespace mainwindow;
namespace msg = foundation::main_messages;

std::vector<std::uint8_t> actions() {
    std::vector<std::uint8_t> out;
    events::tEventFile* store = events::eventFile();
    for (std::int32_t row = 1; store && row <= store->GetActionCount(); ++row) {
        if (const events::EventRecord* r = store->getNamedItem(row, events::kUserAction))
            out.push_back(r->get(events::field::Action));
    }
    return out;
}

foundation::app::tGlobalNotifyObject& hub() {
    return *foundation::app::GlobalNotify();
}

using MainCore = ProgramTest;

// The start and shutdown of the program without any widget: also run under the address sanitizer.
TEST_F(MainCore, StartsWritesItsEventsAndEndsWithoutWidgets) {
    start();
    EXPECT_EQ(actions(), (std::vector<std::uint8_t>{user_action::kProgramStarted}));
    EXPECT_FALSE(jobInstance());
    EXPECT_EQ(platform::mainMessageTarget(), core->target().handle());
    EXPECT_FALSE(core->channelName().isEmpty());
    EXPECT_GE(host.count("menu"), 1);
    ASSERT_FALSE(host.only("caption").empty());
    EXPECT_EQ(host.only("caption").back().text, "Corvada 1.5");
    EXPECT_EQ(host.count("minimise"), 0);

    ASSERT_TRUE(core->FormCloseQuery());
    EXPECT_TRUE(closing());
    EXPECT_EQ(actions(),
              (std::vector<std::uint8_t>{user_action::kProgramStarted, user_action::kProgramEnded}));
    core->FormClose();
    core->FormDestroy();
    EXPECT_EQ(platform::mainMessageTarget(), 0u);
    EXPECT_EQ(foundation::settings::ReadIniInteger("Visual", "SplitPos", -1), 200);
}

TEST_F(MainCore, AJobInstanceRunsMinimisedAndClosesWithoutQuestionOrEvents) {
    int questions = 0;
    mainServices().documents.needToSave = [] { return true; };
    mainServices().documents.saveQuestion = [&questions](bool) {
        ++questions;
        return true;
    };
    start({"/MKT", "/NS"});
    EXPECT_TRUE(jobInstance());
    EXPECT_EQ(host.count("minimise"), 1);
    EXPECT_TRUE(core->FormCloseQuery());
    EXPECT_EQ(questions, 0);
    EXPECT_TRUE(actions().empty());
    core->FormDestroy();
    // A job instance leaves the picture-screen width alone.
    EXPECT_EQ(foundation::settings::ReadIniInteger("Visual", "SplitPos", -1), -1);
}

TEST_F(MainCore, ClosingIsRefusedWhileMeasuringAndWhileAPlugInRuns) {
    start();
    hub().setMessungLaeuft(true);
    EXPECT_FALSE(core->FormCloseQuery());
    ASSERT_EQ(host.count("warning"), 1);
    EXPECT_EQ(host.only("warning")[0].text, foundation::text::GetText(1357, "StResCantClose"));
    EXPECT_TRUE(host.only("warning")[0].flag);  // with a beep
    EXPECT_FALSE(closing());

    hub().setMessungLaeuft(false);
    mainServices().alarms.pluginRunBusy = [] { return true; };
    EXPECT_FALSE(core->FormCloseQuery());
    EXPECT_EQ(host.only("warning").back().text, foundation::text::GetText(1776, "StResPluginRunning"));

    // The save question's Cancel keeps the window, and closing is taken back.
    mainServices().alarms.pluginRunBusy = nullptr;
    mainServices().documents.needToSave = [] { return true; };
    mainServices().documents.saveQuestion = [](bool withCancel) {
        EXPECT_TRUE(withCancel);
        EXPECT_TRUE(closing());
        return false;
    };
    EXPECT_FALSE(core->FormCloseQuery());
    EXPECT_FALSE(closing());
    EXPECT_EQ(actions(), (std::vector<std::uint8_t>{user_action::kProgramStarted}));
}

TEST_F(MainCore, AFormCallWaitsWhileTheEngineIsBusy) {
    int cycleDialogs = 0;
    mainServices().formCalls[1184] = [&cycleDialogs] { ++cycleDialogs; };
    start();
    hub().setProtocolBusy(true);
    platform::postMessage(platform::mainMessageTarget(), msg::kFormCall, 1184);
    pump();
    EXPECT_EQ(cycleDialogs, 0);
    hub().setProtocolBusy(false);
    logger::protocol::Trans().Abarbeiten();  // the engine hands its waiting calls back
    pump();
    EXPECT_EQ(cycleDialogs, 1);
    platform::postMessage(platform::mainMessageTarget(), msg::kFormCall, 1184);
    platform::postMessage(platform::mainMessageTarget(), msg::kFormCall, 4711);  // no such call
    pump();
    EXPECT_EQ(cycleDialogs, 2);
}

TEST_F(MainCore, ManyNeedToSaveCallsIn2SecondsGiveOneRefresh) {
    std::int64_t now = 0;
    start();
    hub().timerPool().setClock([&now] { return now; });  // the 500 ms refresh waits for the test
    core->setNeedToSaveClock([&now] { return now; });
    pump();
    host.calls.clear();
    now = 2000;  // the 2 s have passed: the first call refreshes, the next 99 within 2 s do not
    for (int i = 0; i < 100; ++i) {
        hub().NeedToSave();
        pump();
        now += 19;
    }
    EXPECT_EQ(host.count("menu"), 1);
    hub().timerPool().setClock(nullptr);
}

TEST_F(MainCore, ARefreshWhileAMenuIsOpenIsSkippedAndCaughtUp) {
    std::int64_t now = 0;
    start();
    hub().timerPool().setClock([&now] { return now; });
    host.calls.clear();
    core->setInMenuLoop(true);
    core->UpdateMenuItems();
    pump();
    EXPECT_EQ(host.count("menu"), 0);
    core->setInMenuLoop(false);
    now = 500;
    hub().timerPool().fireDue();
    pump();
    EXPECT_EQ(host.count("menu"), 1);
    hub().timerPool().setClock(nullptr);
}

TEST_F(MainCore, DroppedFilesOpenOneOrMergeWithShiftAndNothingWhileMeasuring) {
    std::vector<QString> log;
    DocumentServices& docs = mainServices().documents;
    docs.saveQuestion = [&log](bool withCancel) {
        log.push_back(withCancel ? "question with cancel" : "question");
        return true;
    };
    docs.open = [&log](const QString& f) {
        log.push_back("open " + f);
        return true;
    };
    docs.merge = [&log](const QString& f) { log.push_back("merge " + f); };
    docs.finishMerge = [&log] { log.push_back("finish"); };
    start();
    const QStringList three = {"/m/a.VRG", "/m/b.VRG", "/m/c.VRG"};

    core->dropFiles(three, false);
    EXPECT_EQ(log, (std::vector<QString>{"question", "open /m/a.VRG"}));
    log.clear();
    core->dropFiles(three, true);
    EXPECT_EQ(log, (std::vector<QString>{"question", "open /m/a.VRG", "merge /m/b.VRG", "merge /m/c.VRG",
                                         "finish"}));
    log.clear();
    hub().setMessungLaeuft(true);
    core->dropFiles(three, true);
    EXPECT_TRUE(log.empty());
    hub().setMessungLaeuft(false);
}

// Saves that a kill or a power cut stopped before their rename left temporary files in each folder
// the program owns (settings, restart record and stamp in the program folder, a document and its event
// file in the data folder, the export definitions): the next start removes every one of them and leaves
// the files they were for as they were.
TEST_F(MainCore, StartRemovesWhatInterruptedSavesLeftInTheProgramsFolders) {
    namespace fs = foundation::settings;
    const std::pair<int, const char*> targets[] = {
        {0, "VRG7.INI"}, {0, "FM4run.ini"}, {0, "WatchDog.txt"}, {1, "Halle.VRG"}, {1, "Halle.EVT"},
        {13, "ExtExport.INI"}};
    std::map<QString, QByteArray> files;
    QStringList left;
    for (const auto& [kind, name] : targets) {
        const QDir folder(fs::welcherPfad(kind, true));
        const QString target = folder.filePath(QString::fromLatin1(name));
        if (!QFile::exists(target))
            writeFile(target, QByteArray("the version saved last of ") + name);
        files[target] = readFile(target);
        left << testsupport::leaveSaveTemporary(target, "a new version, never renamed into place");
        ASSERT_FALSE(left.back().isEmpty()) << name;
    }
    start();
    for (const QString& temporary : left)
        EXPECT_FALSE(QFile::exists(temporary)) << temporary.toStdString();
    for (const auto& [target, bytes] : files) {
        if (!target.endsWith("VRG7.INI")) {  // the start writes its own keys
            EXPECT_EQ(readFile(target), bytes) << target.toStdString();
        }
    }
}

// "/I" whose document or program folder is gone says which (in the log and in a box that waits for
// nobody) and what the program does instead: it starts without measuring, and a gone program folder
// stays gone: the restart makes neither it nor anything in it.
TEST_F(MainCore, ARestartWhoseDocumentOrProgramFolderIsGoneSaysSoAndDoesNotMeasure) {
    writeFile(folder() + "Here.VRG", "");
    const QString gone = folder() + "Data/Gone.VRG";
    const QString goneFolder = folder() + "Removed/";
    const struct {
        const char* what;
        QString document;
        QString programFolder;
        QString said;  // empty: the restart goes on
    } cases[] = {
        {"the document is there", folder() + "Here.VRG", {}, {}},
        {"the document is gone",
         gone,
         {},
         foundation::text::GetText(0, "StResRestartNoDocument").arg(QDir::toNativeSeparators(gone))},
        {"the program folder is gone", folder() + "Here.VRG", goneFolder,
         foundation::text::GetText(0, "StResRestartNoProgramFolder")
             .arg(QDir::toNativeSeparators(goneFolder))},
    };
    const QByteArray ownFolder = qgetenv("VRG_PROGRAM_DIR");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host.calls.clear();
        QStringList log;
        const foundation::app::ScopedMessageReceiver receiver(
            [&log](const foundation::app::UserMessage& m) { log << m.text; });
        int restarts = 0;
        // The program's objects come first: they look for the folder before anything could write.
        if (!c.programFolder.isEmpty())
            qputenv("VRG_PROGRAM_DIR", c.programFolder.toLocal8Bit());
        objects = std::make_unique<ProgramObjects>(QStringList{"/I", c.document});
        core = std::make_unique<TMainCore>(host, QStringList{"/I", c.document});
        core->FormCreate();
        qputenv("VRG_PROGRAM_DIR", ownFolder);
        core->target().setHandler(msg::kRestart, [&restarts](platform::WParam, platform::LParam) {
            ++restarts;
            return platform::LResult{0};
        });
        pump();
        const std::vector<HostCall> notices = host.only("notice");
        if (c.said.isEmpty()) {
            EXPECT_EQ(restarts, 1);
            EXPECT_TRUE(notices.empty());
        } else {
            EXPECT_EQ(restarts, 0);
            ASSERT_EQ(notices.size(), 1u);
            EXPECT_EQ(notices[0].text, c.said);
            EXPECT_TRUE(log.contains(c.said)) << log.join('\n').toStdString();
        }
        if (!c.programFolder.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(c.programFolder)) << "the restart made the folder it did not find";
        }
        stop();
    }
}

TEST_F(MainCore, TheStartDocumentOpensAndAConfigurationDropsItsData) {
    writeFile(folder() + "Halle.vrg", "");
    std::vector<QString> log;
    mainServices().documents.open = [&log](const QString& f) {
        log.push_back("open " + QFileInfo(f).fileName() + " as " + QFileInfo(hub().currentFile()).fileName());
        return true;
    };
    mainServices().documents.dropData = [&log] { log.push_back("drop"); };
    start({"/C", folder() + "HALLE"});
    EXPECT_EQ(log, (std::vector<QString>{"open Halle.vrg as Halle.vrg", "drop"}));
    EXPECT_TRUE(hub().currentFile().isEmpty());
}

TEST_F(MainCore, HalvorLoadsItsStartDocumentAsConfiguration) {
    foundation::settings::WriteIniBoolean("HALVOR", "DOLOAD", true);
    foundation::settings::WriteIniString("HALVOR", "LOADONSTART", "/m/start.VRG");
    std::vector<QString> log;
    mainServices().documents.open = [&log](const QString& f) {
        log.push_back(f);
        return true;
    };
    mainServices().documents.dropData = [&log] { log.push_back("drop"); };
    start();
    EXPECT_EQ(log, (std::vector<QString>{"/m/start.VRG", "drop"}));
    EXPECT_TRUE(core->switches().configOnly);
}

// The diagram manager as the header buttons' messages reach it.
class RecordingDiagrams final : public foundation::DiagramManager {
public:
    std::vector<std::pair<QString, std::int32_t>> calls;
    void InvalidateAfterDelete() override {}
    void InvalidateLineDias() override {}
    void FreeDiaByDiaHandle(std::int32_t handle) override { calls.emplace_back("free", handle); }
    void SwapZoom(std::int32_t handle) override { calls.emplace_back("zoom", handle); }
    void Invisible(std::int32_t handle) override { calls.emplace_back("hide", handle); }
};

class PlainUser final : public foundation::UserAccounts {
public:
    int role = 2;
    bool open = true;
    QString activeUser() const override { return QStringLiteral("paul"); }
    bool systemOpen() const override { return open; }
    int userRole() const override { return role; }
    void setSaveStart(bool) override {}
    void LoadUserFile() override {}
    void SetNewSystemoffenZeit() override {}
    void holdIdleLock(bool) override {}
    void AddFormOpenChanged(std::int32_t, std::function<void()>, const void*) override {}
};

TEST_F(MainCore, TheDiagramHeaderButtonsReachTheManagerAfterTheQuestionAndNotForAPlainUser) {
    RecordingDiagrams diagrams;
    foundation::DiagramManager* saved = foundation::services().diagrams;
    foundation::services().diagrams = &diagrams;
    std::vector<std::int32_t> dropped;
    mainServices().windows.diagramClosed = [&dropped](std::int32_t handle) { dropped.push_back(handle); };
    start();
    auto post = [](int message, std::int32_t handle) {
        platform::postMessage(platform::mainMessageTarget(), message, 0, handle);
    };
    post(msg::kCloseDiagram, 3);  // answered No
    pump();
    host.yes = true;
    post(msg::kCloseDiagram, 4);
    post(msg::kZoomDiagram, 5);
    post(msg::kHideDiagram, 6);
    pump();
    ASSERT_EQ(host.count("yesNo"), 2);
    EXPECT_EQ(host.only("yesNo")[0].text, foundation::text::GetText(1361, QStringLiteral("StResDiaClose")));
    EXPECT_EQ(diagrams.calls,
              (std::vector<std::pair<QString, std::int32_t>>{{"free", 4}, {"zoom", 5}, {"hide", 6}}));
    EXPECT_EQ(dropped, (std::vector<std::int32_t>{4}));

    PlainUser* user = nullptr;
    foundation::setUserAccountsFactory([&user] {
        auto made = std::make_unique<PlainUser>();
        user = made.get();
        return made;
    });
    foundation::InitUserVerwaltung();
    diagrams.calls.clear();
    post(msg::kCloseDiagram, 7);
    post(msg::kZoomDiagram, 7);
    post(msg::kHideDiagram, 7);
    pump();
    EXPECT_TRUE(diagrams.calls.empty());
    EXPECT_EQ(host.count("yesNo"), 2);
    foundation::UserExit();
    foundation::setUserAccountsFactory({});
    mainServices().windows.diagramClosed = nullptr;
    foundation::services().diagrams = saved;
}

// Closing refused by the accounts (locked, or a plain user) says why and opens the logon window:
// a locked program never keeps its window without a way out.
TEST_F(MainCore, ClosingRefusedByTheAccountsSaysWhyAndOpensTheLogonWindow) {
    int logonWindows = 0;
    mainServices().alarms.logonWindow = [&logonWindows] { ++logonWindows; };
    start();
    PlainUser* accounts = nullptr;
    foundation::setUserAccountsFactory([&accounts] {
        auto made = std::make_unique<PlainUser>();
        accounts = made.get();
        return made;
    });
    foundation::InitUserVerwaltung();
    const struct {
        const char* name;
        bool open;
        int role;
    } cases[] = {{"locked", false, 3}, {"a plain user", true, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        accounts->open = c.open;
        accounts->role = c.role;
        const int before = logonWindows;
        EXPECT_FALSE(core->FormCloseQuery());
        ASSERT_FALSE(host.only("warning").empty());
        EXPECT_EQ(host.only("warning").back().text, foundation::text::GetText(0, "StResCloseNeedsLogon"));
        EXPECT_EQ(logonWindows, before + 1);
        EXPECT_FALSE(closing());
    }
    foundation::UserExit();
    foundation::setUserAccountsFactory({});
    mainServices().alarms.logonWindow = nullptr;
}

}  // namespace
}  // namespace mainwindow_test

namespace mainwindow_test {
namespace {

// The plug-in host and the event print queue come up outside job instances only; the queue runs on the
// window's own channel, driven by its timer until the window goes. A second instance (the first holds
// the marker in the same runtime folder) tells the plug-in host too, which then loads nothing and says
// why in its list.
TEST_F(MainCore, PlugInsLoadOnlyOutsideJobInstancesAndThePrintQueueFollowsTheWindow) {
    // This process is the only program instance: its marker lies in a folder of its own.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder()));
    const struct {
        QStringList parameters;
        bool secondInstance;
        int plugInLoads;
        bool eventPrints;
    } cases[] = {{{}, false, 1, true}, {{}, true, 1, true}, {{"/MKT", "/NS"}, false, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameters.join(' ').toStdString() + (c.secondInstance ? "second instance" : ""));
        foundation::app::detail::resetInstanceMarkerForTesting();  // an earlier start took one
        std::optional<foundation::app::InstanceMarker> first;
        if (c.secondInstance)
            first.emplace(foundation::app::instanceMarkerFile());
        int loads = 0, ticks = 0, stops = 0;
        std::optional<bool> toldSecond;
        QStringList channels;
        PrintServices& p = mainServices().print;
        mainServices().alarms.loadPlugins = [&loads, &toldSecond](QWidget*) {
            ++loads;
            toldSecond = foundation::app::AnotherInstanceWasRunning();
        };
        p.startEventPrints = [&channels](const QString& channel) { channels << channel; };
        p.eventPrintTick = [&ticks] { ++ticks; };
        p.stopEventPrints = [&stops] { ++stops; };
        start(c.parameters);
        EXPECT_EQ(loads, c.plugInLoads);
        if (loads > 0) {
            EXPECT_EQ(toldSecond, c.secondInstance) << "what the plug-in host learns";
        }
        if (c.eventPrints) {
            EXPECT_EQ(channels, QStringList{core->channelName()});
            EXPECT_TRUE(testsupport::pumpUntil([&ticks] { return ticks >= 1; }));
        } else {
            EXPECT_TRUE(channels.isEmpty());
            pump();
            EXPECT_EQ(ticks, 0);
        }
        EXPECT_EQ(stops, 0);
        core->FormDestroy();
        EXPECT_EQ(stops, 1);
        stop();
        setJobInstance(false);
    }
    qunsetenv("XDG_RUNTIME_DIR");
    foundation::app::detail::resetInstanceMarkerForTesting();
}

// The user accounts follow their option (on by default): with it the program makes them at start,
// writes the user file with the master account, starts locked and opens the logon window after the
// start screen; without it nobody is asked.
TEST_F(MainCore, TheUserAccountsFollowTheirOptionAndALockedStartOpensTheLogonWindow) {
    struct Case {
        const char* option;  // nullptr: the default
        bool accounts;
    };
    for (const Case& c : {Case{nullptr, true}, Case{"0", false}}) {
        SCOPED_TRACE(c.option ? c.option : "default");
        QFile::remove(foundation::settings::returnIniFile());
        QFile::remove(foundation::settings::returnUSRFile());
        if (c.option)
            foundation::settings::WriteIniString("Variant", "isTalvenor50Anpassung", QString::fromLatin1(c.option));
        int logonWindows = 0;
        mainServices().alarms.logonWindow = [&logonWindows] { ++logonWindows; };
        start();
        EXPECT_EQ(foundation::userAccounts() != nullptr, c.accounts);
        EXPECT_EQ(foundation::SystemOffen(), !c.accounts);
        EXPECT_EQ(QFile(foundation::settings::returnUSRFile()).size(), c.accounts ? 2 * 769 : 0)
            << "the header and the master account";
        platform::postMessage(platform::mainMessageTarget(), msg::kSplashEnd);
        pump();
        EXPECT_EQ(logonWindows, c.accounts ? 1 : 0);
        stop();
        EXPECT_EQ(foundation::userAccounts(), nullptr);
        mainServices().alarms.logonWindow = nullptr;
    }
}

}  // namespace
}  // namespace mainwindow_test
