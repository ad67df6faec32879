#pragma once
// The queue file "Pending.Dat" in the program folder: the job records (backup_job.h) in queue
// order, with no header. It exists while the queue is not empty: every change of the queue rewrites
// it whole (a temporary file renamed into place, so a crash leaves the old or the new queue), and
// the last job to go erases it.

#include "backup/backup_job.h"

#include <QString>

#include <stdexcept>
#include <vector>

namespace backup {

// A queue file that cannot be written or erased; what() names the file and the reason.
class PendingFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PendingContents {
    std::vector<TBackupJob> jobs;  // as stored
    qsizetype ignoredBytes = 0;    // a partial record at the end, left out
};

// "Pending.Dat" in the program folder.
QString pendingFileName();

// The records of file; a missing or unreadable file is an empty queue.
PendingContents readPendingFile(const QString& file);
// Writes jobs as the whole file, or erases the file when there are none. Throws PendingFileError.
void writePendingFile(const QString& file, const std::vector<TBackupJob>& jobs);

}  // namespace backup
