/*
 * Turns SIGTERM into a Qt signal by way of a pipe: the handler writes a byte, and the notifier on
 * the watcher's thread drains the pipe and emits requested(). The pipe and the current watcher are
 * shared by the whole process, so a second watcher made meanwhile stays inactive and changes
 * neither.
 */
#include "platform/termination_request.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>

namespace platform {

namespace {

// Read end [0] and write end [1]; -1 while no watcher exists.
int g_terminationPipe[2] = {-1, -1};
TerminationRequest* g_current = nullptr;

extern "C" void onTerminationSignal(int) {
    // Code interrupted between a failed call and its look at errno must find its own value again.
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_terminationPipe[1], &byte, 1);
    errno = savedErrno;
}

}  // namespace

TerminationRequest::TerminationRequest(QObject* parent) : QObject(parent) {
    if (g_terminationPipe[0] >= 0 || ::pipe2(g_terminationPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (::sigaction(SIGTERM, &action, nullptr) != 0) {
        ::close(g_terminationPipe[0]);
        ::close(g_terminationPipe[1]);
        g_terminationPipe[0] = g_terminationPipe[1] = -1;
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(g_terminationPipe[0], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        // The read end does not block, so the loop ends once the pipe is empty; signals that piled
        // up there give one requested().
        while (::read(g_terminationPipe[0], bytes, sizeof bytes) > 0) {
        }
        received_ = true;
        emit requested();
    });
    g_current = this;
}

TerminationRequest* TerminationRequest::current() {
    return g_current;
}

TerminationRequest& TerminationRequest::currentOr(std::unique_ptr<TerminationRequest>& own) {
    if (g_current)
        return *g_current;
    own = std::make_unique<TerminationRequest>();
    return *own;
}

TerminationRequest::~TerminationRequest() {
    // An inactive watcher set up nothing and must leave the active one's pipe and handler alone.
    if (!notifier_)
        return;
    g_current = nullptr;
    // SIGTERM gets its default back before the pipe closes, or a late signal would make the
    // handler write to a closed descriptor.
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    ::sigaction(SIGTERM, &byDefault, nullptr);
    notifier_.reset();
    ::close(g_terminationPipe[0]);
    ::close(g_terminationPipe[1]);
    g_terminationPipe[0] = g_terminationPipe[1] = -1;
}

}  // namespace platform
