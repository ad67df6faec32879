#pragma once
// A list of handlers under integer keys, shared between threads: the cycle callback lists and the
// notification lists of the data lines.
//
// A call walks a copy of the list taken under the list's lock and calls no handler while holding it,
// so a handler may add or remove entries, also of its own list. An entry replaced or removed during a
// walk is skipped if the walk has not reached it yet; a handler that has already started finishes.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace measuring {

// What KeyedHandlers::add does with a key that is already in the list; one type for every list.
enum class OnExistingKey { Replace, Ignore };

template <typename... Args>
class KeyedHandlers {
public:
    using Handler = std::function<void(Args...)>;

    // Appends the handler under the key. An existing key keeps its place and gets the new handler
    // (Replace) or keeps its old one (Ignore). An empty handler removes the key (Replace) or is kept
    // as an entry that never runs (Ignore).
    void add(std::int32_t key, Handler handler, OnExistingKey existing) {
        std::lock_guard guard(lock_);
        if (auto it = findLast(key); it != entries_.rend()) {
            if (existing == OnExistingKey::Ignore) {
                return;
            }
            (*it)->dropped = true;
            if (handler) {
                *it = std::make_shared<Entry>(key, std::move(handler));
            } else {
                entries_.erase(std::next(it).base());
            }
            return;
        }
        if (handler || existing == OnExistingKey::Ignore) {
            entries_.push_back(std::make_shared<Entry>(key, std::move(handler)));
        }
    }

    // Removes the last entry with the key; a missing key is no error.
    void remove(std::int32_t key) {
        std::lock_guard guard(lock_);
        if (auto it = findLast(key); it != entries_.rend()) {
            (*it)->dropped = true;
            entries_.erase(std::next(it).base());
        }
    }

    int count() const {
        std::lock_guard guard(lock_);
        return static_cast<int>(entries_.size());
    }

    // From the last entry to the first.
    void callBackward(Args... args) const {
        const auto copy = snapshot();
        for (auto it = copy.rbegin(); it != copy.rend(); ++it) {
            call(**it, args...);
        }
    }
    // From the first entry to the last.
    void callForward(Args... args) const {
        for (const auto& entry : snapshot()) {
            call(*entry, args...);
        }
    }

private:
    struct Entry {
        Entry(std::int32_t k, Handler h) : key(k), handler(std::move(h)) {}
        const std::int32_t key;
        const Handler handler;
        std::atomic<bool> dropped{false};
    };
    using List = std::vector<std::shared_ptr<Entry>>;

    typename List::reverse_iterator findLast(std::int32_t key) {
        auto it = entries_.rbegin();
        while (it != entries_.rend() && (*it)->key != key) {
            ++it;
        }
        return it;
    }
    List snapshot() const {
        std::lock_guard guard(lock_);
        return entries_;
    }
    static void call(const Entry& entry, Args... args) {
        if (!entry.dropped && entry.handler) {
            entry.handler(args...);
        }
    }

    mutable std::mutex lock_;
    List entries_;
};

}  // namespace measuring
