/*
 * Wraps one QProcess and passes its start and end on to registered observers. Run splits the
 * command line, starts the program and waits until it is up. The end arrives through the process
 * signals, which both lead to ended(). A single instance is created on demand and destroyed
 * explicitly, which also ends a running process.
 */
#include "mainwindow/valuelist/process_starter.h"

#include <QProcess>

#include <algorithm>
#include <memory>

namespace mainwindow::valuelist {

namespace {

std::unique_ptr<tMainListProcessStarter>& starterInstance() {
    static std::unique_ptr<tMainListProcessStarter> starter;
    return starter;
}

}  // namespace

tMainListProcessStarter::tMainListProcessStarter(QObject* parent)
    : QObject(parent), process_(new QProcess(this)) {
    process_->setProcessChannelMode(QProcess::ForwardedChannels);
    connect(process_, &QProcess::finished, this, [this] { ended(); });
    // A crash also emits finished, so only FailedToStart, which does not, is handled here;
    // otherwise observers would hear one end twice.
    connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            ended();
    });
}

tMainListProcessStarter::~tMainListProcessStarter() {
    // Cleared first because closeRunning makes the process emit finished, which would call
    // observers during destruction.
    observers_.clear();
    closeRunning();
}

void tMainListProcessStarter::AddObServer(MainListStarterObserver* observer) {
    if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void tMainListProcessStarter::delObserver(MainListStarterObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

bool tMainListProcessStarter::Run(const QString& commandLine) {
    if (running())
        return false;
    // Quotes group words: "a b" c gives the program a b and the one argument c.
    QStringList arguments = QProcess::splitCommand(commandLine);
    if (arguments.isEmpty())
        return false;
    const QString program = arguments.takeFirst();
    process_->start(program, arguments);
    if (!process_->waitForStarted())
        return false;  // the failure's end was reported by errorOccurred
    // Walks a copy, so an observer may register or leave during the call without invalidating the
    // loop.
    for (MainListStarterObserver* o : std::vector<MainListStarterObserver*>(observers_))
        o->mainListProcessStarted();
    return true;
}

bool tMainListProcessStarter::running() const {
    return process_->state() != QProcess::NotRunning;
}

qint64 tMainListProcessStarter::processId() const {
    return running() ? process_->processId() : 0;
}

void tMainListProcessStarter::closeRunning(int closeWaitMs) {
    if (!running())
        return;
    process_->terminate();  // SIGTERM: the copy closes its window and ends
    // Blocks the caller: with the default wait, up to 3000 ms here plus 1000 ms after the kill.
    if (!process_->waitForFinished(closeWaitMs)) {
        process_->kill();
        process_->waitForFinished(1000);
    }
}

void tMainListProcessStarter::ended() {
    for (MainListStarterObserver* o : std::vector<MainListStarterObserver*>(observers_))
        o->mainListProcessEnded();
}

tMainListProcessStarter& MainListProcessStarter() {
    std::unique_ptr<tMainListProcessStarter>& starter = starterInstance();
    if (!starter)
        starter = std::make_unique<tMainListProcessStarter>();
    return *starter;
}

// A later MainListProcessStarter() call would create a fresh starter without observers.
void FreeMainListProcessStarter() {
    starterInstance().reset();
}

}  // namespace mainwindow::valuelist
