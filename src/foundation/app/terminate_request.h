#pragma once
// A request from outside to end this process (SIGTERM), delivered on the main thread. The instance
// that started a job asks a job still running at its own end to close this way; the job then closes
// its window as it would at its end.

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace foundation::app {

class TerminateRequestWatcher : public QObject {
public:
    // onRequest runs on the thread that made the watcher (its event loop) after each SIGTERM. One
    // watcher at a time: while it exists it owns the signal; afterwards the default action returns.
    explicit TerminateRequestWatcher(std::function<void()> onRequest, QObject* parent = nullptr);
    ~TerminateRequestWatcher() override;

private:
    std::function<void()> onRequest_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace foundation::app
