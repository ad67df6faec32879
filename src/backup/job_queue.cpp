/*
 * Keeps the jobs in memory and mirrors them to the queue file. load() appends what the file holds;
 * the methods that alter jobs change the vector first and then call save(), which writes a
 * snapshot of all of it. When that write throws, the change in memory therefore stands.
 */
#include "backup/job_queue.h"

#include "backup/pending_file.h"

#include <algorithm>

namespace backup {

JobQueue::JobQueue(QString file) : file_(std::move(file)) {}

qsizetype JobQueue::load() {
    PendingContents contents = readPendingFile(file_);
    for (TBackupJob& job : contents.jobs) {
        if (job.state == kBeingCopied) {
            job.state = kToDo;
        }
        jobs_.push_back(std::make_unique<TBackupJob>(std::move(job)));
    }
    return contents.ignoredBytes;
}

void JobQueue::AddJob(const QString& fileName) {
    if (TBackupJob* job = FindJob(fileName)) {
        // A waiting or running job is left alone and nothing is written. A done or failed one
        // keeps its place in the queue and only becomes to do again.
        if (job->state == kBeingCopied || job->state == kToDo) {
            return;
        }
        job->state = kToDo;
    } else {
        jobs_.push_back(std::make_unique<TBackupJob>(TBackupJob{fileName, kToDo, QString()}));
    }
    save();
}

TBackupJob* JobQueue::FindJob(const QString& fileName) {
    // Searching from the back lets the later of two jobs with one name win; load() does not filter
    // duplicates.
    for (auto it = jobs_.rbegin(); it != jobs_.rend(); ++it) {
        if ((*it)->fileName == fileName) {
            return it->get();
        }
    }
    return nullptr;
}

void JobQueue::RemoveIdleJobs() {
    const auto before = jobs_.size();
    std::erase_if(jobs_, [](const auto& job) { return job->state != kBeingCopied; });
    // The file is rewritten only if something was erased.
    if (jobs_.size() != before) {
        save();
    }
}

void JobQueue::Reactivate() {
    bool changed = false;
    for (auto& job : jobs_) {
        if (job->isError()) {
            job->state = kToDo;
            changed = true;
        }
    }
    if (changed) {
        save();
    }
}

TBackupJob* JobQueue::firstToDo() {
    const auto it =
        std::find_if(jobs_.begin(), jobs_.end(), [](const auto& job) { return job->state == kToDo; });
    return it == jobs_.end() ? nullptr : it->get();
}

void JobQueue::setState(TBackupJob* job, std::uint8_t state, const QString& text) {
    job->state = state;
    job->text = text;
    save();
}

void JobQueue::remove(TBackupJob* job) {
    // Matches the address, not the name, so a namesake stays. The job is destroyed here and the
    // caller's pointer dangles afterwards.
    std::erase_if(jobs_, [job](const auto& owned) { return owned.get() == job; });
    save();
}

std::vector<TBackupJob> JobQueue::snapshot() const {
    std::vector<TBackupJob> jobs;
    jobs.reserve(jobs_.size());
    for (const auto& job : jobs_) {
        jobs.push_back(*job);
    }
    return jobs;
}

void JobQueue::save() {
    writePendingFile(file_, snapshot());
}

}  // namespace backup
