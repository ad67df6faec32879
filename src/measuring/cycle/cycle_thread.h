#pragma once
// The cycle thread: calls its tick function every 100 ms on the steady clock, on a thread of its own.
//
// Stopping never waits: requestStop() tells the thread to end after the tick in progress, and
// running() says when it has. The main window must not wait for the thread while a tick may be
// inside a blocking send to the main thread (the value-table lock), so it asks for the stop and
// destroys the thread once running() is false; the destructor waits for the thread to end.
// A tick that throws is reported and the thread goes on ticking.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace measuring::cycle {

class CycleThread {
public:
    using Tick = std::function<void()>;

    explicit CycleThread(Tick tick, std::chrono::milliseconds period = std::chrono::milliseconds(100));
    ~CycleThread();
    CycleThread(const CycleThread&) = delete;
    CycleThread& operator=(const CycleThread&) = delete;

    // Starts ticking; the first tick comes one period after the start. Does nothing when running.
    void start();
    // Any thread, also a tick itself.
    void requestStop();
    bool running() const { return running_; }

private:
    void loop();

    const Tick tick_;
    const std::chrono::milliseconds period_;
    std::mutex lock_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::atomic<bool> running_{false};
    std::thread thread_;
};

}  // namespace measuring::cycle
