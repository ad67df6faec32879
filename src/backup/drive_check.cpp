#include "backup/drive_check.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/statvfs.h>

#include <cerrno>

namespace backup {

DriveState CheckDrive(const QString& folder) {
    QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    for (;;) {
        struct statvfs info {};
        if (::statvfs(QFile::encodeName(path).constData(), &info) == 0) {
            return DriveState::Usable;
        }
        const int error = errno;
        if (error == ENOTCONN || error == EIO || error == ESTALE || error == ENODEV) {
            return DriveState::NoDisk;
        }
        // A folder still to be made, or a name below a file: the ancestor's file system counts.
        if ((error == ENOENT || error == ENOTDIR) && path != QLatin1String("/")) {
            path = QFileInfo(path).path();
            continue;
        }
        return DriveState::Unformatted;
    }
}

}  // namespace backup
