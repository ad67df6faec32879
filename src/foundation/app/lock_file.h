#pragma once
// Lock files held with flock, the stand-in for a named mutex: the kernel drops the lock of a process
// that ends, also of one that crashed or was killed, so a lock is never left behind by a dead holder.
// flock locks belong to the open file, so two opens in one process exclude each other as two
// processes do.

#include <QString>

namespace foundation::app {

// Opens (creates) the lock file for reading and writing, not through a symbolic link; -1 on failure.
int openLockFile(const QString& file);
// flock(2) on fd, tried again after a signal; 0 when it succeeded, else -1 with errno set.
int lockFile(int fd, int operation);

}  // namespace foundation::app
