#pragma once
// One backup job: the file to back up, the state of its last copy and the copier's text about it.
// Its record (513 bytes) is also the record of the queue file "Pending.Dat":
//
//   offset  size  field
//        0   256  file name: a length byte, then up to 255 Windows-1252 characters
//      256     1  state: 0 to do, 1 being copied, 2 done, 3..255 the error code of the last copy
//      257   256  text: a length byte, then up to 255 Windows-1252 characters (error states only)
//
// Bytes behind a text are written as zeros.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace backup {

inline constexpr std::size_t kJobRecordSize = 513;
inline constexpr int kMaxJobText = 255;

// Job states; every state above kDone is an error code of the copier (file_transfer.h).
inline constexpr std::uint8_t kToDo = 0;
inline constexpr std::uint8_t kBeingCopied = 1;
inline constexpr std::uint8_t kDone = 2;

struct TBackupJob {
    QString fileName;
    std::uint8_t state = kToDo;
    QString text;

    bool isError() const { return state > kDone; }
    bool operator==(const TBackupJob&) const = default;
};

// The record of job (names and texts cut to 255 characters).
QByteArray jobRecord(const TBackupJob& job);
// The job of a record of kJobRecordSize bytes, as stored.
TBackupJob jobFromRecord(QByteArrayView record);

// Whether Windows-1252 holds every character of text, so that a record keeps it unchanged.
bool fitsWindows1252(const QString& text);

}  // namespace backup
