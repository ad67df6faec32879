#pragma once
// The event file a load came from, kept open while its events are held, so that an event's record is
// read back from the file when somebody asks for it instead of being held in memory (StoredEvent).
// Records are read through one block buffer: reading the events in file order, as a save does, reads
// the file in large blocks. The open file stays the loaded one even when a save replaces the file
// under its name (a save writes a new file and renames it into place).
//
// Used under the event list's lock only; it has no lock of its own.

#include "events/store/event_record.h"

#include <QFile>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace events {

class EventFileSource {
public:
    // file is open for reading; record number n starts at firstRecord + n * kEventRecordSize.
    EventFileSource(std::unique_ptr<QFile> file, qint64 firstRecord);

    // Copies record number into out; false when the file no longer holds it.
    bool read(std::uint32_t number, EventRecord& out);
    // Records that were asked for and found changed or missing since the load.
    std::size_t unreadable() const { return unreadable_; }
    void countUnreadable() { ++unreadable_; }
    QString fileName() const { return file_->fileName(); }

private:
    std::unique_ptr<QFile> file_;
    qint64 firstRecord_;
    std::vector<std::uint8_t> block_;
    std::uint32_t blockFirst_ = 0;
    std::uint32_t blockCount_ = 0;
    std::size_t unreadable_ = 0;
};

}  // namespace events
