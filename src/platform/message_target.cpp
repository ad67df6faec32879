#include "platform/message_target.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <QtDebug>

#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <unordered_map>

// Qt's event queue is not built with the thread sanitizer, so the hand-over of a message from the
// posting thread to the target's thread is invisible to it; these marks tell it.
#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);
#define VRG_HANDOVER_RELEASE(p) __tsan_release(p)
#define VRG_HANDOVER_ACQUIRE(p) __tsan_acquire(p)
#else
#define VRG_HANDOVER_RELEASE(p) ((void)(p))
#define VRG_HANDOVER_ACQUIRE(p) ((void)(p))
#endif

namespace platform {

// Held while a call of the owner runs, so that an owner going on another thread waits for it;
// recursive, as the call itself may end its owner.
struct CallOwner::Life {
    std::recursive_mutex lock;
    bool alive = true;
};

CallOwner::CallOwner() : life_(std::make_shared<Life>()) {}

CallOwner::~CallOwner() {
    std::lock_guard guard(life_->lock);
    life_->alive = false;
}

namespace {

// Every live target by handle. The lock is held while a message is queued, so a target cannot be
// destroyed between the lookup and the queueing; its destructor takes the lock first.
struct Registry {
    std::mutex lock;
    std::unordered_map<TargetHandle, MessageTarget*> targets;
    std::atomic<TargetHandle> next{1};
};

Registry& registry() {
    static Registry r;
    return r;
}

std::atomic<TargetHandle> g_mainTarget{0};

QEvent::Type postedType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

QEvent::Type sentType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

QEvent::Type callType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

class PostedMessage : public QEvent {
public:
    PostedMessage(int message, WParam w, LParam l) : QEvent(postedType()), message(message), w(w), l(l) {}
    const int message;
    const WParam w;
    const LParam l;
};

// What a waiting sender and the target's thread share.
struct Reply {
    std::mutex lock;
    std::condition_variable done;
    bool finished = false;
    LResult result = 0;

