#pragma once
// An X server of a test program's own: Xvfb chooses a free display number itself and takes it in the
// same step (its socket and lock file), so that test programs started side by side never share one;
// a number checked first and taken after would let two programs pick the same and the loser connect
// to the winner's server. Large enough for the program's main window and a preview's tool bar.
// It never resets: a server resets when its last client leaves and drops a client that is still
// opening its connection then, so a program started while a tool (xdotool, xprop) ended found no
// display.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QString>

namespace testsupport {

// Starts `server` on a display of its own choosing; once it takes clients, DISPLAY names it.
inline bool startXvfb(QProcess& server) {
    // Xvfb writes the display number to its standard output when it is ready for clients.
    server.start(QStringLiteral("Xvfb"),
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                  QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                  QStringLiteral("tcp"), QStringLiteral("-noreset")});
    if (!server.waitForStarted())
        return false;
    QByteArray said;
    const QDeadlineTimer deadline(60000);
    while (!said.contains('\n') && server.state() == QProcess::Running && !deadline.hasExpired()) {
        server.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
        said += server.readAllStandardOutput();
    }
    bool number = false;
    const int display = said.trimmed().toInt(&number);
    if (said.contains('\n') && number && server.state() == QProcess::Running) {
        qputenv("DISPLAY", QStringLiteral(":%1").arg(display).toLatin1());
        return true;
    }
    server.kill();
    server.waitForFinished();
    return false;
}

}  // namespace testsupport
