/*
 * Prints events by starting a separate copy of the program for one queued job at a time. Add
 * queues a job, and Pump takes the first one when nothing is being prepared or running, collects
 * the data files of its time range, writes them with the job into the exchange file and starts the
 * process. The starter tells its observers when the process has started and ended, and the end
 * makes room for the next Pump. Once EvprReported has been called, KillTick ends a process that is
 * still there three seconds later.
 */
#include "events/eventlog/event_print_jobs.h"

#include "events/eventlog/exchange_file.h"
#include "foundation/settings/folders.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_folder.h"
#include "foundation/time/periods.h"
#include "foundation/time/rlm.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <stdexcept>

namespace events::eventlog {

using foundation::time::ErmittleDateiname;

tProcessStarter::tProcessStarter(QObject* parent) : QObject(parent), process_(new QProcess(this)) {
    QObject::connect(process_, &QProcess::finished, this, [this] { terminated(); });
    // A process that could not start never emits finished, so this case is reported here. Other
    // errors are left out because a crash also emits finished, and observers would be told twice.
    QObject::connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            terminated();
    });
}

tProcessStarter::~tProcessStarter() {
    if (process_->state() != QProcess::NotRunning) {
        // Disconnected first, so that no observer is called while the starter is being destroyed.
        // The process then gets three seconds to end by itself before it is killed.
        QObject::disconnect(process_, nullptr, this, nullptr);
        process_->terminate();
        if (!process_->waitForFinished(3000))
            process_->kill();
        process_->waitForFinished(1000);
    }
}

// Blocks until the process has started or failed. When the program cannot be started, observers
// receive the termination call and not the start call.
bool tProcessStarter::Run(const QString& program, const QStringList& arguments) {
    process_->start(program, arguments);
    if (!process_->waitForStarted())
        return false;
    // The loop runs over a copy, since an observer may add or remove observers during the call.
    for (TDlineEventPrint* o : std::vector<TDlineEventPrint*>(observers_))
        o->ProcessStarterStarted();
    return true;
}

bool tProcessStarter::running() const {
    return process_->state() != QProcess::NotRunning;
}

void tProcessStarter::DoTerminateProcess() {
    if (running())
        process_->kill();
}

