/*
 * Builds records in memory and moves raw bytes to and from files, so that tests can compare what a
 * store holds, reports and writes. The kind passed to alarm() decides which fields get a value,
 * since the kinds use the same bytes differently. The builders set no handle; withHandle() stamps
 * one on a copy for tests that add records with fixed numbers.
 */
#pragma once
// Small builders of event records for the store tests, filled the way the writers fill them.

#include "events/store/event_record.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace events::test {

// One notification of the store: the handle and kind it named.
struct Told {
    std::int32_t handle;
    std::uint8_t kind;
    bool operator==(const Told&) const = default;
};

inline EventRecord alarm(std::uint8_t kind, std::int32_t time, const QString& channel) {
    EventRecord r;
    r.set(field::Kind, kind);
    r.set(field::Time, time);
    r.set(field::Validity, kValidityTag);
    r.setText(field::Channel, channel);
    r.set(field::EndTime, kNoTime);
    // System failures keep their acknowledgment time at another offset. With kNoTime there, the
    // alarm counts as unacknowledged.
    if (kind == kSystemFailure) {
        r.set(field::FailureAckTime, kNoTime);
    } else {
        r.set(field::AlarmAckTime, kNoTime);
    }
    if (kind == kLimitViolation) {
        r.set(field::Value, 21.5);
        r.set(field::LowerLimit, 18.0);
        r.set(field::UpperLimit, kNoLimit);
        r.set(field::Decimals, std::uint8_t{2});
    }
    return r;
}

inline EventRecord action(std::int32_t time, std::uint8_t code = 7) {
    EventRecord r;
    r.set(field::Kind, std::uint8_t{kUserAction});
    r.set(field::Time, time);
    r.set(field::Validity, kValidityTag);
    r.setText(field::Channel, QStringLiteral("n.A."));
    r.set(field::Action, code);
    return r;
}

inline EventRecord withHandle(EventRecord r, std::int32_t handle) {
    r.set(field::Handle, handle);
    return r;
}

inline QByteArray fileBytes(const QString& path) {
    QFile f(path);
    // A file that can't be opened gives the same result as an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

inline QByteArray recordBytes(const EventRecord& r) {
    return QByteArray(reinterpret_cast<const char*>(r.bytes().data()), qsizetype(kEventRecordSize));
}

}  // namespace events::test
