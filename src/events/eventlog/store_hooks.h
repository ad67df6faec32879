#pragma once
// The event log windows listen to the store's record-added and filter-progress hooks. Each window
// registers under a key of its own; the first registration installs one dispatcher per hook, which
// calls the handler it found installed and then every registered window; the last removal puts the
// found handlers back. So windows may close in any order without leaving a freed window's handler
// in the store. Main thread only.

#include "events/store/event_file_facade.h"

#include <cstdint>
#include <functional>

namespace events::eventlog {

struct WindowHooks {
    std::function<void(std::int32_t handle, std::uint8_t kind)> recordAdded;
    std::function<void(bool running)> filterInProgress;
};

// Registers the hooks with the store; answers the key (never reused).
std::int32_t addStoreHooks(tEventFile& store, WindowHooks hooks);
// Removes the key's hooks; after the last one the store's own handlers are back.
void removeStoreHooks(tEventFile& store, std::int32_t key);
// Number of windows registered (tests).
int storeHookCount();

}  // namespace events::eventlog
