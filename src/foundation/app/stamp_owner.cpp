/*
 * Ownership is a flock kept through an open descriptor: fd_ is set only once the lock is taken,
 * and closing it gives the lock up. Others are detected by trying the lock on a second descriptor.
 */
#include "foundation/app/stamp_owner.h"

#include "foundation/app/lock_file.h"
#include "foundation/settings/program_folder.h"

#include <cerrno>

#include <sys/file.h>
#include <unistd.h>

namespace foundation::app {

QString stampLockFile() {
    return settings::programmPfad() + QLatin1String(kStampLockFileName);
}

StampOwnership::~StampOwnership() {
    release();
}

bool StampOwnership::take() {
    if (fd_ >= 0)
        return true;
    const int fd = openLockFile(stampLockFile());
    if (fd < 0)
        return false;
    if (lockFile(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void StampOwnership::release() {
    if (fd_ >= 0) {
        ::close(fd_);  // drops the lock
        fd_ = -1;
    }
}

bool stampOwnedElsewhere(const StampOwnership& own) {
    // Asked first, because the probe below would collide with this process's own lock and report
    // it as foreign.
    if (own.held())
        return false;
    const int fd = openLockFile(stampLockFile());
    if (fd < 0)
        return false;
    // A shared lock is refused while an exclusive one exists, yet probes do not refuse each other.
    // EWOULDBLOCK tells a held lock from other failures.
    const bool owned = lockFile(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return owned;
}

}  // namespace foundation::app
