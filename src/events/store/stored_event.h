#pragma once
// One event of the held list. An event added while the program runs keeps its whole record in memory.
// An event loaded from an event file keeps only what the list, its indexes and the counts read (handle,
// time, kind, channel, the alarm state) and the place of its record in the file, which stays open
// beside the list (EventFileSource); the record is read back from there when somebody asks for it.
// A million loaded events so take some tens of megabytes instead of the file's size, and a load costs
// little more than reading the file once.
//
// Asking for the record (record()) brings it into memory for good: the pointer lives as long as the
// event, and whoever changes the record in place changes what the list holds, as before.

#include "events/store/event_record.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <span>

namespace events {

class EventFileSource;

class StoredEvent {
public:
    // Holds a copy of the whole record.
    explicit StoredEvent(const EventRecord& record);
    // Keeps what the list reads from bytes, the record numbered `number` in source.
    StoredEvent(std::span<const std::uint8_t, kEventRecordSize> bytes, EventFileSource* source,
                std::uint32_t number);
    // A search key: only handle and time.
    StoredEvent(std::int32_t handle, std::int32_t time);

    std::int32_t handle() const { return full_ ? full_->handle() : handle_; }
    std::int32_t time() const { return full_ ? full_->time() : time_; }
    std::uint8_t kind() const { return full_ ? full_->kind() : kind_; }
    QString channel() const;
    bool carriedOver() const;
    bool isUnacknowledged() const { return full_ ? full_->isUnacknowledged() : unacknowledged_; }

    // A loaded event takes a new handle without being read back.
    void setHandle(std::int32_t handle);
    // The whole record, read back into memory on the first call.
    EventRecord* record();
    // The whole record as a copy, read back without keeping it.
    void copyTo(EventRecord& out) const;

private:
    std::unique_ptr<EventRecord> full_;
    EventFileSource* source_ = nullptr;
    std::uint32_t number_ = 0;
    std::int32_t handle_ = 0;
    std::int32_t time_ = 0;
    std::uint8_t kind_ = 0;
    bool carriedOver_ = false;
    bool unacknowledged_ = false;
    // The channel String[20] as stored: length byte, then the characters (the rest left out).
    std::array<std::uint8_t, 21> channel_{};
};

}  // namespace events
