#pragma once
// The one thread that owns every serial port and socket of the logger networks.
//
// Transports are created, used and destroyed on this thread only; every other thread reaches them
// through call() or post(). Received bytes are announced to the observers here, on the I/O thread.
//
// Rules that keep the program free of deadlocks:
//   - Work run here never waits for another thread (an observer only takes short locks of its own
//     and wakes waiters); so a caller of call() may simply block until its task has run.
//   - Nobody calls into a connection while holding a lock that an observer on this thread takes.
//   - Longer waits (a socket opening, a reply) run on the caller's thread with platform::waitFor,
//     never here, so this thread keeps serving every connection meanwhile.

#include <QObject>

class QEventLoop;

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>

namespace logger::connect {

class IoThread {
public:
    // Needs the application object (std::logic_error without it).
    IoThread();
    ~IoThread();
    IoThread(const IoThread&) = delete;
    IoThread& operator=(const IoThread&) = delete;

    bool isCurrent() const { return std::this_thread::get_id() == id_; }

    // Queues task for the I/O thread and returns at once. Tasks run in the order they were queued;
    // a posted task must not throw.
    void post(std::function<void()> task);

    // Runs task on the I/O thread and hands back its result or exception; runs it at once when called
    // on the I/O thread itself.
    template <class Task>
    std::invoke_result_t<Task&> call(Task&& task);

private:
    class Worker;

    // Hands a task over under our own lock (visible to the thread sanitizer), then wakes the thread.
    void drain();

    struct Completion {
        std::mutex lock;
        std::condition_variable done;
        bool finished = false;
        std::exception_ptr error;
        void finish(std::exception_ptr e);
        void await();
    };

    // A plain thread running a Qt event loop: its start and end are visible to the thread sanitizer,
    // which cannot see Qt's own synchronisation.
    std::thread thread_;
    std::thread::id id_;
    QObject* worker_ = nullptr;  // both live on the I/O thread
    QEventLoop* loop_ = nullptr;
    std::mutex queueLock_;
    std::condition_variable started_;
    std::deque<std::function<void()>> queue_;
    bool drainPosted_ = false;
};

template <class Task>
std::invoke_result_t<Task&> IoThread::call(Task&& task) {
    using Result = std::invoke_result_t<Task&>;
    if (isCurrent())
        return task();
    Completion completion;
    if constexpr (std::is_void_v<Result>) {
        post([&] {
            std::exception_ptr error;
            try {
                task();
            } catch (...) {
                error = std::current_exception();
            }
            completion.finish(error);
        });
        completion.await();
    } else {
        std::optional<Result> result;
        post([&] {
            std::exception_ptr error;
            try {
                result.emplace(task());
            } catch (...) {
                error = std::current_exception();
            }
            completion.finish(error);
        });
        completion.await();
        return std::move(*result);
    }
}

}  // namespace logger::connect
