#include "mainwindow/jobs/job_starter.h"

#include "foundation/settings/program_folder.h"
#include "foundation/time/periods.h"
#include "mainwindow/jobs/job_files.h"

#include <QProcess>

#include <algorithm>
#include <memory>

namespace mainwindow {

namespace {

struct JobStarterInstances {
    std::unique_ptr<tProcessStarter> fileChange;
    std::unique_ptr<tProcessStarter> dbf;
    std::unique_ptr<TMKTProcessStarter> mkt;
};

JobStarterInstances& jobStarterInstances() {
    static JobStarterInstances instances;
    return instances;
}

const QString kJobNoSplash = QStringLiteral("/NS");

}  // namespace

tProcessStarter::tProcessStarter(QString program, QObject* parent)
    : QObject(parent), program_(std::move(program)), process_(new QProcess(this)) {
    process_->setProcessChannelMode(QProcess::ForwardedChannels);
    connect(process_, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
        lastExitCode_ = status == QProcess::NormalExit ? exitCode : -1;
        ended();
    });
    connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            startFailed_ = true;
    });
}

tProcessStarter::~tProcessStarter() {
    observers_.clear();
    closeRunning();
}

void tProcessStarter::AddObServer(JobStarterObserver* observer) {
    if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void tProcessStarter::delObserver(JobStarterObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

bool tProcessStarter::Run(const QStringList& arguments, std::function<void()> prepare) {
    Request request{arguments, std::move(prepare)};
    if (running()) {
        waiting_.push_back(std::move(request));
        return true;
    }
    return start(request);
}

bool tProcessStarter::start(const Request& request) {
    try {
        if (request.prepare)
            request.prepare();
    } catch (...) {
        return false;
    }
    startFailed_ = false;
    process_->start(program_, request.arguments);
    if (!process_->waitForStarted() || startFailed_)
        return false;
    notify(true);
    return true;
}

bool tProcessStarter::running() const {
    return process_->state() != QProcess::NotRunning;
}

void tProcessStarter::closeRunning(int closeWaitMs) {
    waiting_.clear();
    if (!running())
        return;
    process_->terminate();  // SIGTERM: the job closes its window and ends
    if (!process_->waitForFinished(closeWaitMs)) {
        process_->kill();
        process_->waitForFinished(1000);
    }
}

void tProcessStarter::DoNotifyObserver(JobStarterObserver& observer, bool started) {
    if (started)
        observer.jobProcessStarted(*this);
    else
        observer.jobProcessEnded(*this);
}

void tProcessStarter::notify(bool started) {
    for (JobStarterObserver* o : std::vector<JobStarterObserver*>(observers_))
        DoNotifyObserver(*o, started);
}

void tProcessStarter::ended() {
    notify(false);
    while (!waiting_.empty() && !running()) {
        const Request next = std::move(waiting_.front());
        waiting_.pop_front();
        start(next);
    }
}

void TMKTProcessStarter::DoNotifyObserver(JobStarterObserver& observer, bool started) {
    tProcessStarter::DoNotifyObserver(observer, started);
    if (started)
        observer.mktProcessStarted();
    else
        observer.mktProcessEnded();
}

void TMKTProcessStarter::DoTerminateProcess() {
    if (running())
        process().kill();  // an error here is of no interest: the job is ending anyway
}

QStringList mktJobArguments() {
    return {QStringLiteral("/MKT"), kJobNoSplash};
}

QStringList fileChangePrintArguments(const QString& finishedFile) {
    return {QStringLiteral("/FCP"), kJobNoSplash, finishedFile};
}

QStringList intervalPrintArguments() {
    return {QStringLiteral("/RPDFCP"), kJobNoSplash};
}

bool runFileChangePrint(tProcessStarter& starter, const FileChangePrint& print) {
    if (!print.intervalVariant)
        return starter.Run(fileChangePrintArguments(print.finishedFile));
    std::int32_t start = 0;
    std::int32_t end = 0;
    foundation::time::ErmittleDateiname(print.periodKind, print.time, start, end);
    IntervalPrintJob job;
    foundation::time::ErmittleDateiname(print.periodKind, start - 1, job.start, job.end);
    job.fileName = print.finishedFile;
    return starter.Run(intervalPrintArguments(),
                       [job] { writeIntervalPrintJob(jobFilePath(kIntervalPrintJobFile), job); });
}

tProcessStarter& ProcessStarter() {
    auto& p = jobStarterInstances().fileChange;
    if (!p)
        p = std::make_unique<tProcessStarter>(foundation::settings::executableFile());
    return *p;
}

tProcessStarter& DBFProcessStarter() {
    auto& p = jobStarterInstances().dbf;
    if (!p)
        p = std::make_unique<tProcessStarter>(foundation::settings::executableFile());
    return *p;
}

TMKTProcessStarter& MKTProcessStarter() {
    auto& p = jobStarterInstances().mkt;
    if (!p)
        p = std::make_unique<TMKTProcessStarter>(foundation::settings::executableFile());
    return *p;
}

void FreeProcessStarters() {
    JobStarterInstances& i = jobStarterInstances();
    i.fileChange.reset();
    i.dbf.reset();
    i.mkt.reset();
}

}  // namespace mainwindow
