#pragma once
// A request from outside to end the process (SIGTERM: the instance that started this one ends, or the
// session closes) arrives as a Qt signal on the thread that made the watcher, so that the process
// closes its windows in order instead of ending where it stands. The signal handler only writes a
// byte into a pipe; the main loop reads it.
//
// One watcher at a time; while it exists SIGTERM no longer ends the process by itself.

#include <QObject>

#include <memory>

class QSocketNotifier;

namespace platform {

class TerminationRequest : public QObject {
    Q_OBJECT
public:
    explicit TerminationRequest(QObject* parent = nullptr);
    // Gives SIGTERM its default action back.
    ~TerminationRequest() override;

    // False when the pipe or the handler could not be set up (SIGTERM then keeps its default).
    bool active() const { return notifier_ != nullptr; }

signals:
    void requested();

private:
    // Goes before the pipe it watches is closed.
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace platform
