#pragma once
// The one door through which the program's writers ask the disk to keep what they wrote.
//
// A replaced file is synced before its rename and its folder after it (`WholeFile`), so a save that
// returned survives a power cut. Appended pieces (export rows, trace lines) are not synced one by one:
// `appendWhole` notes the file, and `syncAppendedFiles` syncs every noted file once, at the end of a
// measuring cycle and at the program's end; a file the append created gets its folder synced too.
//
// Every sync passes an observer first (none in the program; tests record the calls there, since
// reading a file back through the page cache cannot tell whether it reached the disk).
//
// Threads: any thread; the noted files and the observer each sit behind a lock, and no sync is made
// while a lock is held.

#include <QString>

#include <cstdint>
#include <functional>

namespace foundation::util {

enum class SyncKind : std::uint8_t {
    File,    // the file's bytes
    Folder,  // the folder's entries: a rename or a new file in it
};

// Told of every sync just before it is made, on the thread that makes it.
using SyncObserver = std::function<void(SyncKind kind, const QString& path)>;
// Installs the observer (an empty one removes it) and answers the one it replaces.
SyncObserver setSyncObserver(SyncObserver observer);

// Has the disk keep the open file fd (fsync); path names it for the observer. False, with errno set,
// when the disk refused; a file system that cannot sync keeps what it has, which counts as kept.
bool syncFile(int fd, const QString& path);
// Has the disk keep the folder's entries. False, with errno set, as syncFile; a folder that cannot be
// opened counts as kept, as a file system that cannot sync.
bool syncFolder(const QString& folder);

// The file at path took appended bytes that are not synced yet; created: the append made the file.
void noteAppended(const QString& path, bool created);
// Syncs every file noted since the last call once (and the folder of each file an append made), and
// forgets them.
void syncAppendedFiles();

}  // namespace foundation::util
