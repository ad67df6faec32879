#pragma once
// The event print jobs: an automatic alarm printout (a diagram of the alarm's channel with its event
// entry) runs in a second copy of the program started with "/EVPR", so that loading the data files
// of the alarm's range never blocks the measuring program. `TDlineEventPrint` queues the jobs and
// runs one at a time: it writes the exchange file "PrintEvents.Ini" in the program folder and starts
// the copy (`tProcessStarter`, a QProcess with an argument list). The copy answers code 20 through
// the instance channel named in [Settings] WNDHandle when it has printed; a copy still alive 3 s
// after that is terminated.
//
// The main window drives the queue: a 1 s timer calls Pump with the current data file, the copy's
// code 20 calls EvprReported, and a timer calls KillTick until the process has ended (or calls
// KillProcess every 3 s as it likes). Main thread only.

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

class QProcess;

namespace events::eventlog {

struct PrintJobRecord {
    std::int32_t from = 0;
    std::int32_t to = 0;
    std::int32_t lineHandle = -1;
    std::int32_t eventHandle = -1;
};

class TDlineEventPrint;

class tProcessStarter : public QObject {
public:
    explicit tProcessStarter(QObject* parent = nullptr);
    // At the end a running process is asked to close, then terminated.
    ~tProcessStarter() override;

    // Starts the program with the arguments and tells every observer that it started; false when it
    // did not start.
    bool Run(const QString& program, const QStringList& arguments);
    bool running() const;
    // Terminates the process; nothing when none runs.
    void DoTerminateProcess();
    void AddObServer(TDlineEventPrint* observer);
    void delObserver(TDlineEventPrint* observer);

private:
    void terminated();

    QProcess* process_;
    std::vector<TDlineEventPrint*> observers_;
};

// The files the copy loads for a range: the current data file (when named), then the day, week and
// month files of the data folder that cover [from, to) ("<folder>/<period name>.VRG").
QStringList jobFileList(std::int32_t from, std::int32_t to, const QString& currentFile,
                        const QString& dataFolder);

// What a job names of those files: the current file and the files that exist, each once (the current
// file is often the day's part itself; periods that are not saved have no files).
QStringList loadableFiles(const QStringList& files, const QString& currentFile);

// Writes the exchange file of one job (the [Files] section erased first).
void writeExchangeFile(const QString& file, const PrintJobRecord& job, const QString& channelName,
                       const QStringList& files);
// What the copy reads back: the job, the files in the written order (a missing entry empty) and the
// channel to answer ("-1" when the file names none).
struct PrintJobExchange {
    PrintJobRecord job;
    QStringList files;
    QString channel;
};
PrintJobExchange readExchangeFile(const QString& file);

class TDlineEventPrint {
public:
    using Clock = std::function<std::int64_t()>;  // milliseconds

    // program: the executable the copy runs; channelName: this instance's channel (WNDHandle).
    TDlineEventPrint(tProcessStarter& starter, QString program, QString channelName);
    ~TDlineEventPrint();

    void Add(std::int32_t from, std::int32_t to, std::int32_t lineHandle, std::int32_t eventHandle);
    // Starts the first queued job when none is being prepared or running. A job that cannot be
    // prepared stays first; the error goes to the caller.
    void Pump(const QString& currentDataFile);
    void SetEVPRProcessTerminated(std::function<void()> handler) { onTerminated_ = std::move(handler); }
    void KillProcess();
    // The copy reported code 20: the 3 s kill watch starts.
    void EvprReported();
    // Terminates the copy when it is still alive 3 s (on the clock) after its report, and again every
    // 3 s until it has ended.
    void KillTick();
    void setClock(Clock clock) { clock_ = std::move(clock); }

    bool preparing() const { return preparing_; }
    bool running() const { return running_; }
    std::size_t queued() const { return jobs_.size(); }
    QString exchangeFile() const;

    // Observer notifications of the process starter.
    void ProcessStarterStarted() { running_ = true; }
    void ProcessStarterTerminated();

private:
    void PrepareAustauschListen(const PrintJobRecord& job, const QString& currentDataFile);

    tProcessStarter& starter_;
    QString program_;
    QString channelName_;
    std::deque<PrintJobRecord> jobs_;
    bool preparing_ = false;
    bool running_ = false;
    std::function<void()> onTerminated_;
    Clock clock_;
    bool watching_ = false;
    std::int64_t reportedAt_ = 0;
};

}  // namespace events::eventlog
