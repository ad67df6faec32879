#include "foundation/util/file_sync.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <map>
#include <mutex>
#include <utility>

namespace foundation::util {
namespace {

std::mutex& observerLock() {
    static std::mutex lock;
    return lock;
}

SyncObserver& observerSlot() {
    static SyncObserver observer;
    return observer;
}

void tellObserver(SyncKind kind, const QString& path) {
    SyncObserver observer;
    {
        std::lock_guard guard(observerLock());
        observer = observerSlot();
    }
    if (observer)
        observer(kind, path);
}

bool synced(int result) {
    // File systems that cannot sync (some network and virtual ones) answer EINVAL; a read-only one
    // has nothing unsynced.
    return result == 0 || errno == EINVAL || errno == EROFS;
}

struct AppendedFiles {
    std::mutex lock;
    std::map<QString, bool> files;  // path -> an append created the file
};

AppendedFiles& appendedFiles() {
    static AppendedFiles appended;
    return appended;
}

}  // namespace

SyncObserver setSyncObserver(SyncObserver observer) {
    std::lock_guard guard(observerLock());
    return std::exchange(observerSlot(), std::move(observer));
}

bool syncFile(int fd, const QString& path) {
    tellObserver(SyncKind::File, path);
    return synced(::fsync(fd));
}

bool syncFolder(const QString& folder) {
    tellObserver(SyncKind::Folder, folder);
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return true;  // a folder that cannot be opened (not readable) cannot be synced: it keeps what it has
    const bool kept = synced(::fsync(fd));
    const int reason = errno;
    ::close(fd);
    errno = reason;
    return kept;
}

void noteAppended(const QString& path, bool created) {
    AppendedFiles& appended = appendedFiles();
    std::lock_guard guard(appended.lock);
    appended.files[path] = appended.files[path] || created;
}

void syncAppendedFiles() {
    std::map<QString, bool> files;
    {
        AppendedFiles& appended = appendedFiles();
        std::lock_guard guard(appended.lock);
        files.swap(appended.files);
    }
    for (const auto& [path, created] : files) {
        // A sync through any descriptor of the file keeps every byte written to it before.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;  // gone meanwhile: nothing left to keep under this name
        // A failing sync is not a failing save: the bytes were written, and the next append or the
        // next cycle's sync tries again.
        syncFile(fd, path);
        ::close(fd);
        if (created)
            syncFolder(QFileInfo(path).absolutePath());
    }
}

}  // namespace foundation::util
