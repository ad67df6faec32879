#include "events/store/event_file.h"

#include "foundation/text/lang.h"
#include "foundation/text/write_failure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace events {
namespace {

constexpr std::size_t kBannerLength = sizeof(kEventFileBanner) - 1;
constexpr std::size_t kRecordsPerRead = 512;
constexpr qsizetype kWriteBufferSize = static_cast<qsizetype>(kEventRecordSize) * 256;

bool hasBanner(const std::uint8_t* first) {
    const std::uint8_t* field = first + field::Description.offset;
    return field[0] == kBannerLength && std::memcmp(field + 1, kEventFileBanner, kBannerLength) == 0;
}

QString fileText(const QString& path) {
    return QFileInfo(path).fileName();
}

// One record as read: a record of the current format with its validity tag stays in the file.
std::unique_ptr<StoredEvent> loadedEvent(const std::uint8_t* at, bool oldFormat, EventFileSource* source,
                                         std::uint32_t number) {
    if (oldFormat) {
        return std::make_unique<StoredEvent>(
            convertOldEventRecord(std::span<const std::uint8_t, kOldEventRecordSize>(at, kOldEventRecordSize)));
    }
    const std::span<const std::uint8_t, kEventRecordSize> bytes(at, kEventRecordSize);
    if (foundation::util::getLE<std::int32_t>(bytes, field::Validity.offset) == kValidityTag)
        return std::make_unique<StoredEvent>(bytes, source, number);
    EventRecord record(bytes);
    record.set(field::Validity, kValidityTag);
    record.set(field::PreAlarm, std::uint8_t{0});
    return std::make_unique<StoredEvent>(record);
}

}  // namespace

EventRecord eventFileHeader() {
    EventRecord header;
    auto& b = header.bytes();
    b[field::Description.offset] = static_cast<std::uint8_t>(kBannerLength);
    std::memcpy(b.data() + field::Description.offset + 1, kEventFileBanner, kBannerLength);
    return header;
}

EventFileContent readEventFile(const QString& path, std::size_t maxRecords) {
    EventFileContent content;
    auto opened = std::make_unique<QFile>(path);
    QFile& file = *opened;
    if (!file.exists())
        return content;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        content.result = StoreResult::failure(
            QStringLiteral("The event file %1 cannot be opened: %2").arg(path, file.errorString()));
        return content;
    }

    // The first bytes decide the format: the banner sits where the older format keeps its description.
    std::vector<std::uint8_t> first(kOldEventRecordSize);
    const qint64 firstRead = file.read(reinterpret_cast<char*>(first.data()), qint64(kOldEventRecordSize));
    if (firstRead < 0) {
        content.result = StoreResult::failure(
            QStringLiteral("The event file %1 cannot be read: %2").arg(path, file.errorString()));
        return content;
    }
    if (firstRead == 0)
        return content;
    if (firstRead < qint64(kOldEventRecordSize)) {
        content.result = StoreResult::failure(
            QStringLiteral("The event file %1 holds no whole event record (%2 bytes); nothing was loaded.")
                .arg(fileText(path))
                .arg(firstRead));
        return content;
    }
    content.oldFormat = !hasBanner(first.data());
    const std::size_t recordSize = content.oldFormat ? kOldEventRecordSize : kEventRecordSize;
    if (!file.seek(0)) {
        content.result = StoreResult::failure(
            QStringLiteral("The event file %1 cannot be read: %2").arg(path, file.errorString()));
        return content;
    }

    if (!content.oldFormat) {
        content.source = std::make_shared<EventFileSource>(std::move(opened), qint64(kEventRecordSize));
        content.records.reserve(std::min<std::size_t>(maxRecords, std::size_t(file.size()) / recordSize));
    }
    bool sourceUsed = false;
    std::uint32_t number = 0;  // of the record behind the header

    std::vector<std::uint8_t> buffer(recordSize * kRecordsPerRead);
    bool headerSkipped = content.oldFormat;  // only the current format has a header record
    qint64 partial = 0;
    bool truncatedByLimit = false;
    while (true) {
        const qint64 got = file.read(reinterpret_cast<char*>(buffer.data()), qint64(buffer.size()));
        if (got < 0) {
            content.result = StoreResult::failure(
                QStringLiteral("The event file %1 could not be read to its end (%2); %3 events were loaded.")
                    .arg(path, file.errorString())
                    .arg(content.records.size()));
            return content;
        }
        const std::size_t whole = static_cast<std::size_t>(got) / recordSize;
        for (std::size_t i = 0; i < whole; ++i) {
            const std::uint8_t* at = buffer.data() + i * recordSize;
            if (!headerSkipped) {
                headerSkipped = true;
                continue;
            }
            if (content.records.size() >= maxRecords) {
                truncatedByLimit = true;
                break;
            }
            content.records.push_back(loadedEvent(at, content.oldFormat, content.source.get(), number++));
            sourceUsed = sourceUsed || !content.oldFormat;
        }
        if (truncatedByLimit)
            break;
        if (got < qint64(buffer.size())) {
            partial = got - qint64(whole * recordSize);
            break;
        }
    }
    if (!sourceUsed)
        content.source.reset();  // nothing reads back from the file: it is closed
    if (truncatedByLimit) {
        content.result = StoreResult::failure(
            QStringLiteral("The event file %1 holds more events than can be held; the first %2 were loaded.")
                .arg(fileText(path))
                .arg(content.records.size()));
    } else if (!headerSkipped) {
        content.result = StoreResult::failure(
            QStringLiteral("The event file %1 ends inside its header record; nothing was loaded.")
                .arg(fileText(path)));
    } else if (partial > 0) {
        content.result = StoreResult::failure(
            QStringLiteral(
                "The last %1 bytes of the event file %2 are no whole event record and were ignored.")
                .arg(partial)
                .arg(fileText(path)));
    }
    return content;
}

EventFileWriter::EventFileWriter(const QString& path) : path_(path), file_(path) {
    if (path.isEmpty() || !file_.open(QIODevice::WriteOnly)) {
        failed_ = true;
        return;
    }
    buffer_.reserve(kWriteBufferSize + qsizetype(kEventRecordSize));
    write(eventFileHeader());
}

void EventFileWriter::write(const EventRecord& record) {
    if (failed_)
        return;
    buffer_.append(reinterpret_cast<const char*>(record.bytes().data()), qsizetype(kEventRecordSize));
    if (buffer_.size() >= kWriteBufferSize)
        flush();
}

void EventFileWriter::flush() {
    if (failed_ || buffer_.isEmpty())
        return;
    if (file_.write(buffer_) != buffer_.size())
        failed_ = true;
    buffer_.clear();
}

StoreResult EventFileWriter::commit() {
    flush();
    if (path_.isEmpty())
        return StoreResult::failure(QStringLiteral("The event file has no name; nothing was saved."));
    if (failed_ || !file_.commit()) {
        const QString why = failed_ ? file_.errorString() : file_.failure();
        file_.cancelWriting();
        return StoreResult::failure(foundation::text::GetText(0, QStringLiteral("StResEventFileNotWritten"))
                                        .arg(QDir::toNativeSeparators(path_),
                                             foundation::text::writeFailureReason(why)));
    }
    return StoreResult::success();
}

}  // namespace events
