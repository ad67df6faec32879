#include "platform/event_wait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace platform {

namespace {

thread_local bool eventDrivenThread = false;

// Ends one turn of a wait's local event loop. The call is posted by another thread through Qt's
// queue, whose locking the thread sanitizer cannot see; taking the lock that the poster held makes
// the hand-over visible before Qt frees the posted call.
class LoopWaker : public QObject {
    Q_OBJECT
public:
    LoopWaker(std::mutex& posterLock, QEventLoop& loop) : posterLock_(posterLock), loop_(loop) {}

public slots:
    void wake() {
        { std::lock_guard seen(posterLock_); }
        loop_.quit();
    }

private:
    std::mutex& posterLock_;
    QEventLoop& loop_;
};

}  // namespace

void WaitPoint::wake() {
    {
        std::lock_guard lock(lock_);
        ++generation_;
        // Posted, not called: the loop belongs to the waiting thread.
        for (QObject* waker : loops_)
            QMetaObject::invokeMethod(waker, "wake", Qt::QueuedConnection);
    }
    changed_.notify_all();
}

Deadline Deadline::after(std::chrono::milliseconds span) {
    Deadline d;
    d.realMoment_ = std::chrono::steady_clock::now() + span;
    return d;
}

Deadline Deadline::at(const TickTimer& timer) {
    Deadline d;
    d.timer_ = &timer;
    return d;
}

bool Deadline::passed() const {
    if (timer_)
        return timer_->expired();
    if (realMoment_)
        return std::chrono::steady_clock::now() >= *realMoment_;
    return false;
}

std::optional<TickClock::Moment> Deadline::moment() const {
    // A timer has expired once its clock reaches the tick after the expiry tick.
    if (timer_)
        return timer_->clock().momentOf(timer_->expiryTick() + 1);
    return realMoment_;
}

bool waitsInEventLoop() {
    // Qt's event loops need the application object; without it every thread blocks.
    const QCoreApplication* app = QCoreApplication::instance();
    return app && (eventDrivenThread || QThread::currentThread() == app->thread());
}

void markEventDrivenThread() {
    eventDrivenThread = true;
}

// One wait from start to end: registers with the deadline's clock for the time it runs and parks on
// the wait point between tests of the condition.
class WaitRun {
public:
    WaitRun(WaitPoint& point, const Deadline& deadline) : point_(point), deadline_(deadline) {
        if (const TickClock* clock = deadline_.clock())
            clock->addWaiter(&clockWaiter_);
    }
    ~WaitRun() {
        if (const TickClock* clock = deadline_.clock())
            clock->removeWaiter(&clockWaiter_);
    }

    bool run(const std::function<bool()>& done) {
        return waitsInEventLoop() ? runLoop(done) : runBlocking(done);
    }

private:
    std::uint64_t generation() {
        std::lock_guard lock(point_.lock_);
        return point_.generation_;
    }

    // The clock is read before the deadline is tested: the reading noted with the clock is never
    // later than the one the test saw.
    bool deadlinePassed() {
        const TickClock* clock = deadline_.clock();
        const std::int64_t seen = clock ? clock->now() : 0;
        if (deadline_.passed())
            return true;
        if (clock)
            clock->noteStillWaiting(&clockWaiter_, seen);
        return false;
    }

    bool runBlocking(const std::function<bool()>& done) {
        for (;;) {
            // The generation is read before the condition: a change made after the test is seen
            // as a new generation, so its wake cannot be lost.
            const std::uint64_t seen = generation();
            if (done())
                return true;
            if (deadlinePassed())
                return false;
            const std::optional<TickClock::Moment> moment = deadline_.moment();
            std::unique_lock lock(point_.lock_);
            while (point_.generation_ == seen) {
                if (!moment) {
                    point_.changed_.wait(lock);
                } else if (point_.changed_.wait_until(lock, *moment) == std::cv_status::timeout) {
                    break;
                }
            }
        }
    }

    bool runLoop(const std::function<bool()>& done) {
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        LoopWaker waker(point_.lock_, loop);
        {
            std::lock_guard lock(point_.lock_);
            point_.loops_.push_back(&waker);
        }
        bool result = false;
        for (;;) {
            const std::uint64_t seen = generation();
            if (done()) {
                result = true;
                break;
            }
            if (deadlinePassed())
                break;
            if (const std::optional<TickClock::Moment> moment = deadline_.moment()) {
                const auto left =
                    std::chrono::ceil<std::chrono::milliseconds>(*moment - std::chrono::steady_clock::now());
                timer.start(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
            }
            if (generation() == seen)
                loop.exec();
            timer.stop();
        }
        // Wakes posted after this point are dropped with the waker.
        std::lock_guard lock(point_.lock_);
        point_.loops_.erase(std::find(point_.loops_.begin(), point_.loops_.end(), &waker));
        return result;
    }

    WaitPoint& point_;
    const Deadline& deadline_;
    TickClock::Waiter clockWaiter_{&point_};
};

bool waitFor(WaitPoint& point, const std::function<bool()>& done, const Deadline& deadline) {
    return WaitRun(point, deadline).run(done);
}

void waitUntil(const Deadline& deadline) {
    WaitPoint point;
    waitFor(
        point, [] { return false; }, deadline);
}

void waitTicks(std::int64_t ticks) {
    const TickTimer timer(ticks);
    waitUntil(Deadline::at(timer));
}

}  // namespace platform

#include "event_wait.moc"
