#include "foundation/util/new_file_permissions.h"

#include <QByteArray>
#include <QFile>

namespace foundation::util {

namespace {

constexpr unsigned kUsualUmask = 022;

// The process's umask as the kernel reports it ("Umask:" of /proc/self/status). Asking umask(2)
// would set it for a moment, and a file another thread creates meanwhile would get the wrong mode.
unsigned currentUmask() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return kUsualUmask;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("Umask:")) {
            bool ok = false;
            const unsigned mask = line.mid(6).trimmed().toUInt(&ok, 8);
            return ok ? mask : kUsualUmask;
        }
    }
    return kUsualUmask;
}

}  // namespace

QFileDevice::Permissions newFilePermissions() {
    const unsigned mode = 0666U & ~currentUmask();
    QFileDevice::Permissions p;
    if (mode & 0400U)
        p |= QFileDevice::ReadOwner | QFileDevice::ReadUser;
    if (mode & 0200U)
        p |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
    if (mode & 0040U)
        p |= QFileDevice::ReadGroup;
    if (mode & 0020U)
        p |= QFileDevice::WriteGroup;
    if (mode & 0004U)
        p |= QFileDevice::ReadOther;
    if (mode & 0002U)
        p |= QFileDevice::WriteOther;
    return p;
}

}  // namespace foundation::util
