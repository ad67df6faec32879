#pragma once
// News of stored samples, brought to the main thread. Lines store samples on the thread that adds
// them (the cycle thread, a read-out); diagrams, lists and the web page's pictures live on the main
// thread and want to read only what is new. A listener hears, on the main thread, the first and the
// last index that its line stored since the previous notice. Samples stored while a notice is on its
// way join it: a batch of samples costs one post to the main thread, not one per sample.
//
// Threads: create, listen, unlisten and destroy on the main thread, whose event loop delivers the
// notices; lines may store on any thread. A line reports to one notice object at a time (the program
// keeps one); listening to it from a second one moves it there.
//
// A notice covers every index written through AddDaten, AddDatenNoAction and IxonAddDatenNoAction,
// appended or overwritten. Samples deleted meanwhile can leave indices of a notice beyond the count;
// a reader stops at getAnzahl().
//
// The program makes one instance and hands it to every reader of lines (diagrams, value lists); this
// header leaves TDLine declared only, so that readers include it together with line_view.h.

#include "platform/message_target.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace measuring::line {

class TDLine;

class SampleNotices {
public:
    using Listener = std::function<void(TDLine& line, std::int32_t first, std::int32_t last)>;
    // Never reused; 0 is no listener.
    using ListenerId = std::uint64_t;

    SampleNotices();
    ~SampleNotices();
    SampleNotices(const SampleNotices&) = delete;
    SampleNotices& operator=(const SampleNotices&) = delete;

    // Samples the line stores from now on reach the listener (a notice already on its way to the
    // line's other listeners reaches it as well).
    ListenerId listen(TDLine& line, Listener listener);
    // The listener is not called again, also not by a notice already on its way.
    void unlisten(ListenerId id);
    // How many listeners the line has: how many views show it (`getAssignedCount`).
    int getAssignedCount(const TDLine& line) const;

private:
    using LineKey = std::uint64_t;
    struct Watched {
        TDLine* line = nullptr;
        std::vector<std::pair<ListenerId, Listener>> listeners;
    };

    // Main thread: hands the line's stored range to its listeners.
    void deliver(LineKey key);
    void lineGone(LineKey key);
    Listener listenerOf(LineKey key, ListenerId id, TDLine*& line) const;

    mutable std::mutex lock_;
    std::map<LineKey, Watched> watched_;
    std::map<const TDLine*, LineKey> keys_;
    LineKey nextKey_ = 1;
    ListenerId nextListener_ = 1;
    // Declared last: destroyed first, so no queued notice outlives the maps it reads.
    platform::MessageTarget target_;
    // Declared last: the calls it queued are dropped before anything they use goes.
    platform::CallOwner queuedCalls_;
};

}  // namespace measuring::line
