#pragma once
// TLoadDBThread: loads one view of the event database on a thread of its own, over a connection of its
// own, record by record into the store's temporary list. A restart request begins the pass again (a
// change arrived meanwhile); a cancel request ends it. The thread never waits for the main thread:
// its progress and its end are posted there.

#include "events/database/fb_client.h"
#include "events/database/load_query.h"
#include "events/store/event_record.h"

#include <QString>

#include <atomic>
#include <functional>
#include <thread>

namespace events::database {

class TLoadDBThread {
public:
    struct Setup {
        fb::ConnectParams params;
        LoadView view;
        // The channel text is a list of whole channel names (option isQuellis).
        bool exactChannels = false;
        // On the loader thread: every row, and the start of every pass.
        std::function<void(const EventRecord&)> OnLoadRecord;
        std::function<void()> OnRestart;
        // Progress, from the loader thread: a pass begins with this many rows; rows done every 100 rows;
        // the pass is over. The receiver posts them to the main thread.
        std::function<void(int rows)> onProgressStart;
        std::function<void(int done)> onProgress;
        std::function<void()> onProgressEnd;
        // The end, from the loader thread, last of all.
        std::function<void()> onEnd;
    };

    explicit TLoadDBThread(Setup setup);
    // Cancels and waits for the thread.
    ~TLoadDBThread();
    TLoadDBThread(const TLoadDBThread&) = delete;
    TLoadDBThread& operator=(const TLoadDBThread&) = delete;

    void start();
    // False when the pass has already ended: the change it was told of is not in what it loaded.
    bool requestRestart();
    void requestCancel() { cancel_ = true; }
    // Waits for the thread to end (it must have been told to end or be about to).
    void join();

    const LoadView& view() const { return setup_.view; }
    // After the end: whether the pass failed (no connection, a statement error), and why.
    bool failed() const { return failed_; }
    QString error() const { return error_; }

private:
    void Execute();
    void DBLoadAlternate();

    Setup setup_;
    enum State { kRunning, kRestartRequested, kEnded };
    std::atomic<int> state_{kRunning};
    std::atomic<bool> cancel_{false};
    std::atomic<bool> failed_{false};
    QString error_;
    std::thread thread_;
};

}  // namespace events::database
