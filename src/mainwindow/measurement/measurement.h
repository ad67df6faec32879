#pragma once
// TMeasurement: the online measurement as the main window drives it - the start with its checks and
// questions, the callbacks of the cycle controller on the cycle thread, the after-cycle work on the main
// thread, the periodic saving and part switching, the stop with its 250 ms retry, the clock-jump and
// cycle-change handling, the watchdog stamp, the restart record and the restart after an interruption.
//
// Threads: the start, the stop and everything after a cycle run on the main thread; the measure and
// statistics callbacks run on the cycle thread. The cycle thread reaches the main thread only by
// posted messages (WM_USER+246 after a cycle, +240 the stop) and the blocking value-table lock of the
// line list; the main thread never waits for it: the stop re-posts itself every 250 ms while a cycle is
// in progress. The panels' texts and colours are worked out on the cycle thread and painted on the main
// thread by a queued call. The flags shared between the threads are atomic; the pre-wait of a cycle
// sleeps on a condition the stop and the clock-jump handling wake.

#include "foundation/app/stamp_owner.h"
#include "foundation/time/time_scale.h"
#include "mainwindow/jobs/job_starter.h"
#include "mainwindow/measurement/alive_stamp.h"
#include "mainwindow/measurement/answer_watch.h"
#include "mainwindow/measurement/run_events.h"
#include "measuring/cycle/cycle_clock.h"
#include "platform/message_target.h"

#include <QString>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace foundation::app {
class TCompareTimeThread;
}
namespace measuring::cycle {
class CycleThread;
class TSteuer;
class ProgramCycleSettings;
class ProgramTimeQueue;
}  // namespace measuring::cycle

namespace mainwindow {

class TDocuments;
class OnlineTextExport;

// The status panels while measuring, worked out on the cycle thread.
struct MeasurementPanels {
    QString hint;   // "Hinweis": count-down or next cycle
    QString time;   // "Zeit": time to the next cycle
    QString clock;  // "AktZeit": the current date and time
};

// Colours of the time panel (Windows COLORREF); 0 stands for the button face.
inline constexpr std::uint32_t kPanelButtonFace = 0;
inline constexpr std::uint32_t kPanelPreWait = 0xA6FFFF;
inline constexpr std::uint32_t kPanelMeasuring = 0xB7EC82;

// What the measurement asks of the window. Without windows the append question answers Cancel.
class MeasurementHost {
public:
    enum class Answer { Yes, No, Cancel };
    virtual ~MeasurementHost() = default;
    virtual Answer appendQuestion(const QString& /*text*/) { return Answer::Cancel; }
    virtual void warning(const QString& /*text*/) {}
    // A box that waits for nobody: the program goes on (an unattended restart).
    virtual void notice(const QString& /*text*/) {}
    // The notice that a restart waits for its line, a box that waits for nobody; it goes once the
    // waiting is over (lineWaitOver): the line is there, or a start by hand took over.
    virtual void lineWaitNotice(const QString& text) { notice(text); }
    virtual void lineWaitOver() {}
    virtual void error(const QString& /*text*/) {}
    // The configuration error window with the lines of the failed check, modal.
    virtual void configurationErrors(const QStringList& /*lines*/) {}
    virtual void startButtonUp() {}
    virtual void showPanels(bool /*shown*/) {}
    virtual void paintPanels(const MeasurementPanels& /*panels*/) {}
    virtual void timePanelColour(std::uint32_t /*colorref*/) {}
    virtual void menuRefresh() {}
};

// Parts of other subsystems the measurement drives; each may stay empty.
struct MeasurementPeers {
    // The diagram manager: may refuse the start; starts and ends measuring with the lines; its steps
    // around every cycle (which take the lines' steps along); single-diagram files after saves and at
    // the end. diagramsEnd is called at every end and ends only what started.
    std::function<bool()> diagramsAgreeToStart;
    std::function<void()> diagramsStart;
    std::function<void()> diagramsEnd;
    std::function<void()> diagramsBeforeCycle;  // cycle thread
    std::function<void()> diagramsAfterCycle;
    std::function<void()> singleDiagramFiles;
    std::function<void()> deleteDiagramData;
    // The value lists adapt their time ranges after a part switch.
    std::function<void()> valueListsAdapt;
    // Hands a finished file to the backup module.
    std::function<void(const QString& file)> backup;
    // After every cycle, on the main thread (the alarm plug-ins).
    std::function<void()> cycleEnded;
    std::function<void(const QString& text)> log;
};

// The installation's switches for the printout of a finished part file: it is asked for only with
// the administered variant (and [GWL] PRINT on); the interval variant prints the period before.
struct FileChangePrintVariants {
    bool printOnPartSwitch = false;
    bool intervalVariant = false;
};

class TMeasurement {
public:
    // target: the main window's message target, which gets the handlers of the measurement's messages.
    TMeasurement(MeasurementHost& host, TDocuments& documents, OnlineTextExport& onlineExport,
                 platform::MessageTarget& target);
    ~TMeasurement();
    TMeasurement(const TMeasurement&) = delete;
    TMeasurement& operator=(const TMeasurement&) = delete;

