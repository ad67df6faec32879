#pragma once
// TMainCore: the main window of VRG7 without its widgets. It runs the window's life (FormCreate,
// FormShow, FormResize, FormCloseQuery, FormClose, FormDestroy) in the program's order, owns the
// window's message target with its handlers, its timers and its state, and asks the window
// (MainWindowHost) for everything that shows.
//
// Main thread.

#include "mainwindow/documents/need_to_save.h"
#include "mainwindow/hot_keys/hot_key_procs.h"
#include "mainwindow/jobs/job_starter.h"
#include "mainwindow/program/command_line.h"
#include "mainwindow/program/main_settings.h"
#include "mainwindow/program/main_window_host.h"
#include "mainwindow/program/status_texts.h"
#include "platform/instance_channel.h"
#include "platform/message_target.h"
#include "platform/termination_request.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <memory>

namespace mainwindow {

class TMainCore : public QObject, public JobStarterObserver {
    Q_OBJECT
public:
    // parameters: the command line without the program name.
    TMainCore(MainWindowHost& host, QStringList parameters, QObject* parent = nullptr);
    ~TMainCore() override;

    void FormCreate();
    void FormShow();
    void FormResize();
    // True when the window may close; then closing stays set, the program-ended event is written.
    bool FormCloseQuery();
    void FormClose();
    void FormDestroy();
    // The display is lost (platform/lost_display.h) and a measurement that ran has ended and saved:
    // changes not saved are saved as on a request to end, the log says what became of them, and the
    // instance channel's socket goes. Needs no event loop; the process leaves without destructors.
    void endOnLostDisplay();

    // Asks for a menu refresh (posted), unless closing.
    void UpdateMenuItems();
    // The refresh itself (WM_USER+245); skipped while a menu is open.
    void wmUpdateMenuItems();
    void setInMenuLoop(bool open) { inMenuLoop_ = open; }
    // Files dropped on the window.
    void dropFiles(const QStringList& files, bool shift);
    // The measurement finished a cycle (main thread): the alarm plug-ins run.
    void cycleEnded();

    platform::MessageTarget& target() { return target_; }
    // The name of this instance's channel, which job files carry; empty when it could not be opened.
    QString channelName() const;
    const MainSwitches& switches() const { return switches_; }
    // The document needs saving (never in a job instance).
    bool needToSave() const;
    // The help folder set at start and after a language change.
    QString helpFile() const { return helpFile_; }
    void setHelpFile(const QString& folder) { helpFile_ = folder; }
    bool hintsOn() const { return hintsOn_; }
    // The background pictures of the diagram area (toolbar command 22 flips them).
    bool backgroundVisible() const { return backgroundVisible_; }
    void setBackgroundVisible(bool visible) {
        backgroundVisible_ = visible;
        host_.setBackgroundVisible(visible);
    }
    void setHintsOn(bool on) { hintsOn_ = on; }
    bool channelListAtStart() const { return channelListAtStart_; }
    bool logonAtStart() const { return logonAtStart_; }

    // Jobs of the first instance: a job process runs (one of the three starters); the MKT definition
    // chosen last; the MKT job allows its progress window to close without asking.
    bool jobProcessRunning() const { return jobProcessRunning_; }
    void setMktReportName(const QString& name) { mktReportName_ = name; }
    bool mktMayClose() const { return mktMayClose_; }
    void setMktMayClose(bool may) { mktMayClose_ = may; }
    // WM_USER+267: writes the MKT job file and starts the MKT job.
    void wmRunSecondCopyForMKT();
    // A job instance runs its job (the job messages) and closes.
    void runJob(int jobMessage);

    void jobProcessStarted(tProcessStarter& starter) override;
    void jobProcessEnded(tProcessStarter& starter) override;
    void mktProcessStarted() override;
    void mktProcessEnded() override;

    // The hot-key procedures; a pressed key brings the window to the front first.
    THotKeyProcs& hotKeyProcs() { return hotKeys_; }
    // The 500 ms event blink tick (`JvThreadTimer1`): while a database event store holds
    // unacknowledged alarms the status panel blinks; nothing while closing.
    void JvThreadTimer1Timer();
    bool eventBlinkOn() const { return eventBlinkOn_; }

    // Tests: the clock of the 2 s need-to-save timer.
    void setNeedToSaveClock(NeedToSaveCoalescing::Clock clock);

private:
    void installMessageHandlers();
    void installJobHandlers();
    void observeJobStarters(bool observe);
    // SIGTERM: a job instance closes with its result; the first instance ends on request.
    void listenForEndRequest();
    // SIGTERM in the first instance: stops the measurement and closes without questions; changes not
    // saved are saved where no measurement's end saves them.
    void endOnRequest();
    // An end on request came while the question whether to save, asked by the user's own end, was
    // open: the changes are saved without an answer, and a failure ends with kEndNotSavedExitCode.
    void saveAsAskedAtEnd();
    // Saves the document's changes as "Ja" to the save question saves them and logs the text of what
    // became of them (%1 the document); a failure marks the end as not saved (kEndNotSavedExitCode).
    void saveChangesWithoutAsking(const QString& savedText, const QString& lostText);
    void CallNeedToSave();
    void installProgressHandlers();
    void removeProgressHandlers();
    // Removes what interrupted saves left in the program folder, the data folder and the export
    // definitions folder.
    static void removeLeftSaveTemporaries();
    void openDocumentAtStart();
    // "/I" whose program folder or document is gone: says so (log, box) and answers true; the
    // program then starts without measuring.
    bool restartIsMissingSomething();
    void splashTick();
    void splashEnd();
    void userPanel();
    void fileError();
    void formCall(platform::WParam code);
    // The diagram header buttons (WM_USER+142, +143, +214), through the diagram manager.
    void closeDiagram(std::int32_t handle);
    void zoomDiagram(std::int32_t handle);
    void hideDiagram(std::int32_t handle);
    void copyData(const platform::ChannelMessage& message);
    void askToRaise(const QString& channel);
    MenuInputs menuInputs() const;

    MainWindowHost& host_;
    QStringList parameters_;
    MainSwitches switches_;
    platform::MessageTarget target_;
    std::unique_ptr<platform::InstanceChannel> channel_;
    std::unique_ptr<NeedToSaveCoalescing> needToSave_;
    ProgressMeter progress_;
    QTimer splashTimer_;
    QTimer blinkTimer_;
    QTimer endRequestTimer_;  // waits for the measurement's stop before an end on request
    bool closeSaveQuestionOpen_ = false;  // the user's end asks whether to save
    THotKeyProcs hotKeys_;
    QTimer eventPrintTimer_;
    int menuRefreshTimer_ = -1;
    bool splashEnded_ = false;
    bool inMenuLoop_ = false;
    bool allowMinMaxUpdate_ = true;
    bool logonAtStart_ = false;
    bool backgroundVisible_ = true;
    bool hintsOn_ = true;
    bool channelListAtStart_ = false;
    bool eventBlinkOn_ = false;
    bool created_ = false;
    bool destroyed_ = false;
    QString helpFile_;
    InstallationOptions options_;
    bool jobProcessRunning_ = false;
    bool mktMayClose_ = false;
    bool fileErrorShowing_ = false;  // the file error warning is open
    QString mktReportName_;
    int jobExitCode_ = 0;
    // Only where no watcher of the program exists (the window alone, in tests).
    std::unique_ptr<platform::TerminationRequest> terminateWatcher_;
    // Declared last: the calls it queued are dropped before anything they use goes.
    platform::CallOwner queuedCalls_;
};

}  // namespace mainwindow
