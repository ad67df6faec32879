#pragma once
// The event record: one fixed block of 893 little-endian bytes for everything the system logs (alarms,
// acknowledgments, user actions, system failures, plug-in runs, logons, configuration changes).
// The record keeps its bytes as they are stored, so bytes that no field interprets travel unchanged;
// the fields below read and write them at their fixed offsets. The fields that the foundation and
// logger code fill come from foundation/services.h, which writes records for this store.

#include "foundation/services.h"
#include "foundation/time/markers.h"
#include "foundation/time/time_scale.h"
#include "foundation/util/le_bytes.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace events {

inline constexpr std::size_t kEventRecordSize = foundation::event_record::kSize;
// The older event file format (no header, smaller records).
inline constexpr std::size_t kOldEventRecordSize = 377;

// The system time that marks an absent time (2 January 1992 00:00:00).
inline constexpr std::int32_t kNoTime = foundation::time::kInvalidTime;
// Every writer sets this tag; PreAlarm is only believed when it is there.
inline constexpr std::int32_t kValidityTag =
    static_cast<std::int32_t>(foundation::event_record::kValidityTag);
// Marks alarms raised by the evaluation of a logger memory read-out.
inline constexpr std::int32_t kReadoutMarkTag = static_cast<std::int32_t>(0x81882139u);
// A limit that is not set.
inline constexpr double kNoLimit = foundation::time::kNoValue;

// Kind byte at offset 607.
enum EventKind : std::uint8_t {
    kSensorBreak = 1,
    kLimitViolation = 2,
    kUserAction = 3,
    kSystemFailure = 4,
    kPlugInNotification = 5,
    kUserEvent = 6,
    kConfigChange = 7,
};
inline constexpr int kEventKindCount = 7;

// Status of a plug-in run (kind 5).
enum PlugInStatus : std::uint8_t { kPlugInFailed = 0, kPlugInSucceeded = 1, kPlugInRunning = 2 };

// A numeric field at a fixed offset.
template <typename T>
struct Field {
    std::size_t offset;
};
// A String[N]: one length byte, then room for N Windows-1252 characters.
struct TextField {
    std::size_t offset;
    std::size_t capacity;
};

namespace field {
namespace shared = foundation::event_record;
// Common part (every kind).
inline constexpr Field<std::int32_t> Handle{shared::kHandle};
inline constexpr Field<std::int32_t> Time{shared::kTime};
inline constexpr TextField Channel{shared::kChannel, 20};
inline constexpr TextField ShortText{29, 10};
inline constexpr TextField Description{40, 50};
inline constexpr TextField UserText{shared::kUserDescription, 255};
inline constexpr Field<std::int32_t> EndTime{347};
inline constexpr Field<std::uint8_t> CarriedOver{351};
inline constexpr Field<std::int32_t> ReadoutMark{352};
inline constexpr Field<std::uint8_t> SampleKind{356};
inline constexpr Field<std::int32_t> Validity{shared::kValidity};
inline constexpr Field<std::uint8_t> PreAlarm{361};
inline constexpr Field<std::uint8_t> Kind{shared::kKind};
// Kinds 1 and 2: sensor break and limit violation.
inline constexpr Field<double> Value{608};
inline constexpr Field<double> LowerLimit{616};
inline constexpr Field<double> UpperLimit{624};
inline constexpr Field<std::uint8_t> Decimals{632};
inline constexpr Field<std::int32_t> AlarmAckTime{633};
inline constexpr TextField AlarmAckUser{637, 255};
// Kind 3: user action.
inline constexpr Field<std::uint8_t> Action{shared::kAction};
inline constexpr TextField ActionUser{shared::kActionUser, 255};
// Kind 4: system failure.
inline constexpr Field<std::int32_t> FailureTime{608};
inline constexpr Field<std::int32_t> RestartTime{612};
inline constexpr Field<std::int32_t> FailureAckTime{616};
inline constexpr TextField FailureAckUser{620, 255};
// Kind 5: plug-in notification.
inline constexpr Field<double> PlugInStart{608};
inline constexpr TextField PlugInText{616, 255};
inline constexpr Field<std::uint8_t> PlugInStatus{872};
// Kind 6: user event.
inline constexpr TextField UserName{608, 255};
inline constexpr Field<std::int32_t> UserTime{864};
inline constexpr Field<std::uint8_t> UserLevel{868};
inline constexpr Field<std::uint8_t> UserAction{869};
// Kind 7: configuration change.
inline constexpr TextField ChangeUser{shared::kChangeUser, 30};
inline constexpr TextField ChangeText{shared::kChangeText, 252};
}  // namespace field

class EventRecord {
public:
    using Bytes = foundation::EventRecordBytes;

    // A writer starts from a zero-filled record.
    EventRecord() : bytes_{} {}
    explicit EventRecord(std::span<const std::uint8_t, kEventRecordSize> bytes);

    const Bytes& bytes() const { return bytes_; }
    Bytes& bytes() { return bytes_; }

    template <typename T>
    T get(Field<T> f) const;
    template <typename T>
    void set(Field<T> f, T value);
    // Reading clamps a length byte above the capacity; the stored bytes are left as they are.
    QString text(TextField f) const;
    // Cut to the capacity, Windows-1252.
    void setText(TextField f, const QString& value);

    std::int32_t handle() const { return get(field::Handle); }
    std::int32_t time() const { return get(field::Time); }
    std::uint8_t kind() const { return get(field::Kind); }
    QString channel() const { return text(field::Channel); }

    // Whether the kind carries an acknowledgment (1, 2 and 4), and where.
    bool hasAcknowledgment() const;
    // The acknowledgment time of kinds 1, 2 (offset 633) and 4 (offset 616); no time for other kinds.
    std::int32_t ackTime() const;
    // Sets acknowledgment time and user at the kind's offsets; other kinds have none and are left alone.
    void setAcknowledgment(std::int32_t time, const QString& user);
    // An alarm (kind 1, 2 or 4) whose acknowledgment time is no time.
    bool isUnacknowledged() const;
    // A limit violation of the pre-limits; believed only when the validity tag is set.
    bool isPreAlarm() const;

private:
    Bytes bytes_;
};

// An alarm (kind 1, 2 or 4) whose acknowledgment time is no time, read from a stored record's bytes.
bool isUnacknowledgedRecord(std::span<const std::uint8_t, kEventRecordSize> bytes);

// Converts a record of the older 377-byte format: strings are copied with their lengths cut to the
// new capacities, the kind parts of kinds 1, 2 and 3 are taken over, everything else stays zero except
// the validity tag.
EventRecord convertOldEventRecord(std::span<const std::uint8_t, kOldEventRecordSize> old);

template <typename T>
T EventRecord::get(Field<T> f) const {
    return foundation::util::getLE<T>(bytes_, f.offset);
}

template <typename T>
void EventRecord::set(Field<T> f, T value) {
    foundation::util::putLE<T>(bytes_, f.offset, value);
}

}  // namespace events
