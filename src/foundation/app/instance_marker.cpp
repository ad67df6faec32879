#include "foundation/app/instance_marker.h"

#include "foundation/app/lock_file.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <memory>

#include <sys/file.h>
#include <unistd.h>

namespace foundation::app {

namespace {

std::unique_ptr<InstanceMarker>& processMarker() {
    static std::unique_ptr<InstanceMarker> marker;
    return marker;
}

}  // namespace

QString instanceMarkerFile() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) {
        return QDir(runtime).filePath(QStringLiteral("%1.lock").arg(QLatin1String(kInstanceMarkerName)));
    }
    return QDir(QDir::tempPath())
        .filePath(QStringLiteral("%1.%2.lock").arg(QLatin1String(kInstanceMarkerName)).arg(::getuid()));
}

InstanceMarker::InstanceMarker(const QString& file) {
    // The guard keeps the question "is anybody there?" and the step down to a shared lock together:
    // flock does not change a lock in one step, and without the guard a second instance could get
    // the exclusive lock in that gap and also believe it were alone.
    const int guard = openLockFile(file + QStringLiteral(".guard"));
    if (guard < 0 || lockFile(guard, LOCK_EX) != 0) {
        if (guard >= 0) {
            ::close(guard);
        }
        return;
    }
    fd_ = openLockFile(file);
    if (fd_ >= 0) {
        if (lockFile(fd_, LOCK_EX | LOCK_NB) == 0) {
            another_ = false;
        } else {
            another_ = errno == EWOULDBLOCK;
        }
        // Others hold only shared locks outside the guard, so this never waits.
        if (lockFile(fd_, LOCK_SH) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ::close(guard);  // drops the guard's lock
}

InstanceMarker::~InstanceMarker() {
    release();
}

void InstanceMarker::release() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

void CreateInstanceMarker() {
    auto& marker = processMarker();
    if (!marker) {
        marker = std::make_unique<InstanceMarker>(instanceMarkerFile());
    }
}

bool AnotherInstanceWasRunning() {
    const auto& marker = processMarker();
    return marker && marker->anotherInstanceRunning();
}

void ReleaseInstanceMarker() {
    auto& marker = processMarker();
    if (marker && !marker->anotherInstanceRunning()) {
        marker->release();
    }
}

namespace detail {
void resetInstanceMarkerForTesting() {
    processMarker().reset();
}
}  // namespace detail

}  // namespace foundation::app
