/*
 * Builds a mutex between processes from an flock on a per-user file. The constructor opens the
 * file without locking it, Get takes the lock and Release gives it up; held_ records which of the
 * two came last. Holds are not counted: after two Get calls one Release frees the mutex.
 */
#include "plugins/common/generic_mutex.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace plugins::common {
namespace {

int flockRetrying(int fd, int operation) {
    int rc;
    do {
        rc = ::flock(fd, operation);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

}  // namespace

QString TGenericMutex::lockFileOf(const QString& name) {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) {
        return QDir(runtime).filePath(name + QStringLiteral(".lock"));
    }
    // The temporary folder is shared between users, so the user id keeps their files apart: name X
    // and user 1000 give X.1000.lock.
    return QDir(QDir::tempPath()).filePath(QStringLiteral("%1.%2.lock").arg(name).arg(::getuid()));
}

TGenericMutex::TGenericMutex(const QString& name) {
    const QByteArray path = QFile::encodeName(lockFileOf(name));
    do {
        // O_CLOEXEC matters for the lock: a started program that inherited the descriptor would
        // keep it held after this process ended.
        fd_ = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) {
        throw GenericMutexError("the lock file of the ISDN mutex cannot be opened");
    }
}

TGenericMutex::~TGenericMutex() {
    ::close(fd_);  // drops a held lock
}

bool TGenericMutex::Get(int timeoutMs) {
    if (held_) {
        return true;
    }
    if (timeoutMs < 0) {
        held_ = flockRetrying(fd_, LOCK_EX) == 0;
        return held_;
    }
    // flock has no time limit of its own: try, then sleep a little, until the time is up.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (flockRetrying(fd_, LOCK_EX | LOCK_NB) == 0) {
            held_ = true;
            return true;
        }
        // The time is checked only after a failed try, so a time-out of 0 still tries once. With
        // 25 ms the tries come at about 0, 10, 20 and 30 ms, and the last one gives up.
        if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

bool TGenericMutex::Release() {
    if (!held_) {
        return false;
    }
    held_ = false;
    return flockRetrying(fd_, LOCK_UN) == 0;
}

}  // namespace plugins::common
