#include "foundation/util/temp_name.h"

#include <QDir>
#include <QFile>

#include <unistd.h>
#include <cstdlib>

namespace foundation::util {

QString erstellename() {
    // An unusable temporary folder reads as an empty path; the name must not fall back to the
    // current folder then.
    const QString folder = QDir::tempPath();
    if (folder.isEmpty()) {
        return QString();
    }
    QByteArray pattern = QFile::encodeName(QDir(folder).filePath(QStringLiteral("VRGXXXXXX")));
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        return QString();
    }
    ::close(fd);
    return QFile::decodeName(pattern);
}

}  // namespace foundation::util
