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
    // A message that the end itself causes comes here again: only the first one ends.
    if (g_ending.exchange(true))
        return;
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