void tProcessStarter::AddObServer(TDlineEventPrint* observer) {
    // An observer entered twice would get each call twice.
    if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void tProcessStarter::delObserver(TDlineEventPrint* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void tProcessStarter::terminated() {
    for (TDlineEventPrint* o : std::vector<TDlineEventPrint*>(observers_))
        o->ProcessStarterTerminated();
}

// Lists candidates by name only: the current file, then the day, week and month files that touch
// the range. Files that do not exist and repeated ones are sorted out by loadableFiles.
QStringList jobFileList(std::int32_t from, std::int32_t to, const QString& currentFile,
                        const QString& dataFolder) {
    QStringList files;
    if (!currentFile.isEmpty())
        files << currentFile;
    const QString folder = dataFolder.endsWith(QLatin1Char('/')) ? dataFolder : dataFolder + QLatin1Char('/');
    const auto fileOf = [&](int kind, std::int32_t t, std::int32_t& start, std::int32_t& end) {
        return folder + ErmittleDateiname(kind, t, start, end) + QStringLiteral(".VRG");
    };
    std::int32_t start = 0;
    std::int32_t end = 0;
    // Day files from the local midnight of from.
    ErmittleDateiname(foundation::time::kPeriodDay, from, start, end);
    // The counter has 64 bits, because adding a day near the end of the 32-bit time scale would
    // overflow.
    for (std::int64_t t = start; t < to; t += 86400)
        files << fileOf(foundation::time::kPeriodDay, std::int32_t(t), start, end);
    // Week files.
    std::int32_t weekStart = 0;
    std::int32_t weekEnd = 0;
    ErmittleDateiname(foundation::time::kPeriodWeek, from, weekStart, end);
    ErmittleDateiname(foundation::time::kPeriodWeek, to, start, weekEnd);
    // The period end is inclusive, hence the + 1. The loop runs from the week of from to the week
    // of to, so a range within one week gives one file.
    for (std::int64_t t = weekStart; t < std::int64_t(weekEnd) + 1; t += 604800)
        files << fileOf(foundation::time::kPeriodWeek, std::int32_t(t), start, end);
    // Month files.
    std::int32_t monthStart = 0;
    std::int32_t monthEnd = 0;
    ErmittleDateiname(foundation::time::kPeriodMonth, from, monthStart, end);
    ErmittleDateiname(foundation::time::kPeriodMonth, to, start, monthEnd);
    // Months differ in length, so each step goes to the second after the end that fileOf has just
    // stored.
    for (std::int64_t t = monthStart; t < std::int64_t(monthEnd) + 1;) {
        files << fileOf(foundation::time::kPeriodMonth, std::int32_t(t), start, end);
        // Without this check a period end that no longer advances would make the loop endless.
        if (std::int64_t(end) + 1 <= t)
            break;  // the end of the time scale
        t = std::int64_t(end) + 1;
    }
    return files;
}

// Keeps the first of several names for the same file, compared by absolute path without regard to
// case, so the current file stays in front when a period file is the same one. The current file is
// kept even if it is not on disk.
QStringList loadableFiles(const QStringList& files, const QString& currentFile) {
    QStringList named;
    for (const QString& file : files) {
        const bool twice = std::any_of(named.begin(), named.end(), [&](const QString& earlier) {
            return QFileInfo(earlier).absoluteFilePath().compare(QFileInfo(file).absoluteFilePath(),
                                                                 Qt::CaseInsensitive) == 0;
        });
        if (!twice && (file == currentFile || QFileInfo(file).isFile()))
            named << file;
    }
    return named;
}

void writeExchangeFile(const QString& file, const PrintJobRecord& job, const QString& channelName,
                       const QStringList& files) {
    writeExchangeRange(file, job.from, job.to);
    writeExchangeChannel(file, channelName);
    writeExchangeFiles(file, files);
    using foundation::settings::fWriteIniLongInt;
    fWriteIniLongInt(file, QStringLiteral("Line"), QStringLiteral("Handle"), job.lineHandle);
    fWriteIniLongInt(file, QStringLiteral("Event"), QStringLiteral("Handle"), job.eventHandle);
}

PrintJobExchange readExchangeFile(const QString& file) {
    using foundation::settings::fReadIniLongInt;
    PrintJobExchange exchange;
    const ExchangeRange range = readExchangeRange(file);
    exchange.job.from = range.from;
    exchange.job.to = range.to;
    // A handle missing from the file reads as -1.
    exchange.job.lineHandle = fReadIniLongInt(file, QStringLiteral("Line"), QStringLiteral("Handle"), -1);
    exchange.job.eventHandle = fReadIniLongInt(file, QStringLiteral("Event"), QStringLiteral("Handle"), -1);
    exchange.files = readExchangeFiles(file);
    exchange.channel = readExchangeChannel(file);
    return exchange;
}

TDlineEventPrint::TDlineEventPrint(tProcessStarter& starter, QString program, QString channelName)
    : starter_(starter), program_(std::move(program)), channelName_(std::move(channelName)) {
    // The starter is held by reference and keeps a pointer to this object, so it must outlive it;
    // the destructor removes the pointer.
    starter_.AddObServer(this);
    // Milliseconds from a monotonic timer that starts at the first call, so changes of the system
    // time do not affect the three-second wait.
    clock_ = [] {
        static QElapsedTimer timer;
        if (!timer.isValid())
            timer.start();
        return timer.elapsed();
    };
}

TDlineEventPrint::~TDlineEventPrint() {
    starter_.delObserver(this);
}

QString TDlineEventPrint::exchangeFile() const {
    return foundation::settings::programmPfad() + QStringLiteral("PrintEvents.Ini");
}

void TDlineEventPrint::Add(std::int32_t from, std::int32_t to, std::int32_t lineHandle,
                           std::int32_t eventHandle) {
    jobs_.push_back({from, to, lineHandle, eventHandle});
}

void TDlineEventPrint::Pump(const QString& currentDataFile) {
    if (preparing_ || running_ || jobs_.empty())
        return;
    // The job is removed only after the start succeeded. If the preparation throws, it stays in
    // front and the next Pump tries it again.
    PrepareAustauschListen(jobs_.front(), currentDataFile);
    jobs_.pop_front();
}

void TDlineEventPrint::PrepareAustauschListen(const PrintJobRecord& job, const QString& currentDataFile) {
    // Keeps a Pump that arrives during the preparation from starting a second job over the same
    // exchange file.
    preparing_ = true;
    try {
        // A job may carry its times in reverse order; the file loops run upwards and would miss
        // files.
        const std::int32_t from = std::min(job.from, job.to);
        const std::int32_t to = std::max(job.from, job.to);
        const QStringList files =
            loadableFiles(jobFileList(from, to, currentDataFile, foundation::settings::welcherPfad(1, false)),
                          currentDataFile);
        const QString file = exchangeFile();
        writeExchangeFile(file, job, channelName_, files);
        // A report from an earlier process must not count against the new one.
        watching_ = false;
        if (!starter_.Run(program_, {QStringLiteral("/EVPR"), file}))
            throw std::runtime_error("the event printout copy of the program did not start");
    } catch (...) {
        preparing_ = false;
        throw;
    }
    preparing_ = false;
}

void TDlineEventPrint::KillProcess() {
    starter_.DoTerminateProcess();
}

void TDlineEventPrint::EvprReported() {
    watching_ = true;
    reportedAt_ = clock_();
}

void TDlineEventPrint::KillTick() {
    if (!watching_ || clock_() - reportedAt_ < 3000)
        return;
    // Restarting the wait spaces out the attempts: after a report at 10000 the first kill comes at
    // 13000 and, if the process is still there, the next not before 16000.
    reportedAt_ = clock_();
    KillProcess();
}

void TDlineEventPrint::ProcessStarterTerminated() {
    running_ = false;
    watching_ = false;
    // Called last, when the flags are already reset, so the callback can start the next job with
    // Pump.
    if (onTerminated_)
        onTerminated_();
}

}  // namespace events::eventlog
