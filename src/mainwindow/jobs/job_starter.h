#pragma once
// `tProcessStarter`: starts one hidden job instance of the program at a time and tells its observers
// (main windows) when it started and when it ended. A request that arrives while the job runs waits
// and starts when that job has ended: its job file, of fixed name, is written only then, so a running
// job never finds its file rewritten under it. At program end a job still running is asked to close
// (SIGTERM) and ended when it does not.
//
// Main thread only.

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

class QProcess;

namespace mainwindow {

class tProcessStarter;

class JobStarterObserver {
public:
    virtual ~JobStarterObserver() = default;
    virtual void jobProcessStarted(tProcessStarter& starter) = 0;
    virtual void jobProcessEnded(tProcessStarter& starter) = 0;
    // The MKT starter's observers also hear of its job (the progress window).
    virtual void mktProcessStarted() {}
    virtual void mktProcessEnded() {}
};

class tProcessStarter : public QObject {
    Q_OBJECT
public:
    // program: the executable the jobs run (this program's own).
    explicit tProcessStarter(QString program, QObject* parent = nullptr);
    ~tProcessStarter() override;

    // An observer is added once; observers are not owned.
    void AddObServer(JobStarterObserver* observer);
    void delObserver(JobStarterObserver* observer);

    // Starts the job with its arguments after prepare (writes its job file; may throw) has run, and
    // tells every observer. While a job runs the request waits for its end. False when the job did not
    // start (prepare threw or the program could not be run); a waiting request that fails is dropped.
    bool Run(const QStringList& arguments, std::function<void()> prepare = {});
    bool running() const;
    std::size_t waiting() const { return waiting_.size(); }
    // The exit code of the job that ended last.
    int lastExitCode() const { return lastExitCode_; }
    // Ends the running job the starter's own way (the base does nothing).
    void TerminateProcess() { DoTerminateProcess(); }
    // Drops waiting requests, asks a running job to close and waits up to closeWaitMs for it; ends it
    // when it does not close.
    void closeRunning(int closeWaitMs = 3000);

protected:
    virtual void DoNotifyObserver(JobStarterObserver& observer, bool started);
    virtual void DoTerminateProcess() {}
    QProcess& process() { return *process_; }

private:
    struct Request {
        QStringList arguments;
        std::function<void()> prepare;
    };
    bool start(const Request& request);
    void ended();
    void notify(bool started);

    QString program_;
    QProcess* process_;
    std::vector<JobStarterObserver*> observers_;
    std::deque<Request> waiting_;
    int lastExitCode_ = 0;
    bool startFailed_ = false;
};

// The MKT job's starter: its observers hear of the MKT job, and its terminate request ends the job.
class TMKTProcessStarter : public tProcessStarter {
    Q_OBJECT
public:
    using tProcessStarter::tProcessStarter;

protected:
    void DoNotifyObserver(JobStarterObserver& observer, bool started) override;
    void DoTerminateProcess() override;
};

// The job command lines after the program.
QStringList mktJobArguments();
QStringList fileChangePrintArguments(const QString& finishedFile);
QStringList intervalPrintArguments();

// The printout of a finished data file, started by the part switch. In the interval variant the job
// prints the period before the one that holds the time (period kind of the save settings), read from
// its job file; otherwise it prints the file named on its command line.
struct FileChangePrint {
    QString finishedFile;
    std::int32_t time = 0;
    int periodKind = 0;
    bool intervalVariant = false;
};
// False when the job did not start (a request while a job runs waits and counts as started).
bool runFileChangePrint(tProcessStarter& starter, const FileChangePrint& print);

// The program-wide starters, each made on first use with this program as the job program:
// `ProcessStarter` runs the file-change printouts, `DBFProcessStarter` runs no job, `MKTProcessStarter`
// the MKT reports. FreeProcessStarters (program end) closes running jobs.
tProcessStarter& ProcessStarter();
tProcessStarter& DBFProcessStarter();
TMKTProcessStarter& MKTProcessStarter();
void FreeProcessStarters();

}  // namespace mainwindow
