/*
 * Turns SIGTERM into an ordinary call on the watcher's thread. The signal handler writes a byte
 * into a socket pair, and a notifier on the other end wakes the event loop, empties the socket and
 * runs the callback. The pair is global because a signal handler is given no object to work on.
 */
#include "foundation/app/terminate_request.h"

#include <QSocketNotifier>

#include <sys/socket.h>
#include <unistd.h>
#include <csignal>

namespace foundation::app {

namespace {

// The handler only writes a byte to this socket; the watcher reads it on its thread.
int g_terminateRequestSockets[2] = {-1, -1};

void onTerminateSignal(int) {
    const char byte = 1;
    // write may be called in a signal handler, unlike most of Qt. The result can be ignored: a
    // full socket already holds bytes that will wake the reader.
    [[maybe_unused]] const ssize_t written = ::write(g_terminateRequestSockets[0], &byte, 1);
}

}  // namespace

TerminateRequestWatcher::TerminateRequestWatcher(std::function<void()> onRequest, QObject* parent)
    : QObject(parent), onRequest_(std::move(onRequest)) {
    // On failure notifier_ stays null and the signal's action is untouched, so the destructor has
    // nothing to undo.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_terminateRequestSockets) != 0)
        return;
    notifier_ = new QSocketNotifier(g_terminateRequestSockets[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        // Read until empty, so signals that pile up before the loop runs give one call.
        while (::read(g_terminateRequestSockets[1], bytes, sizeof bytes) > 0) {
        }
        if (onRequest_)
            onRequest_();
    });
    // Installed last, when the handler already has a socket to write to.
    struct sigaction action {};
    action.sa_handler = onTerminateSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
}

TerminateRequestWatcher::~TerminateRequestWatcher() {
    if (!notifier_)
        return;
    // The default action returns before the sockets close, so that the handler no longer runs for
    // a new signal once its descriptor is gone.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    delete notifier_;
    ::close(g_terminateRequestSockets[0]);
    ::close(g_terminateRequestSockets[1]);
    g_terminateRequestSockets[0] = g_terminateRequestSockets[1] = -1;
}

}  // namespace foundation::app
