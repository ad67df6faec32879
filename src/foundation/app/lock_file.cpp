/*
 * Wraps open and flock so that a call interrupted by a signal is repeated instead of reported as a
 * failure.
 */
#include "foundation/app/lock_file.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace foundation::app {

int openLockFile(const QString& file) {
    const QByteArray path = QFile::encodeName(file);
    int fd;
    do {
        // With O_NOFOLLOW, a symbolic link as the last path component fails.
        fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

int lockFile(int fd, int operation) {
    int rc;
    do {
        rc = ::flock(fd, operation);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

}  // namespace foundation::app
