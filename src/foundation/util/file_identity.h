#pragma once
// What tells a file apart from a replaced or changed one: a rename, a copy, or a write by this or another
// program gives another identity. The times are kept to the nanosecond, so that two writes within one
// millisecond still differ; the change time moves with every write and with every new or removed name,
// also where a writer puts the modification time back.
//
// Each user decides what more it needs beside the comparison (a write in place wants a file with one
// name only, `links`).

#include <QString>

#include <cstdint>
#include <optional>

namespace foundation::util {

struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;
    std::uint64_t links = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file at path; nothing where it cannot be looked at (missing, no access).
std::optional<FileIdentity> fileIdentity(const QString& path);
// The identity of an open file: of what was opened, even where the path was replaced since.
std::optional<FileIdentity> openFileIdentity(int descriptor);

}  // namespace foundation::util
