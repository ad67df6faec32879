/*
 * Fills a FileIdentity from stat or fstat through one shared conversion, so identities taken by
 * path and by descriptor can be compared directly.
 */
#include "foundation/util/file_identity.h"

#include <QFile>

#include <sys/stat.h>

#include <ctime>

namespace foundation::util {

namespace {

std::int64_t nanoseconds(const timespec& t) {
    return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

FileIdentity identityOf(const struct stat& s) {
    FileIdentity id;
    id.device = s.st_dev;
    id.inode = s.st_ino;
    id.size = s.st_size;
    id.modifiedNs = nanoseconds(s.st_mtim);
    id.changedNs = nanoseconds(s.st_ctim);
    id.links = s.st_nlink;
    return id;
}

}  // namespace

std::optional<FileIdentity> fileIdentity(const QString& path) {
    struct stat s {};
    // stat follows symbolic links, so a link yields the identity of its target, as opening the
    // path would.
    if (::stat(QFile::encodeName(path).constData(), &s) != 0)
        return std::nullopt;
    return identityOf(s);
}

std::optional<FileIdentity> openFileIdentity(int descriptor) {
    struct stat s {};
    if (::fstat(descriptor, &s) != 0)
        return std::nullopt;
    return identityOf(s);
}

}  // namespace foundation::util
