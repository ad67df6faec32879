#pragma once
// Window messages between threads of the program, with the numbers the program has always used
// (WM_USER + n).
//
// A MessageTarget stands for a window that receives messages. It belongs to the thread that created
// it (for the main window: the main thread) and runs every message there:
//   - post: the message is queued and runs later on the target's thread, in posting order; the
//     poster does not wait;
//   - send: the message runs on the target's thread and the sender waits for the handler's result;
//     when the sender already is on that thread the handler runs at once.
// The target's thread must run an event loop for posted and sent messages to be handled.
//
// Code that keeps a target across threads keeps its TargetHandle, not a pointer: a handle is never
// reused, and posting or sending to a handle whose target is gone does nothing and reports it, as a
// message to a closed window does. A sender that waits while the target is destroyed is released with
// the result 0.

#include <QObject>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace platform {

// What an object that queues calls to a target owns, so that none of them runs after the object is
// gone: a call queued with postCall(owner, work) runs only while its owner lives. Make it the last
// member of the object, so that it goes before anything the calls use. Its destructor drops the calls
// still queued; one that runs on another thread at that moment is waited for.
class CallOwner {
public:
    CallOwner();
    ~CallOwner();
    CallOwner(const CallOwner&) = delete;
    CallOwner& operator=(const CallOwner&) = delete;

    struct Life;

private:
    friend class MessageTarget;
    std::shared_ptr<Life> life_;
};

inline constexpr int WM_USER = 0x0400;

using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;
// 0 is no target.
using TargetHandle = std::uint64_t;

class MessageTarget : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<LResult(WParam, LParam)>;

    explicit MessageTarget(QObject* parent = nullptr);
    ~MessageTarget() override;

    TargetHandle handle() const { return handle_; }

    // Installs the handler of one message number (replacing an earlier one); an empty handler removes
    // it. A message without handler is dropped with the result 0.
    void setHandler(int message, Handler handler);

    // Both may be called from any thread. post returns false only when the target is gone.
    bool post(int message, WParam wParam = 0, LParam lParam = 0);
    LResult send(int message, WParam wParam = 0, LParam lParam = 0);

    // The same two ways for a piece of work without a message number: postCall queues it to the
    // target's thread; sendCall runs it there and waits (at once when already there). Work that is
    // still queued when the target goes is destroyed without running, and so is work of an owner
    // that is gone. Work that uses an object (captures `this`) is queued with that object's owner.
    void postCall(const CallOwner& owner, std::function<void()> work);
    void postCall(std::function<void()> work);
    void sendCall(std::function<void()> work);

protected:
    // Runs one message on the target's thread. The default looks up the installed handler.
    virtual LResult handleMessage(int message, WParam wParam, LParam lParam);
    bool event(QEvent* event) override;

private:
    friend LResult sendMessage(TargetHandle, int, WParam, LParam);
    LResult dispatch(int message, WParam wParam, LParam lParam);

    const TargetHandle handle_;
    std::mutex handlersLock_;
    std::map<int, Handler> handlers_;
};

// By handle, from any thread. postMessage: false when no target has that handle; sendMessage gives
// 0 then.
bool postMessage(TargetHandle target, int message, WParam wParam = 0, LParam lParam = 0);
LResult sendMessage(TargetHandle target, int message, WParam wParam = 0, LParam lParam = 0);
bool targetExists(TargetHandle target);

// The program's main message target (the main window's). Empty (0) until the main window sets it.
void setMainMessageTarget(TargetHandle target);
TargetHandle mainMessageTarget();

}  // namespace platform
