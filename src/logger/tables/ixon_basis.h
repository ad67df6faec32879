#pragma once
// `tIxonBasis`: what the logger networks and the system tables share: the change flag that tells the
// main window that the document needs saving, and the keyed update events that announce changes.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace logger::tables {

class tIxonBasis {
public:
    // Called with the object that changed.
    using UpdateCallback = std::function<void(tIxonBasis& sender)>;

    tIxonBasis() = default;
    virtual ~tIxonBasis() = default;
    tIxonBasis(const tIxonBasis&) = delete;
    tIxonBasis& operator=(const tIxonBasis&) = delete;

    virtual bool GetNTS() const { return changed_; }
    // Storing true posts the main window's need-to-save message, unless there is no main window or
    // the program is shutting down.
    void SetNTS(bool changed);

    // Appends an update event (keys may repeat) and returns its index; DeleteUpdateEvent removes the
    // first one with the key.
    std::int32_t SetUpdateEvent(std::int32_t key, UpdateCallback callback);
    void DeleteUpdateEvent(std::int32_t key);
    // Calls every update event in list order, when firing is enabled.
    virtual void FireUpdate();
    void setFiringEnabled(bool enabled) { firing_ = enabled; }

private:
    struct UpdateEvent {
        std::int32_t key;
        UpdateCallback callback;
    };
    std::atomic<bool> changed_{false};
    std::atomic<bool> firing_{true};
    std::mutex eventsLock_;
    std::vector<UpdateEvent> events_;
};

}  // namespace logger::tables
