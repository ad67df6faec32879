#pragma once
// The parsed text of each INI file as it was read last, so that a file read again and again (the
// program's settings, read for every line after each cycle and for every telegram on the cycle thread)
// is opened and parsed only when it changed. A read looks at the file's identity (inode, size, change
// times) and opens the file only when that differs from the reading kept; a write through IniFile
// replaces the file and with it its identity, and so does a write by another program instance.
//
// A file changed within the last few seconds is read again at every call until it is older: a file
// system stamps times only to a tick (two seconds on FAT), so a second change within the same tick
// could keep the identity the reading was taken with.
//
// Any thread: the kept readings sit behind one lock; no file is read while it is held.

#include "foundation/settings/ini_document.h"

#include <QString>

#include <functional>
#include <memory>

namespace foundation::settings {

// Told of every INI file read from the disk (opened and parsed), on the thread that reads it. None in
// the program; tests count the reads there.
using IniReadObserver = std::function<void(const QString& path)>;
// Installs the observer (an empty one removes it) and answers the one it replaces.
IniReadObserver setIniReadObserver(IniReadObserver observer);

namespace detail {
// For IniFile: the file at path (already resolved) as it is on the disk now; an empty document when it
// is missing or cannot be read.
std::shared_ptr<const IniDocument> readIniFile(const QString& path);
}  // namespace detail

}  // namespace foundation::settings
