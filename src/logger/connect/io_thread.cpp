#include "logger/connect/io_thread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>

#include <stdexcept>

#include "platform/event_wait.h"

namespace logger::connect {

class IoThread::Worker : public QObject {
    Q_OBJECT
public:
    explicit Worker(IoThread& owner) : owner_(owner) {}

public slots:
    void drain() { owner_.drain(); }

private:
    IoThread& owner_;
};

IoThread::IoThread() {
    // Without it there is no event loop on any thread, and the first thread that touches Qt would
    // be taken for the main thread.
    if (!QCoreApplication::instance())
        throw std::logic_error("the logger I/O thread needs the application object");
    thread_ = std::thread([this] {
        platform::markEventDrivenThread();  // what this thread waits for arrives through its own events
        Worker worker(*this);
        QEventLoop loop;  // makes the thread's event dispatcher before anyone posts to it
        {
            std::lock_guard lock(queueLock_);
            id_ = std::this_thread::get_id();
            worker_ = &worker;
            loop_ = &loop;
        }
        started_.notify_all();
        loop.exec();
        std::lock_guard lock(queueLock_);
        worker_ = nullptr;
        loop_ = nullptr;
    });
    std::unique_lock lock(queueLock_);
    started_.wait(lock, [this] { return worker_ != nullptr; });
}

IoThread::~IoThread() {
    // Tasks queued before this point still run: they may be the last clean-ups of transports.
    call([this] { loop_->quit(); });
    thread_.join();
}

void IoThread::post(std::function<void()> task) {
    std::lock_guard lock(queueLock_);
    queue_.push_back(std::move(task));
    if (!drainPosted_) {
        drainPosted_ = true;
        QMetaObject::invokeMethod(worker_, "drain", Qt::QueuedConnection);
    }
}

void IoThread::drain() {
    // One task per wake-up: a task that waits in a local event loop on this thread (see
    // platform/event_wait.h) still lets later tasks run inside its wait.
    std::function<void()> task;
    {
        std::lock_guard lock(queueLock_);
        if (queue_.empty()) {
            drainPosted_ = false;
            return;
        }
        task = std::move(queue_.front());
        queue_.pop_front();
        if (queue_.empty()) {
            drainPosted_ = false;
        } else {
            QMetaObject::invokeMethod(worker_, "drain", Qt::QueuedConnection);
        }
    }
    task();
}

void IoThread::Completion::finish(std::exception_ptr e) {
    std::lock_guard guard(lock);
    error = std::move(e);
    finished = true;
    done.notify_all();
}

void IoThread::Completion::await() {
    std::unique_lock guard(lock);
    done.wait(guard, [this] { return finished; });
    if (error)
        std::rethrow_exception(error);
}

}  // namespace logger::connect

#include "io_thread.moc"
