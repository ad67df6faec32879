#include "platform/lost_display.h"

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <cstdio>
#include <utility>

#include <unistd.h>

namespace platform {

namespace {

QtMessageHandler g_earlier = nullptr;
std::function<int()> g_end;
std::atomic<bool> g_ending{false};

void hearMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (g_earlier)
        g_earlier(type, context, message);
    if (type != QtWarningMsg || !message.startsWith(QLatin1String("The X11 connection broke")) || !g_end)
        return;
    // The end itself came upon the broken connection again (something in it turned the event loop):
    // it cannot go on, and what Qt does next would abort the process; it leaves as Qt would.
    if (g_ending.exchange(true)) {
        std::fflush(nullptr);
        ::_exit(1);
    }
    const int status = g_end();
    std::fflush(nullptr);
    // No destructor: the measurement's threads may still be running.
    ::_exit(status);
}

}  // namespace

LostDisplayEnd::LostDisplayEnd(std::function<int()> end) {
    g_end = std::move(end);
    g_earlier = qInstallMessageHandler(hearMessage);
}

LostDisplayEnd::~LostDisplayEnd() {
    qInstallMessageHandler(g_earlier);
    g_earlier = nullptr;
    g_end = nullptr;
}

}  // namespace platform
