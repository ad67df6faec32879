#include "windows/x_session.h"

#include "support/test_paths_qt.h"
#include "support/xvfb_display.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QThread>

#include <cstdio>

namespace acceptance {

namespace {

constexpr char kSessionVariable[] = "VRG_ACCEPTANCE_X_SESSION";

QString run(const QString& program, const QStringList& arguments, int* exitCode = nullptr) {
    QProcess process;
    process.start(program, arguments);
    // A tool that has not ended failed: its exit status would read as a success.
    if (!process.waitForFinished(20000)) {
        std::fprintf(stderr, "acceptance: %s did not end within 20 s\n", qPrintable(program));
        process.kill();
        process.waitForFinished();
        if (exitCode)
            *exitCode = -1;
        return {};
    }
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

template <typename Condition>
bool waitUntil(Condition condition) {
    const QDeadlineTimer deadline(20000);
    while (!condition() && !deadline.hasExpired())
        QThread::msleep(20);
    return condition();
}

}  // namespace

XSession::XSession() {
    if (qEnvironmentVariableIsSet(kSessionVariable))
        return;
    if (!startServer()) {
        error_ = QStringLiteral("Xvfb could not be started");
        return;
    }
    if (!startWindowManager()) {
        error_ = QStringLiteral("openbox could not be started");
        return;
    }
    qputenv(kSessionVariable, "1");
}

XSession::~XSession() {
    for (QProcess* process : {&windowManager_, &server_}) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        if (!process->waitForFinished(5000))
            process->kill();
    }
}

bool XSession::startServer() {
    return testsupport::startXvfb(server_);
}

bool XSession::startWindowManager() {
    windowManager_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!windowManager_.waitForStarted())
        return false;
    // The manager is there once it names its check window on the root window.
    return waitUntil([] {
        int code = 0;
        const QString answer =
            run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")}, &code);
        return code == 0 && answer.contains(QStringLiteral("window id"));
    });
}

std::vector<unsigned long> stackingOrder() {
    const QString answer = run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("-notype"),
                                                         QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    std::vector<unsigned long> order;
    static const QRegularExpression id(QStringLiteral("0x[0-9a-fA-F]+"));
    for (auto it = id.globalMatch(answer); it.hasNext();)
        order.push_back(it.next().captured().toULong(nullptr, 16));
    return order;
}

bool clickInWindow(unsigned long window, const QPoint& local) {
    int code = 0;
    // No --sync: it waits until it sees the pointer away from where it was, and was seen to hang there on
    // a busy server while the click never came. The X server takes the move and the click in their
    // order, so the click lands where the pointer went.
    run(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(window), QString::number(local.x()),
         QString::number(local.y()), QStringLiteral("click"), QStringLiteral("1")},
        &code);
    return code == 0;
}

bool pressKey(const char* key) {
    int code = 0;
    run(QStringLiteral("xdotool"), {QStringLiteral("key"), QString::fromLatin1(key)}, &code);
    return code == 0;
}

bool activateWindow(unsigned long window) {
    int code = 0;
    run(QStringLiteral("xdotool"),
        {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window)}, &code);
    return code == 0;
}

bool minimizeWindow(unsigned long window) {
    int code = 0;
    run(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), QString::number(window)}, &code);
    return code == 0;
}

bool iconic(unsigned long window) {
    const QString answer =
        run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window), QStringLiteral("WM_STATE")});
    return answer.contains(QStringLiteral("Iconic"));
}

QString screenshotOfScreen(const QString& name) {
    const QString folder = testpaths::qBinary("/acceptance");
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    // Every window painted as it stands now (a menu just closed leaves no trace on the screen).
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            window->repaint();
    QCoreApplication::processEvents();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        screen->grabWindow(0).save(path);
    return path;
}

}  // namespace acceptance
