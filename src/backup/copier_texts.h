#pragma once
// The state codes of a copy (they become the job's state) and their texts from the text catalogue.

#include <QString>

#include <cstdint>

namespace backup {

namespace copy_state {
inline constexpr std::uint8_t kCreated = 1;             // the copier exists; its job is being copied
inline constexpr std::uint8_t kNoError = 2;             // copied completely
inline constexpr std::uint8_t kOpenAccessError = 6;     // source: access denied
inline constexpr std::uint8_t kOpenError = 7;           // source cannot be opened
inline constexpr std::uint8_t kCreateError = 8;         // target cannot be created
inline constexpr std::uint8_t kCreateAccessError = 10;  // target: access denied
inline constexpr std::uint8_t kCopyError = 11;          // the bytes read did not all reach the target
inline constexpr std::uint8_t kNoDisk = 15;             // the backup folder's file system is not there
inline constexpr std::uint8_t kUnformattedDisk = 16;    // the backup folder's file system cannot be asked
inline constexpr std::uint8_t kCopyStopped = 17;        // stopped on request
}  // namespace copy_state

// The text of code with its arguments filled in: source and target names, and the system error
// number (errno) where the text has one. Code 1 has the empty text.
QString copyStateText(std::uint8_t code, const QString& source = QString(), const QString& target = QString(),
                      int error = 0);

}  // namespace backup