    MeasurementPeers& peers() { return peers_; }
    // The clock of the controller and the pre-wait (tests move it by hand); the program's by default.
    void setClock(measuring::cycle::CycleClock* clock);

    // Menu "Messungstarten" (and the restart).
    void MessungstartenClick();
    // Menu "Messungbeenden"; any thread (the controller's end time calls it on the cycle thread).
    void MessungstoppenClick();
    // "/I" (WM_USER+139).
    void wmRestartMessung();
    // The cycle settings changed.
    void CycleChange();

    bool measuring() const;
    QString lastPartName() const;
    std::int32_t cyclesSinceSave() const { return cyclesSinceSave_; }
    // Stop messages handled since the start, and whether the last one found a cycle in progress.
    int stopAttempts() const { return stopAttempts_; }

    void setFileChangePrintVariants(const FileChangePrintVariants& variants) { printVariants_ = variants; }
    // The printout of the finished part file that the last part switch asked for (WM_USER+265),
    // taken once; nothing when none is due.
    std::optional<FileChangePrint> takeFileChangePrint();

    // The display is gone and the event loop with it (main thread, no event loop): the cycle in
    // progress ends as a stop ends it, the data are saved as an end on request saves them (the stamp
    // stays when they cannot be). False when they could not be saved.
    bool endOnLostDisplay();

    // The restart record "FM4run.ini" in the program folder.
    static QString restartRecordFile();
    static void writeRestartRecord(const QString& document);
    // The document the record names; empty when no measurement runs (or ended regularly).
    static QString restartRecordDocument();

private:
    void installHandlers();
    void StartMTO();
    // documentChanged: the document held changes not saved yet before the start made its own.
    void MessungstartenInnenClick(bool documentChanged);
    // The start of the restart after an interruption, without questions.
    void startRestarted();
    bool TSTMessung();
    void preWaitAndMeasure();
    void TSTUpDateStats();
    // cycleTime: the time of the cycle whose after-cycle work this is.
    void wmAfterCycle(std::int32_t cycleTime);
    void afterCycleSave(std::int32_t cycleTime);
    // True when the save began a new part (a start or a new period).
    bool partSave(std::int32_t cycleTime);
    // Cycle thread: logs (on the main thread) the grid points from first to last that got no cycle.
    void reportSkippedCycles(std::int32_t first, std::int32_t last);
    // Any thread: hands a line to the log on the main thread.
    void logOnMainThread(QString line);
    // The line naming the cycles that a restart waiting for its line missed, up to the first cycle's
    // grid point (none: the one it was to measure first, as it ended before); taken once, none when the
    // start did not wait.
    std::optional<QString> takeCyclesMissedForTheLine(std::optional<std::int32_t> firstCycle);
    // The waiting for a restart's line is over: its notice goes.
    void endLineWait();
    // Cycle thread: logs (on the main thread) that the clock was set from about `from` to `to`.
    void reportClockSet(std::int32_t from, std::int32_t to);
    // Cycle thread, at a step back of the clock: keeps the part before the cycle at `next` when that is
    // not later than the last one stored.
    void keepAtClockSetBack(std::int32_t next);
    // Main thread: the clock was set back behind the last stored sample; what is stored so far is kept
    // under a numbered name and the document goes on empty, so every file stays in time order.
    // cycleTime: the time of the cycle that comes next.
    void startAnewAfterClockSetBack(std::int32_t cycleTime);
    void partSwitch(const QString& name, std::int32_t start, std::int32_t end);
    // Keeps the part file of an earlier measurement under a numbered name; false (file error posted)
    // when it cannot be moved, and then the new part is not written over it.
    bool keepEarlierPart(const QString& name);
    void WMMessungstopppenClick();
    void endCleanUp(bool normal);
    // The save of the user's end; the stamp goes once the document is written.
    void saveAtUserEnd();
    // The save of an end on request; false, said in the log, when the data could not be saved.
    bool saveAtEndOnRequest();
    void wmInternalTimeChange();
    void wmAliveMessage();
    void setHoldCycle(bool hold);
    void waitForClockStep();
    void publishPanels(const MeasurementPanels& panels);
    void publishColour(std::uint32_t colorref);

