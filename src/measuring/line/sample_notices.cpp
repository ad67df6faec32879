/*
 * Carries word of stored samples from the storing thread to listeners on the main thread. The
 * first listen for a line gives it a numeric key and sets two hooks: one posts a call of deliver,
 * the other removes the registration when the line goes. deliver takes the range the line has
 * gathered and passes it to the listeners still registered. lock_ guards the two maps, which
 * change together, and is released before a line is called or a listener runs.
 */
#include "measuring/line/sample_notices.h"

#include "measuring/line/dline.h"

#include <algorithm>

namespace measuring::line {

SampleNotices::SampleNotices() = default;

SampleNotices::~SampleNotices() {
    std::vector<TDLine*> lines;
    {
        std::lock_guard guard(lock_);
        for (const auto& entry : watched_) {
            lines.push_back(entry.second.line);
        }
        // With the maps emptied first, a gone hook that still fires finds no key and does nothing.
        watched_.clear();
        keys_.clear();
    }
    // Once a line's hook is replaced no store of it posts here any more; what is queued goes with the
    // target, unrun.
    for (TDLine* line : lines) {
        line->setStoredHook({});
    }
}

SampleNotices::ListenerId SampleNotices::listen(TDLine& line, Listener listener) {
    ListenerId id = 0;
    LineKey key = 0;
    bool attach = false;
    {
        std::lock_guard guard(lock_);
        id = nextListener_++;
        const auto known = keys_.find(&line);
        if (known != keys_.end()) {
            key = known->second;
        } else {
            // Queued calls carry this number and not the line's address: a new line at a reused
            // address gets another key, so an old notice cannot reach its listeners.
            key = nextKey_++;
            keys_.emplace(&line, key);
            watched_[key].line = &line;
            attach = true;
        }
        watched_[key].listeners.emplace_back(id, std::move(listener));
    }
    // Never under lock_: the hooks run under the line's lock and the gone hook takes lock_.
    if (attach) {
        line.setStoredHook({
            [this, key] { target_.postCall(queuedCalls_, [this, key] { deliver(key); }); },
            [this, key] { lineGone(key); },
        });
    }
    return id;
}

void SampleNotices::unlisten(ListenerId id) {
    TDLine* detach = nullptr;
    {
        std::lock_guard guard(lock_);
        // The id does not say which line it belongs to, so the lines are searched in turn; an
        // unknown id, 0 included, changes nothing.
        for (auto it = watched_.begin(); it != watched_.end(); ++it) {
            auto& listeners = it->second.listeners;
            const auto found = std::find_if(listeners.begin(), listeners.end(),
                                            [id](const auto& entry) { return entry.first == id; });
            if (found == listeners.end()) {
                continue;
            }
            listeners.erase(found);
            if (listeners.empty()) {
                detach = it->second.line;
                keys_.erase(detach);
                // The iterator is invalid from here on, so the loop has to end at the break below.
                watched_.erase(it);
            }
            break;
        }
    }
    if (detach != nullptr) {
        detach->setStoredHook({});
    }
}

int SampleNotices::getAssignedCount(const TDLine& line) const {
    std::lock_guard guard(lock_);
    const auto known = keys_.find(&line);
    if (known == keys_.end()) {
        return 0;
    }
    return static_cast<int>(watched_.at(known->second).listeners.size());
}

void SampleNotices::deliver(LineKey key) {
    TDLine* line = nullptr;
    // Ids are copied because a listener may call listen or unlisten, which changes the vector.
    // With listeners 1, 2 and 3, if 1 removes 2, the lookup for 2 comes back empty and 3 is still
    // called.
    std::vector<ListenerId> ids;
    {
        std::lock_guard guard(lock_);
        const auto it = watched_.find(key);
        if (it == watched_.end()) {
            return;  // the line went, or nobody listens any more
        }
        line = it->second.line;
        for (const auto& entry : it->second.listeners) {
            ids.push_back(entry.first);
        }
    }
    // Taken once for all listeners, as a second take could no longer give the same range.
    const StoredRange range = line->takeStoredRange();
    if (range.empty()) {
        return;
    }
    for (ListenerId id : ids) {
        // Asked again before each call: an earlier listener may have removed this one, or the line.
        TDLine* current = nullptr;
        const Listener listener = listenerOf(key, id, current);
        if (listener) {
            listener(*current, range.first, range.last);
        }
    }
}

// Returns a copy of the function, so a listener that removes itself does not destroy the code it
// is running in. The line is set only when the listener is found.
SampleNotices::Listener SampleNotices::listenerOf(LineKey key, ListenerId id, TDLine*& line) const {
    std::lock_guard guard(lock_);
    const auto it = watched_.find(key);
    if (it == watched_.end()) {
        return {};
    }
    for (const auto& entry : it->second.listeners) {
        if (entry.first == id) {
            line = it->second.line;
            return entry.second;
        }
    }
    return {};
}

void SampleNotices::lineGone(LineKey key) {
    std::lock_guard guard(lock_);
    const auto it = watched_.find(key);
    if (it != watched_.end()) {
        // The pointer is read out of the watched entry, so the key has to go before that entry
        // does.
        keys_.erase(it->second.line);
        watched_.erase(it);
    }
}

}  // namespace measuring::line
