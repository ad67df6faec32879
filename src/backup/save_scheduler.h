#pragma once
// SaveScheduler is what the queue window of the module does, apart from the window itself: it owns
// the job queue and the backup folder, copies one job at a time from a 500 ms timer, and starts and
// stops copying. The window (ui/save_scheduler_window.h) shows it and the automation object
// (vnbackup.h) calls it. Main thread only; the copy's blocks run on the copier's worker thread, so
// timer ticks, automation calls and user commands are served during a copy.
//
// Operations that write a file throw when they cannot (PendingFileError for the queue file,
// IniWriteError for the settings); the change itself is made all the same. The callers show or
// answer the error; what the timer does alone goes to the warning log.

#include "backup/file_transfer.h"
#include "backup/job_queue.h"
#include "platform/message_target.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <memory>

namespace backup {

class SaveScheduler : public QObject {
    Q_OBJECT

public:
    static constexpr int kTickMs = 500;
    // The message the timer posts for the next copy step.
    static constexpr int kCopyNextJobMessage = platform::WM_USER + 133;
    // The module's version; shown as 1.1.
    static constexpr std::int32_t kVersion = 11;

    // Loads the queue file, takes the backup folder from the settings and sets copying running or
    // stopped as stored (writing the setting back); the timer runs from here on.
    explicit SaveScheduler(QObject* parent = nullptr);
    // Ends as shutdown() does.
    ~SaveScheduler() override;

    void AddJob(const QString& fileName);
    // Removes every job that is not being copied.
    void RemoveIdleJobs();
    // Every error job is to do again.
    void Reactivate();

    // The start/stop toggle. From a control (toolbar, menu), starting also puts every error job back
    // to do; the window itself and the automation calls do not.
    void toggleStartStop(bool fromControl);
    // The automation calls: toggle only when the state differs.
    void StartBackup();
    void Stopbackup();
    bool stopped() const { return stopped_; }
    // A copy is in progress.
    bool busy() const { return busy_; }

    // Suspends the redrawing of the job list until EndUpdate.
    void BeginUpdate();
    void EndUpdate();
    bool updatesSuspended() const { return updatesSuspended_; }

    const QString& backupFolder() const { return folder_; }
    // The folder for the following copies; the settings are not written (see shutdown).
    void setBackupFolder(const QString& folder);
    // The folder chooser's answer (the current folder after Cancel): taken when it names an existing
    // folder; [SYSTEM] PATH is written in any case.
    void takeChosenFolder(const QString& choice);

    const JobQueue& queue() const { return queue_; }
    // Bytes of a partial record at the end of the queue file, left out when it was loaded.
    qsizetype ignoredQueueBytes() const { return ignoredBytes_; }

    // One step of the timer (WM_USER+133 of the window): the first job to do is copied, unless
    // copying is stopped or a copy is in progress.
    void CopyNextJob();

    // The copier's reads of the source (tests hold a copy at a block or make reads fail).
    void setBlockReader(TFileTransfer::BlockReader reader) { reader_ = std::move(reader); }

    // Program end: a copy in progress is stopped (after its current block) and [SYSTEM] PATH is
    // written. The queue file keeps the job being copied, which is to do again at the next start.
    void shutdown();

signals:
    void jobsChanged();
    void updatesSuspendedChanged(bool suspended);
    void stoppedChanged(bool stopped);
    void folderChanged();
    // Each tick while copying runs: the status light blinks.
    void blink();
    void copyStarted(qint64 total);
    void copyProgress(qint64 bytes);
    void copyFinished();

private:
    template <typename Change>
    void changeQueue(Change&& change);
    void tick();
    void SetJobState(int code, const QString& text);
    void copyEnded();

    JobQueue queue_;
    qsizetype ignoredBytes_ = 0;
    QString folder_;
    bool stopped_ = false;
    bool busy_ = false;
    bool updatesSuspended_ = false;
    bool shutDown_ = false;
    TBackupJob* current_ = nullptr;
    // Held while it copies; handed to the event loop when its copy ends (it may be the sender of
    // the signal that ends it). Its parent is the scheduler, which frees one still waiting for that.
    std::unique_ptr<TFileTransfer> copier_;
    TFileTransfer::BlockReader reader_;
    QTimer timer_;
    platform::MessageTarget messages_;
};

}  // namespace backup
