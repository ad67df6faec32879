#pragma once
// A request from outside to end the process (SIGTERM: the instance that started this one ends, or the
// session closes) arrives as a Qt signal on the thread that made the watcher, so that the process
// closes its windows in order instead of ending where it stands. The signal handler only writes a
// byte into a pipe; the main loop reads it.
//
// One watcher at a time; while it exists SIGTERM no longer ends the process by itself. The program
// makes its watcher before anything can show a window, so that a request that comes while it starts up
// is not lost; the parts that end the program listen to that one watcher (current()).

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
    // Whether a request has come since this watcher was made: who starts listening late learns that
    // the process is to end already.
    bool received() const { return received_; }

    // The active watcher of the process, or null.
    static TerminationRequest* current();
    // The active watcher; without one (a window run on its own) a new one, kept in own.
    static TerminationRequest& currentOr(std::unique_ptr<TerminationRequest>& own);

signals:
    void requested();

private:
    // Goes before the pipe it watches is closed.
    std::unique_ptr<QSocketNotifier> notifier_;
    bool received_ = false;
};

}  // namespace platform
