#pragma once
// The event file ".EVT" beside a measurement document: a header record whose description field holds
// the banner, then one 893-byte record per event. Files without the banner are the older format of
// 377-byte records without a header; they are converted while they are read.

#include "events/store/event_file_source.h"
#include "events/store/event_record.h"
#include "events/store/store_result.h"
#include "events/store/stored_event.h"
#include "foundation/util/whole_file.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace events {

// The String[50] at offset 40 of the header record: length byte 33, these characters, then zeros.
inline constexpr char kEventFileBanner[] = "Corvada 1.5 Version 1, Release 1\x03";

// The header record that starts every event file.
EventRecord eventFileHeader();

struct EventFileContent {
    std::vector<std::unique_ptr<StoredEvent>> records;
    // The open file that the records read back from; none when every record is held in memory.
    std::shared_ptr<EventFileSource> source;
    bool oldFormat = false;
    // Not ok when the file could not be read to its end, or its end is no whole record; the records
    // read before the problem are in `records`.
    StoreResult result;
};

// Reads an event file, after settling a journal an interrupted save left. A missing or empty file gives
// no records and no problem. Records of the current format stay in the file, which stays open as the
// content's source (its next save is a whole one, so that the open file keeps them); records whose
// validity tag is missing get it, with PreAlarm cleared (the flag is not trustworthy without it), and
// are held in memory, as are converted records of the older format. At most maxRecords records are
// read; more are reported, not read.
EventFileContent readEventFile(const QString& path, std::size_t maxRecords);

// Writes an event file. The file this writer saved last (one file at a time), which nobody changed
// since and which has no second name, is saved again in place: the records that differ from the ones
// it holds (narrowed to the bytes that differ) are written where they are and new ones appended,
// through the journal of an in-place save (foundation/util/file_journal.h). An ongoing alarm so costs
// its changed bytes each cycle, not the day's records; a save that changes many records (records that
// moved) is written whole instead. Any other file is written whole through a temporary file that
// replaces the old one only when everything was written. Either way a failed or interrupted save
// leaves the previous file (after a failed write in place: whole again at the next save or read), and
// the file holds the same bytes.
//
// Main thread.
class EventFileWriter {
public:
    explicit EventFileWriter(const QString& path);
    ~EventFileWriter();
    EventFileWriter(const EventFileWriter&) = delete;
    EventFileWriter& operator=(const EventFileWriter&) = delete;

    void write(const EventRecord& record);
    StoreResult commit();

private:
    struct ChangedRecord {
        std::size_t index = 0;  // the header is 0
        EventRecord record;
    };
    void writeWhole(const char* record);
    void flush();
    // Too many records changed for a save in place: the file is written whole from here on.
    void switchToWholeRewrite();
    StoreResult commitChanges();
    StoreResult failure(const QString& why) const;

    QString path_;
    // A whole rewrite; none while only the changes are written.
    std::unique_ptr<foundation::util::WholeFile> file_;
    QByteArray buffer_;
    bool failed_ = false;
    // A check of each record of the file as the last save left it, and of each record written now.
    std::vector<std::uint64_t> previous_;
    std::vector<std::uint64_t> checks_;
    std::vector<ChangedRecord> changed_;
};

}  // namespace events
