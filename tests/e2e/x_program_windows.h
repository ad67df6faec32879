#pragma once
// The windows of a program process as an X desktop shows them: the tests' own X server (Xvfb on a display
// of its own, see support/xvfb_display.h), and the modal windows a process has on screen, read
// from the X server (xdotool for the process's windows, xprop for their state and title), so a test
// sees the box that waits for an answer as a user would.

#include "support/xvfb_display.h"

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <map>

namespace e2e_test {

class XServer {
public:
    XServer() : ok_(testsupport::startXvfb(server_)) {}
    ~XServer() { end(); }
    // The server goes away as a killed one does: its clients lose their connection.
    void end() {
        server_.kill();
        server_.waitForFinished(5000);
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    bool ok() const { return ok_; }

private:
    QProcess server_;
    bool ok_;
};

// The output of a tool of the X server; empty when it failed.
inline QString xToolOutput(const QString& tool, const QStringList& arguments) {
    QProcess run;
    run.start(tool, arguments);
    if (!run.waitForFinished(20000) || run.exitStatus() != QProcess::NormalExit)
        return {};
    return QString::fromUtf8(run.readAllStandardOutput());
}

// The modal windows that process pid shows now: X window id to title.
inline std::map<QString, QString> modalWindowsOf(qint64 pid) {
    std::map<QString, QString> modal;
    const QStringList ids = xToolOutput(QStringLiteral("xdotool"),
                                        {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                         QStringLiteral("--pid"), QString::number(pid)})
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    static const QRegularExpression title(QStringLiteral("_NET_WM_NAME\\(UTF8_STRING\\) = \"(.*)\""));
    for (const QString& id : ids) {
        const QString state = xToolOutput(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_WM_STATE"),
                                                                   QStringLiteral("_NET_WM_NAME")});
        if (state.contains(QLatin1String("_NET_WM_STATE_MODAL")))
            modal[id] = title.match(state).captured(1);
    }
    return modal;
}

}  // namespace e2e_test
