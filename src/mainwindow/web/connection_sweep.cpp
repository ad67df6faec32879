/*
 * Walks this process's open descriptors under /proc and shuts down the connected sockets on the
 * given local port. The descriptors are not closed here, so their numbers stay valid for the
 * threads that use them.
 */
#include "mainwindow/web/connection_sweep.h"

#include <QDir>
#include <QStringList>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>

namespace mainwindow::web {

namespace {

int localPort(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return -1;
}

}  // namespace

int shutDownConnectionsOnPort(int port) {
    int count = 0;
    // QDir::System is needed because the entries are links to sockets, which are no regular files
    // and would otherwise be left out.
    const QStringList entries = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System);
    for (const QString& entry : entries) {
        bool ok = false;
        const int fd = entry.toInt(&ok);
        if (!ok)
            continue;
        struct stat info {};
        if (fstat(fd, &info) != 0 || !S_ISSOCK(info.st_mode))
            continue;
        sockaddr_storage local{};
        socklen_t length = sizeof(local);
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0 || localPort(local) != port)
            continue;
        sockaddr_storage peer{};
        // getsockname has overwritten length with the size of the local address, so the full size
        // is set again.
        length = sizeof(peer);
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0)
            continue;  // not a connection
        if (shutdown(fd, SHUT_RDWR) == 0)
            ++count;
    }
    return count;
}

}  // namespace mainwindow::web
