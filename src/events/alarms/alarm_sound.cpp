/*
 * Repeats one wave file by running an external player process again whenever it ends properly.
 * start sets looping_ and calls play; the end of the process leads to ended, which plays again or
 * ends the loop. process_ names the current process, and release clears it first, so a late signal
 * from an old player cannot restart the loop.
 */
#include "events/alarms/alarm_sound.h"

#include "foundation/app/timer_pool.h"

#include <QFileInfo>
#include <QProcess>

namespace events::alarms {
namespace {

// A player that ends sooner than this after its start plays nothing worth repeating (an empty file,
// a device that refuses at once); the loop ends instead of starting it again and again.
constexpr qint64 kShortestPlayMs = 100;

}  // namespace

AplaySound::AplaySound(QString program, QObject* parent) : QObject(parent), program_(std::move(program)) {}

AplaySound::~AplaySound() {
    stop();
}

void AplaySound::start(const QString& waveFile) {
    if (looping_ && waveFile == file_)
        return;
    stop();
    if (!QFileInfo(waveFile).isFile())
        return;
    file_ = waveFile;
    looping_ = true;
    play();
}

void AplaySound::stop() {
    looping_ = false;
    release();
}

void AplaySound::play() {
    auto* process = new QProcess(this);
    process_ = process;
    connect(process, &QProcess::finished, this, [this, process](int exitCode, QProcess::ExitStatus status) {
        ended(process, status == QProcess::NormalExit && exitCode == 0);
    });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        // A program that cannot be started emits no finished signal, so the loop ends here. A
        // crash is followed by finished and is left to that handler.
        if (error == QProcess::FailedToStart)
            ended(process, false);
    });
    startedMs_ = foundation::app::steadyMilliseconds();
    process->start(program_, {QStringLiteral("-q"), file_});
}

void AplaySound::ended(QProcess* process, bool cleanEnd) {
    if (process != process_)
        return;
    process_ = nullptr;
    // This runs inside a signal of the process itself, so the object may only be deleted later.
    process->deleteLater();
    const bool playedLongEnough = foundation::app::steadyMilliseconds() - startedMs_ >= kShortestPlayMs;
    if (looping_ && cleanEnd && playedLongEnough)
        play();
    else
        looping_ = false;
}

void AplaySound::release() {
    QProcess* process = process_;
    process_ = nullptr;
    if (!process)
        return;
    // waitForFinished can emit finished while it waits, for up to a second; disconnected first,
    // the process no longer calls ended.
    process->disconnect(this);
    if (process->state() != QProcess::NotRunning) {
        process->kill();
        process->waitForFinished(1000);
    }
    process->deleteLater();
}

}  // namespace events::alarms
