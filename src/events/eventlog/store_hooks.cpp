/*
 * Lets several windows share the two handler slots of one store through a process-wide registry.
 * addStoreHooks files a window's handlers under a key and, when no window is registered for that
 * store yet, swaps the dispatchers in. A store event then runs through its dispatcher to the kept
 * handler first and on to the windows in key order, until removeStoreHooks empties the map and
 * undoes the swap.
 */
#include "events/eventlog/store_hooks.h"

#include <map>
#include <vector>

namespace events::eventlog {
namespace {

struct Registry {
    std::map<std::int32_t, WindowHooks> windows;
    tEventFile::RecordAddedEvent keptAdded;
    TEventfileBasisAdapter::FilterInProgressEvent keptProgress;
    tEventFile* store = nullptr;
    std::int32_t nextKey = 1;
};

Registry& registry() {
    static Registry r;
    return r;
}

void dispatchAdded(tEventFile* sender, std::int32_t handle, std::uint8_t kind) {
    Registry& r = registry();
    if (r.keptAdded)
        r.keptAdded(sender, handle, kind);
    // A handler may close a window: walk a copy of the keys.
    std::vector<std::int32_t> keys;
    for (const auto& [key, hooks] : r.windows)
        keys.push_back(key);
    for (std::int32_t key : keys) {
        // Looked up again because an earlier handler may have removed this key. A window added
        // during the walk is not in the copy and hears from the next event on.
        auto it = r.windows.find(key);
        if (it != r.windows.end() && it->second.recordAdded)
            it->second.recordAdded(handle, kind);
    }
}

void dispatchProgress(bool running) {
    Registry& r = registry();
    if (r.keptProgress)
        r.keptProgress(running);
    std::vector<std::int32_t> keys;
    for (const auto& [key, hooks] : r.windows)
        keys.push_back(key);
    for (std::int32_t key : keys) {
        auto it = r.windows.find(key);
        if (it != r.windows.end() && it->second.filterInProgress)
            it->second.filterInProgress(running);
    }
}

}  // namespace

std::int32_t addStoreHooks(tEventFile& store, WindowHooks hooks) {
    Registry& r = registry();
    if (r.windows.empty() || r.store != &store) {
        r.windows.clear();
        r.store = &store;
        // Read before the dispatchers go in: in the other order a dispatcher would be kept as the
        // found handler and would call itself without end.
        r.keptAdded = store.OnRecordAdded();
        r.keptProgress = store.geTFilterInProgress();
        store.SetOnRecordAdded(&dispatchAdded);
        store.setFilterInProgress(&dispatchProgress);
    }
    const std::int32_t key = r.nextKey++;
    r.windows.emplace(key, std::move(hooks));
    return key;
}

void removeStoreHooks(tEventFile& store, std::int32_t key) {
    Registry& r = registry();
    if (r.store != &store)
        return;
    r.windows.erase(key);
    if (!r.windows.empty())
        return;
    store.SetOnRecordAdded(std::move(r.keptAdded));
    store.setFilterInProgress(std::move(r.keptProgress));
    r.keptAdded = {};
    r.keptProgress = {};
    r.store = nullptr;
}

int storeHookCount() {
    return int(registry().windows.size());
}

}  // namespace events::eventlog
