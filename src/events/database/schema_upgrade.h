#pragma once
// Brings an event database to the current schema version, step by step from the version it holds.
// Steps 13 and 14 fill the channel column of every row on a thread of their own
// (TChangeToVer13DBThread, TChangeToVer14DBThread) while the main thread keeps handling its events;
// a step's version is written only after its fill succeeded, so a failed fill runs again at the next
// start and the steps after it wait for that.

#include "events/database/fb_client.h"

#include <vector>

namespace events::database {

class UpgradeProgress;

// Answers the steps (11 to 14) that ran to their end. Called on the main thread.
std::vector<int> upgradeSchema(fb::Attachment& db, const fb::ConnectParams& params,
                               UpgradeProgress* progress);

// The fill pass of steps 13 and 14 on a thread of its own; the progress reaches the window through
// queued calls on the main thread, and the main thread waits for the end in a local event loop.
class TChangeToVer13DBThread {
public:
    TChangeToVer13DBThread(fb::ConnectParams params, UpgradeProgress* progress);
    virtual ~TChangeToVer13DBThread() = default;
    // Runs the pass and waits for it; true when every row was written.
    bool run();

private:
    fb::ConnectParams params_;
    UpgradeProgress* progress_;
};

// Step 14 fills the column once more, the same way.
class TChangeToVer14DBThread : public TChangeToVer13DBThread {
public:
    using TChangeToVer13DBThread::TChangeToVer13DBThread;
};

}  // namespace events::database