    void finish(LResult value) {
        {
            std::lock_guard guard(lock);
            if (finished)
                return;
            finished = true;
            result = value;
        }
        done.notify_all();
    }
    LResult wait() {
        std::unique_lock guard(lock);
        done.wait(guard, [this] { return finished; });
        return result;
    }
};

class SentMessage : public QEvent {
public:
    SentMessage(int message, WParam w, LParam l, std::shared_ptr<Reply> reply)
        : QEvent(sentType()), message(message), w(w), l(l), reply(std::move(reply)) {}
    // An event that is dropped unhandled (its target was destroyed first) still releases the
    // sender.
    ~SentMessage() override {
        VRG_HANDOVER_ACQUIRE(this);
        reply->finish(0);
    }
    const int message;
    const WParam w;
    const LParam l;
    const std::shared_ptr<Reply> reply;
};

// A piece of work; a waiting caller, if any, is released when it ran or was dropped.
class CallEvent : public QEvent {
public:
    CallEvent(std::function<void()> work, std::shared_ptr<Reply> reply,
              std::shared_ptr<CallOwner::Life> owner = nullptr)
        : QEvent(callType()), work(std::move(work)), reply(std::move(reply)), owner(std::move(owner)) {}
    ~CallEvent() override {
        VRG_HANDOVER_ACQUIRE(this);
        if (reply)
            reply->finish(0);
    }
    // Runs the work unless its owner is gone.
    void run() {
        if (!owner) {
            work();
            return;
        }
        std::lock_guard guard(owner->lock);
        if (owner->alive)
            work();
    }
    std::function<void()> work;
    const std::shared_ptr<Reply> reply;
    const std::shared_ptr<CallOwner::Life> owner;
};

}  // namespace

MessageTarget::MessageTarget(QObject* parent) : QObject(parent), handle_(registry().next++) {
    std::lock_guard guard(registry().lock);
    registry().targets.emplace(handle_, this);
}

MessageTarget::~MessageTarget() {
    {
        std::lock_guard guard(registry().lock);
        registry().targets.erase(handle_);
    }
    TargetHandle expected = handle_;
    g_mainTarget.compare_exchange_strong(expected, 0);
    // QObject's destructor deletes the messages still queued for this target, which releases their
    // senders.
}

void MessageTarget::setHandler(int message, Handler handler) {
    std::lock_guard guard(handlersLock_);
    if (handler) {
        handlers_[message] = std::move(handler);
    } else {
        handlers_.erase(message);
    }
}

bool MessageTarget::post(int message, WParam wParam, LParam lParam) {
    return postMessage(handle_, message, wParam, lParam);
}

LResult MessageTarget::send(int message, WParam wParam, LParam lParam) {
    return sendMessage(handle_, message, wParam, lParam);
}

bool postMessage(TargetHandle target, int message, WParam wParam, LParam lParam) {
    std::lock_guard guard(registry().lock);
    const auto it = registry().targets.find(target);
    if (it == registry().targets.end())
        return false;
    auto* event = new PostedMessage(message, wParam, lParam);
    VRG_HANDOVER_RELEASE(event);
    QCoreApplication::postEvent(it->second, event);
    return true;
}

LResult sendMessage(TargetHandle target, int message, WParam wParam, LParam lParam) {
    MessageTarget* here = nullptr;
    std::shared_ptr<Reply> reply;
    {
        std::lock_guard guard(registry().lock);
        const auto it = registry().targets.find(target);
        if (it == registry().targets.end())
            return 0;
        if (it->second->thread() == QThread::currentThread()) {
            // Only this thread can destroy the target, so it stays alive after the lock is released.
            here = it->second;
        } else {
            reply = std::make_shared<Reply>();
            auto* event = new SentMessage(message, wParam, lParam, reply);
            VRG_HANDOVER_RELEASE(event);
            QCoreApplication::postEvent(it->second, event);
        }
    }
    if (here)
        return here->dispatch(message, wParam, lParam);
    return reply->wait();
}

bool targetExists(TargetHandle target) {
    std::lock_guard guard(registry().lock);
    return registry().targets.count(target) != 0;
}

void MessageTarget::postCall(std::function<void()> work) {
    auto* event = new CallEvent(std::move(work), nullptr);
    VRG_HANDOVER_RELEASE(event);
    QCoreApplication::postEvent(this, event);
}

void MessageTarget::postCall(const CallOwner& owner, std::function<void()> work) {
    auto* event = new CallEvent(std::move(work), nullptr, owner.life_);
    VRG_HANDOVER_RELEASE(event);
    QCoreApplication::postEvent(this, event);
}

void MessageTarget::sendCall(std::function<void()> work) {
    if (thread() == QThread::currentThread()) {
        work();
        return;
    }
    auto reply = std::make_shared<Reply>();
    auto* event = new CallEvent(std::move(work), reply);
    VRG_HANDOVER_RELEASE(event);
    QCoreApplication::postEvent(this, event);
    reply->wait();
}

LResult MessageTarget::handleMessage(int message, WParam wParam, LParam lParam) {
    Handler handler;
    {
        std::lock_guard guard(handlersLock_);
        const auto it = handlers_.find(message);
        if (it == handlers_.end())
            return 0;
        handler = it->second;
    }
    return handler(wParam, lParam);
}

LResult MessageTarget::dispatch(int message, WParam wParam, LParam lParam) {
    // A message handler is the edge of its layer: an exception must not unwind through the event loop.
    try {
        return handleMessage(message, wParam, lParam);
    } catch (const std::exception& e) {
        qCritical("message %d: handler failed: %s", message, e.what());
    } catch (...) {
        qCritical("message %d: handler failed", message);
    }
    return 0;
}

bool MessageTarget::event(QEvent* event) {
    VRG_HANDOVER_ACQUIRE(event);
    if (event->type() == postedType()) {
        const auto* m = static_cast<PostedMessage*>(event);
        dispatch(m->message, m->w, m->l);
        return true;
    }
    if (event->type() == sentType()) {
        const auto* m = static_cast<SentMessage*>(event);
        m->reply->finish(dispatch(m->message, m->w, m->l));
        return true;
    }
    if (event->type() == callType()) {
        auto* c = static_cast<CallEvent*>(event);
        try {
            c->run();
        } catch (const std::exception& e) {
            qCritical("queued call failed: %s", e.what());
        } catch (...) {
            qCritical("queued call failed");
        }
        if (c->reply)
            c->reply->finish(0);
        return true;
    }
    return QObject::event(event);
}

void setMainMessageTarget(TargetHandle target) {
    g_mainTarget = target;
}

TargetHandle mainMessageTarget() {
    return g_mainTarget;
}

}  // namespace platform
