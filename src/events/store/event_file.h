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

// Reads an event file. A missing or empty file gives no records and no problem. Records of the current
// format stay in the file, which stays open as the content's source; records whose validity tag is
// missing get it, with PreAlarm cleared (the flag is not trustworthy without it), and are held in
// memory, as are converted records of the older format. At most maxRecords records are read; more are
// reported, not read.
EventFileContent readEventFile(const QString& path, std::size_t maxRecords);

// Writes an event file through a temporary file that replaces the old one only when everything was
// written, so a failed or interrupted save leaves the previous file as it was.
class EventFileWriter {
public:
    explicit EventFileWriter(const QString& path);
    void write(const EventRecord& record);
    StoreResult commit();

private:
    void flush();

    QString path_;
    foundation::util::WholeFile file_;
    QByteArray buffer_;
    bool failed_ = false;
};

}  // namespace events
