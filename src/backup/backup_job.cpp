/*
 * Turns a backup job into its fixed-size record and back. Both directions use the same offsets, so
 * a job survives the round trip if its texts fit the record.
 */
#include "backup/backup_job.h"

#include "foundation/util/ansi.h"

#include <span>

namespace backup {
namespace {

// The fields adjoin: 0 + 256 = 256 for the state, 257 + 256 = 513 for the whole record. Moving one
// makes queue files already written unreadable.
constexpr std::size_t kNameOffset = 0;
constexpr std::size_t kStateOffset = 256;
constexpr std::size_t kTextOffset = 257;
constexpr std::size_t kStringField = 256;  // length byte + 255 characters

std::span<std::uint8_t> field(QByteArray& bytes, std::size_t offset) {
    return {reinterpret_cast<std::uint8_t*>(bytes.data()) + offset, kStringField};
}

std::span<const std::uint8_t> field(QByteArrayView bytes, std::size_t offset) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()) + offset, kStringField};
}

}  // namespace

QByteArray jobRecord(const TBackupJob& job) {
    QByteArray bytes(kJobRecordSize, '\0');
    foundation::util::writeShortString(field(bytes, kNameOffset), job.fileName);
    bytes[kStateOffset] = static_cast<char>(job.state);
    foundation::util::writeShortString(field(bytes, kTextOffset), job.text);
    return bytes;
}

TBackupJob jobFromRecord(QByteArrayView record) {
    TBackupJob job;
    // Must precede the field() calls, which check no bounds. A short record gives the default job:
    // no name, state kToDo.
    if (static_cast<std::size_t>(record.size()) < kJobRecordSize) {
        return job;
    }
    job.fileName = foundation::util::readShortString(field(record, kNameOffset));
    job.state = static_cast<std::uint8_t>(record[kStateOffset]);
    job.text = foundation::util::readShortString(field(record, kTextOffset));
    return job;
}

// Length is not tested: 300 characters can pass and still be cut to 255.
bool fitsWindows1252(const QString& text) {
    return foundation::util::fromAnsi(foundation::util::toAnsi(text)) == text;
}

}  // namespace backup
