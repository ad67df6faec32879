#pragma once
// The queue of backup jobs in the order they were added, kept in its queue file (pending_file.h):
// every change rewrites the file, so a crash loses no job that was accepted.
//
// Jobs are owned by the queue and keep their address while they are in it, so the job being
// copied can be followed wherever it stands after other jobs were removed.

#include "backup/backup_job.h"

#include <QString>

#include <memory>
#include <vector>

namespace backup {

class JobQueue {
public:
    // A queue kept in file; it starts empty (see load).
    explicit JobQueue(QString file);

    // Reads the file: every stored job is appended as stored, except that a job stored as being
    // copied (its copy was cut off) is to do again. The file itself is left as it is. Answers the
    // number of bytes of a partial record at the end, which are left out.
    qsizetype load();

    // A new job for fileName at the end, or, when a job has that name (compared exactly), that job
    // to do again unless it is being copied. Throws PendingFileError when the file cannot be written
    // (the job is queued all the same).
    void AddJob(const QString& fileName);
    // The last job named fileName (compared exactly), or null.
    TBackupJob* FindJob(const QString& fileName);
    // Removes every job that is not being copied.
    void RemoveIdleJobs();
    // Every job with an error state is to do again.
    void Reactivate();
    // The first job to do, in queue order, or null.
    TBackupJob* firstToDo();
    // Stores the state and text of a job of the queue.
    void setState(TBackupJob* job, std::uint8_t state, const QString& text);
    // Removes a job of the queue.
    void remove(TBackupJob* job);

    bool empty() const { return jobs_.empty(); }
    std::size_t size() const { return jobs_.size(); }
    const TBackupJob& at(std::size_t i) const { return *jobs_[i]; }
    std::vector<TBackupJob> snapshot() const;
    const QString& file() const { return file_; }

private:
    // Rewrites the file; throws PendingFileError.
    void save();

    QString file_;
    std::vector<std::unique_ptr<TBackupJob>> jobs_;
};

}  // namespace backup
