#pragma once
// An X server of a test program's own: Xvfb on the first free display number of a range, so that test
// programs that run side by side, each with a range of its own, never share one. Large enough for the
// program's main window and a preview's tool bar.

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QThread>

namespace testsupport {

// The process id the lock file of display names; 0 when there is none.
inline qint64 xServerLockHolder(int display) {
    QFile lock(QStringLiteral("/tmp/.X%1-lock").arg(display));
    if (!lock.open(QIODevice::ReadOnly))
        return 0;
    return lock.readAll().trimmed().toLongLong();
}

// Starts `server` on a free display of [first, last); once it takes clients, DISPLAY names it.
inline bool startXvfb(QProcess& server, int first, int last) {
    for (int display = first; display < last; ++display) {
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(display);
        if (QFileInfo::exists(socket) || QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(display)))
            continue;
        server.start(QStringLiteral("Xvfb"), {QStringLiteral(":%1").arg(display), QStringLiteral("-screen"),
                                              QStringLiteral("0"), QStringLiteral("1280x1024x24"),
                                              QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!server.waitForStarted())
            return false;
        const QDeadlineTimer deadline(20000);
        while (!QFileInfo::exists(socket) && !deadline.hasExpired() && server.state() == QProcess::Running)
            QThread::msleep(20);
        // Another test program may have started its server on the same number a moment earlier: the
        // display is ours only when the lock names our server (the other one keeps it, ours gives up).
        if (QFileInfo::exists(socket) && server.state() == QProcess::Running &&
            xServerLockHolder(display) == server.processId()) {
            qputenv("DISPLAY", QStringLiteral(":%1").arg(display).toLatin1());
            return true;
        }
        server.kill();
        server.waitForFinished();
    }
    return false;
}

}  // namespace testsupport
