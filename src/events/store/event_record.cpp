/*
 * Finds and changes the parts of a record whose place depends on its kind, and builds 893-byte
 * records from 377-byte ones. The kind byte is looked at before an acknowledgment is read or
 * written, because the bytes after it mean something different for each kind. The same helpers
 * work on a record object and on the raw bytes of a stored record, so both give the same answer
 * about an open alarm. Conversion starts from a zeroed record and fills in fields one by one.
 */
#include "events/store/event_record.h"

#include "foundation/util/ansi.h"

#include <algorithm>
#include <cstring>

namespace events {
namespace {

std::span<const std::uint8_t> textSpan(const EventRecord::Bytes& bytes, TextField f) {
    // The extra byte is the length byte: Channel with capacity 20 covers 21 bytes.
    return std::span<const std::uint8_t>(bytes).subspan(f.offset, f.capacity + 1);
}

// Copies a String[N] byte for byte into a field of another capacity; the length is cut to the
// smaller of the two capacities, so a damaged length byte never reaches beyond either field.
void copyShortString(std::span<const std::uint8_t> from, std::span<std::uint8_t> to) {
    // Both spans include their length byte, hence the 1 taken off; an empty span would wrap around
    // here. With an 11-byte target and a stored length of 200, capacity is 10 and 10 characters
    // are copied.
    const std::size_t capacity = std::min(from.size(), to.size()) - 1;
    const std::size_t length = std::min<std::size_t>(from[0], capacity);
    to[0] = static_cast<std::uint8_t>(length);
    std::memcpy(to.data() + 1, from.data() + 1, length);
}

bool kindHasAcknowledgment(std::uint8_t k) {
    return k == kSensorBreak || k == kLimitViolation || k == kSystemFailure;
}

std::int32_t ackTimeIn(std::span<const std::uint8_t> bytes) {
    using foundation::util::getLE;
    switch (bytes[field::Kind.offset]) {
        case kSensorBreak:
        case kLimitViolation:
            return getLE<std::int32_t>(bytes, field::AlarmAckTime.offset);
        case kSystemFailure:
            return getLE<std::int32_t>(bytes, field::FailureAckTime.offset);
        default:
            return kNoTime;
    }
}

}  // namespace

bool isUnacknowledgedRecord(std::span<const std::uint8_t, kEventRecordSize> bytes) {
    // The kind has to be tested first: ackTimeIn also answers kNoTime for kinds without an
    // acknowledgment, so a user action would otherwise count as an open alarm.
    return kindHasAcknowledgment(bytes[field::Kind.offset]) && ackTimeIn(bytes) == kNoTime;
}

EventRecord::EventRecord(std::span<const std::uint8_t, kEventRecordSize> bytes) {
    std::copy(bytes.begin(), bytes.end(), bytes_.begin());
}

QString EventRecord::text(TextField f) const {
    return foundation::util::readShortString(textSpan(bytes_, f));
}

void EventRecord::setText(TextField f, const QString& value) {
    foundation::util::writeShortString(std::span<std::uint8_t>(bytes_).subspan(f.offset, f.capacity + 1),
                                       value);
}

bool EventRecord::hasAcknowledgment() const {
    return kindHasAcknowledgment(kind());
}

std::int32_t EventRecord::ackTime() const {
    return ackTimeIn(bytes_);
}

void EventRecord::setAcknowledgment(std::int32_t time, const QString& user) {
    // The kind must be set before this call. Offset 616 is the acknowledgment time of a system
    // failure but the lower limit of a limit violation, so a wrong kind would overwrite other
    // data.
    switch (kind()) {
        case kSensorBreak:
        case kLimitViolation:
            set(field::AlarmAckTime, time);
            setText(field::AlarmAckUser, user);
            break;
        case kSystemFailure:
            set(field::FailureAckTime, time);
            setText(field::FailureAckUser, user);
            break;
        default:
            break;
    }
}

bool EventRecord::isUnacknowledged() const {
    return isUnacknowledgedRecord(bytes_);
}

bool EventRecord::isPreAlarm() const {
    return get(field::Validity) == kValidityTag && get(field::PreAlarm) != 0;
}

EventRecord convertOldEventRecord(std::span<const std::uint8_t, kOldEventRecordSize> old) {
    using foundation::util::getLE;
    EventRecord r;
    auto to = [&r](TextField f) {
        return std::span<std::uint8_t>(r.bytes()).subspan(f.offset, f.capacity + 1);
    };
    // Offsets here count in the old layout, where each string also takes its capacity plus a
    // length byte: the description starts at 40 and takes 51 bytes, which puts the kind at 91.
    auto from = [&old](std::size_t offset, std::size_t capacity) {
        return std::span<const std::uint8_t>(old).subspan(offset, capacity + 1);
    };
    r.set(field::Handle, getLE<std::int32_t>(old, 0));
    r.set(field::Time, getLE<std::int32_t>(old, 4));
    copyShortString(from(8, 20), to(field::Channel));
    copyShortString(from(29, 10), to(field::ShortText));
    copyShortString(from(40, 50), to(field::Description));
    const std::uint8_t kind = old[91];
    r.set(field::Kind, kind);
    if (kind == kSensorBreak || kind == kLimitViolation) {
        r.set(field::Value, getLE<double>(old, 92));
        r.set(field::LowerLimit, getLE<double>(old, 100));
        r.set(field::UpperLimit, getLE<double>(old, 108));
        r.set(field::Decimals, old[116]);
        r.set(field::AlarmAckTime, getLE<std::int32_t>(old, 117));
        // The longest old kind part: 121 plus 256 bytes ends exactly at the record size of 377.
        copyShortString(from(121, 255), to(field::AlarmAckUser));
    } else if (kind == kUserAction) {
        r.set(field::Action, old[92]);
        copyShortString(from(93, 255), to(field::ActionUser));
    }
    r.set(field::Validity, kValidityTag);
    r.set(field::PreAlarm, std::uint8_t{0});
    return r;
}

}  // namespace events
