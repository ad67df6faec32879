/*
 * Answers for one event from one of two states: from the whole record once full_ is set, before
 * that from the few fields copied at load. record() moves an event into the first state, and
 * nothing here moves it back. From then on the copied fields may be out of date, so accessors must
 * test full_ first. The source is not owned and must outlive the events that still read from it.
 */
#include "events/store/stored_event.h"

#include "events/store/event_file_source.h"
#include "foundation/util/ansi.h"

#include <algorithm>
#include <cstring>

namespace events {

StoredEvent::StoredEvent(const EventRecord& record) : full_(std::make_unique<EventRecord>(record)) {}

StoredEvent::StoredEvent(std::span<const std::uint8_t, kEventRecordSize> bytes, EventFileSource* source,
                         std::uint32_t number)
    : source_(source),
      number_(number),
      handle_(foundation::util::getLE<std::int32_t>(bytes, field::Handle.offset)),
      time_(foundation::util::getLE<std::int32_t>(bytes, field::Time.offset)),
      kind_(bytes[field::Kind.offset]),
      carriedOver_(bytes[field::CarriedOver.offset] != 0),
      unacknowledged_(isUnacknowledgedRecord(bytes)) {
    std::memcpy(channel_.data(), bytes.data() + field::Channel.offset, channel_.size());
}

StoredEvent::StoredEvent(std::int32_t handle, std::int32_t time) : handle_(handle), time_(time) {}

QString StoredEvent::channel() const {
    if (full_)
        return full_->channel();
    return foundation::util::readShortString(std::span<const std::uint8_t>(channel_));
}

bool StoredEvent::carriedOver() const {
    return full_ ? full_->get(field::CarriedOver) != 0 : carriedOver_;
}

void StoredEvent::setHandle(std::int32_t handle) {
    if (full_)
        full_->set(field::Handle, handle);
    handle_ = handle;
}

EventRecord* StoredEvent::record() {
    if (!full_) {
        // Even when the file cannot deliver the record, copyTo fills in a reduced one; that one is
        // then kept, and later calls do not try the file again.
        auto read = std::make_unique<EventRecord>();
        copyTo(*read);
        full_ = std::move(read);
    }
    return full_.get();
}

void StoredEvent::copyTo(EventRecord& out) const {
    if (full_) {
        out = *full_;
        return;
    }
    // Time and kind serve as the check that the place in the file still holds this event.
    if (source_ != nullptr && source_->read(number_, out) && out.time() == time_ && out.kind() == kind_) {
        out.set(field::Handle, handle_);  // a load may have given the event a new handle
        return;
    }
    // The file was changed or cut since the load: what the list knows is all that is left.
    if (source_ != nullptr)
        source_->countUnreadable();
    // A read that failed the check has already filled out with another record's bytes, so it is
    // cleared before the known fields go in.
    out = EventRecord();
    out.set(field::Handle, handle_);
    out.set(field::Time, time_);
    out.set(field::Kind, kind_);
    out.set(field::CarriedOver, static_cast<std::uint8_t>(carriedOver_ ? 1 : 0));
    out.set(field::Validity, kValidityTag);
    std::memcpy(out.bytes().data() + field::Channel.offset, channel_.data(), channel_.size());
}

}  // namespace events
