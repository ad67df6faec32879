#include "events/store/event_file.h"

#include "foundation/text/lang.h"
#include "foundation/text/write_failure.h"
#include "foundation/util/file_identity.h"
#include "foundation/util/file_journal.h"
#include "foundation/util/saved_image.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHashFunctions>

#include <algorithm>
#include <cstring>
#include <optional>

namespace events {
namespace {

constexpr std::size_t kBannerLength = sizeof(kEventFileBanner) - 1;
constexpr std::size_t kRecordsPerRead = 512;
constexpr qsizetype kWriteBufferSize = static_cast<qsizetype>(kEventRecordSize) * 256;
// A save in place takes at most this many changed records; one with more is written whole.
constexpr std::size_t kMostChangedRecords = 256;

namespace fu = foundation::util;

// Changed records are narrowed to runs of this many bytes that differ: a run costs a journal entry.
constexpr qsizetype kCompareRun = 64;

// The event file the writer saved last, and a check of each of its records (the header first).
struct SavedEventFile {
    QString path;
    fu::FileIdentity identity;
    std::vector<std::uint64_t> checks;
};

SavedEventFile& lastSaved() {
    static SavedEventFile saved;
    return saved;
}

void forgetSavedEventFile(const QString& path) {
    if (lastSaved().path == path)
        lastSaved() = SavedEventFile{};
}

// The file on the disk is the one the last save left, with no second name that a write in place
// would change too.
bool fileIsLastSaved(const QString& path) {
    const SavedEventFile& last = lastSaved();
    if (last.path.isEmpty() || last.path != path)
        return false;
    const std::optional<fu::FileIdentity> now = fu::fileIdentity(path);
    return now && *now == last.identity && now->links == 1;
}

// Noted once the file reached its new state; a file that cannot be looked at is written whole next time.
void noteSaved(const QString& path, std::vector<std::uint64_t> checks) {
    const std::optional<fu::FileIdentity> identity = fu::fileIdentity(path);
    lastSaved() = identity ? SavedEventFile{path, *identity, std::move(checks)} : SavedEventFile{};
}

std::uint64_t recordCheck(const EventRecord& record) {
    return std::uint64_t(qHashBits(record.bytes().data(), kEventRecordSize, 0x5EC0'4D5A'11CEULL));
}

// The runs of now (at offset in the file) that differ from before; bytes past before's end all differ.
void appendDifferingRuns(qint64 offset, const QByteArray& now, const QByteArray& before,
                         std::vector<fu::ChangedPiece>& pieces) {
    for (qsizetype at = 0; at < now.size(); at += kCompareRun) {
        const qsizetype n = std::min(kCompareRun, now.size() - at);
        if (before.size() >= at + n && std::memcmp(now.constData() + at, before.constData() + at, size_t(n)) == 0)
            continue;
        if (!pieces.empty() && pieces.back().offset + pieces.back().bytes.size() == offset + at)
            pieces.back().bytes.append(now.constData() + at, n);
        else
            pieces.push_back({offset + at, now.mid(at, n)});
    }
}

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
    // A save cut off while it wrote in place is finished first; the file's records are read back from
    // the open file, which a save in place would change under them.
    fu::settleJournal(path);
    forgetSavedEventFile(path);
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

EventFileWriter::EventFileWriter(const QString& path) : path_(path) {
    if (path.isEmpty()) {
        failed_ = true;
        return;
    }
    // A save cut off while it wrote in place is finished before the file is written again.
    fu::settleJournal(path);
    if (fileIsLastSaved(path)) {
        previous_ = std::move(lastSaved().checks);
    } else {
        file_ = std::make_unique<fu::WholeFile>(path);
        if (!file_->open(QIODevice::WriteOnly)) {
            failed_ = true;
            return;
        }
        buffer_.reserve(kWriteBufferSize + qsizetype(kEventRecordSize));
    }
    // Until this save is done, no image: a save that fails or is left rewrites the file whole.
    lastSaved() = SavedEventFile{};
    write(eventFileHeader());
}

EventFileWriter::~EventFileWriter() = default;

void EventFileWriter::write(const EventRecord& record) {
    if (failed_)
        return;
    const std::uint64_t check = recordCheck(record);
    const std::size_t index = checks_.size();
    checks_.push_back(check);
    if (!file_) {
        if (index >= previous_.size() || previous_[index] != check)
            changed_.push_back({index, record});
        // Records that moved (an event of an earlier time, events joined) can change most of the file:
        // such a save is a whole one, so that neither memory nor the journal grows with the file.
        if (changed_.size() > kMostChangedRecords)
            switchToWholeRewrite();
        return;
    }
    writeWhole(reinterpret_cast<const char*>(record.bytes().data()));
}

void EventFileWriter::writeWhole(const char* record) {
    buffer_.append(record, qsizetype(kEventRecordSize));
    if (buffer_.size() >= kWriteBufferSize)
        flush();
}

void EventFileWriter::switchToWholeRewrite() {
    file_ = std::make_unique<fu::WholeFile>(path_);
    QFile held(path_);
    if (!file_->open(QIODevice::WriteOnly) || !held.open(QIODevice::ReadOnly)) {
        failed_ = true;
        return;
    }
    buffer_.reserve(kWriteBufferSize + qsizetype(kEventRecordSize));
    // The records written so far: the changed ones from memory, the others from the file, which holds
    // them unchanged where the last save left them.
    auto changed = changed_.cbegin();
    QByteArray unchanged(qsizetype(kEventRecordSize), Qt::Uninitialized);
    for (std::size_t index = 0; index < checks_.size() && !failed_; ++index) {
        if (changed != changed_.cend() && changed->index == index) {
            writeWhole(reinterpret_cast<const char*>(changed->record.bytes().data()));
            ++changed;
        } else if (const qint64 at = qint64(index) * qint64(kEventRecordSize); (held.pos() == at || held.seek(at)) &&
                   held.read(unchanged.data(), unchanged.size()) == unchanged.size()) {
            writeWhole(unchanged.constData());
        } else {
            failed_ = true;
        }
    }
    changed_ = {};
    previous_ = {};
}

void EventFileWriter::flush() {
    if (failed_ || buffer_.isEmpty())
        return;
    if (file_->write(buffer_) != buffer_.size())
        failed_ = true;
    buffer_.clear();
}

StoreResult EventFileWriter::failure(const QString& why) const {
    return StoreResult::failure(foundation::text::GetText(0, QStringLiteral("StResEventFileNotWritten"))
                                    .arg(QDir::toNativeSeparators(path_), foundation::text::writeFailureReason(why)));
}

StoreResult EventFileWriter::commitChanges() {
    const qint64 recordSize = qint64(kEventRecordSize);
    // The changed records narrowed to the bytes that differ from the file's; new ones appended whole.
    std::vector<fu::ChangedPiece> pieces;
    QFile held(path_);
    const bool readable = held.open(QIODevice::ReadOnly);
    for (const ChangedRecord& c : changed_) {
        const qint64 offset = qint64(c.index) * recordSize;
        const QByteArray now(reinterpret_cast<const char*>(c.record.bytes().data()), qsizetype(kEventRecordSize));
        const QByteArray before =
            c.index < previous_.size() && readable && held.seek(offset) ? held.read(recordSize) : QByteArray();
        appendDifferingRuns(offset, now, before, pieces);
    }
    held.close();
    QString why;
    if (!fu::writeInPlace(path_, qint64(previous_.size()) * recordSize, pieces, &why,
                          qint64(checks_.size()) * recordSize))
        return failure(why);
    noteSaved(path_, std::move(checks_));
    return StoreResult::success();
}

StoreResult EventFileWriter::commit() {
    if (path_.isEmpty())
        return StoreResult::failure(QStringLiteral("The event file has no name; nothing was saved."));
    if (!file_ && !failed_)
        return commitChanges();
    flush();
    if (failed_ || !file_->commit()) {
        const QString why = failed_ ? file_->errorString() : file_->failure();
        file_->cancelWriting();
        return failure(why);
    }
    noteSaved(path_, std::move(checks_));
    return StoreResult::success();
}

}  // namespace events