    MeasurementHost& host_;
    TDocuments& documents_;
    OnlineTextExport& onlineExport_;
    platform::MessageTarget& target_;
    MeasurementPeers peers_;

    std::unique_ptr<measuring::cycle::CycleClock> ownClock_;
    std::atomic<measuring::cycle::CycleClock*> clock_;
    std::unique_ptr<measuring::cycle::ProgramCycleSettings> cycleSettings_;
    std::unique_ptr<measuring::cycle::ProgramTimeQueue> timeQueue_;
    std::unique_ptr<measuring::cycle::TSteuer> steuer_;
    std::unique_ptr<measuring::cycle::CycleThread> cycleThread_;
    foundation::app::TCompareTimeThread* clockWatch_ = nullptr;  // frees itself when terminated
    QTimer watchdogTimer_;
    AliveStamp stamp_;
    // Held while this measurement's stamp is in the program folder.
    foundation::app::StampOwnership stampOwner_;
    AnswerWatch answers_;
    QTimer endeTimer_;
    // A restart whose line could not be opened tries again every second until it is there.
    QTimer lineWait_;
    bool waitingForLine_ = false;
    // When the restart first found its line missing: the cycles from then to its first are named.
    std::optional<std::int32_t> lineMissingSince_;
    // The same for the measurement that started, until its first cycle names them (cycle thread).
    std::atomic<std::int32_t> cyclesMissedSince_{foundation::time::kInvalidTime};
    // What the event store held when the run started, until its first part is written.
    std::optional<EventsBeforeTheRun> eventsBeforeTheRun_;

    std::atomic<bool> holdCycle_{false};
    // Counts the holds: a pre-wait ends on a hold that was set and released again before the cycle
    // thread got a processor to see it.
    std::atomic<std::uint64_t> holdsSet_{0};  // changed under holdLock_
    std::mutex holdLock_;
    std::condition_variable holdWake_;
    std::atomic<bool> cycleBusy_{false};
    // Cycles stored whose after-cycle work has not run yet.
    std::atomic<int> afterCyclesDue_{0};
    std::atomic<bool> stopBusy_{false};
    std::atomic<bool> startBusy_{false};
    std::atomic<bool> openFailed_{false};
    std::atomic<std::int32_t> cyclesSinceSave_{0};
    bool clockWatchRunning_ = false;
    bool suppressPartPrint_ = false;
    FileChangePrintVariants printVariants_;
    QString fcpFile_;
    std::int32_t fcpTime_ = 0;
    bool forcePartSave_ = false;
    bool restarting_ = false;
    int stopAttempts_ = 0;
    // The time of the last cycle stored (cycle thread).
    std::int32_t lastStamp_ = 0;
    mutable std::mutex partNameLock_;
    QString lastPartName_;
    // Declared last: the calls it queued are dropped before anything they use goes.
    platform::CallOwner queuedCalls_;
};

}  // namespace mainwindow
