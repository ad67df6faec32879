/*
 * Keeps an atomic change flag and a mutex-guarded list of keyed callbacks. Registration and
 * removal edit the list under the lock, while firing walks a copy of it with the lock released.
 */
#include "logger/tables/ixon_basis.h"

#include "foundation/services.h"
#include "platform/message_target.h"

namespace logger::tables {

void tIxonBasis::SetNTS(bool changed) {
    changed_ = changed;
    if (!changed || foundation::g_shuttingDown)
        return;
    if (const platform::TargetHandle main = platform::mainMessageTarget())
        platform::postMessage(main, foundation::main_messages::kNeedToSave);
}

std::int32_t tIxonBasis::SetUpdateEvent(std::int32_t key, UpdateCallback callback) {
    std::lock_guard lock(eventsLock_);
    events_.push_back({key, std::move(callback)});
    // The index holds only for now: erasing an earlier event shifts it, so removal goes by key.
    return static_cast<std::int32_t>(events_.size() - 1);
}

void tIxonBasis::DeleteUpdateEvent(std::int32_t key) {
    std::lock_guard lock(eventsLock_);
    for (auto it = events_.begin(); it != events_.end(); ++it) {
        if (it->key == key) {
            events_.erase(it);
            return;
        }
    }
}

void tIxonBasis::FireUpdate() {
    if (!firing_)
        return;
    std::vector<UpdateEvent> events;
    {
        std::lock_guard lock(eventsLock_);
        events = events_;  // a callback may register or remove events
    }
    // An event deleted by an earlier callback in this round is still called, because the copy
    // keeps it.
    for (const UpdateEvent& e : events) {
        if (e.callback)
            e.callback(*this);
    }
}

}  // namespace logger::tables
