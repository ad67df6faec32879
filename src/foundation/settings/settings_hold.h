#pragma once
// The program's settings file when it refuses a write (read-only, a folder that cannot be written, a
// full disk). Once the program holds its settings file, a refused write is not thrown to the caller:
// the file's keys are kept in memory from then on, every later read and write of that file works on
// them, and the program goes on with the changed values until it ends. The user is told once, through
// the one notice the program gives (also when the file is found read-only at the start). Every dialog,
// menu command, hot key and window that writes settings therefore meets a refused write the same way,
// whatever thread it runs on; the file stays as it is.
//
// Without holdRefusedSettings (unit tests, other programs) a refused write throws IniWriteError, as
// every INI write does.

#include "foundation/settings/ini_document.h"

#include <QString>

#include <functional>
#include <optional>

namespace foundation::settings {

// Told the file's path and why it refused the write, in the system's words (empty when the start found
// the file read-only), at most once a run; may be called on any thread.
using RefusedSettingsNotice = std::function<void(const QString& file, const QString& reason)>;

// From now on refused writes of `file` are kept in memory; `notice` hears of the first refusal.
void holdRefusedSettings(const QString& file, RefusedSettingsNotice notice);
// Ends the hold and forgets the kept keys (the program's end, tests).
void stopHoldingRefusedSettings();
// The notice for the held file, when it was not given yet (the start finds the file read-only).
void tellRefusedSettingsOnce();

namespace detail {
// For IniFile: the kept keys of a held file whose write was refused, if it is that file.
std::optional<IniDocument> keptSettings(const QString& resolvedPath);
// For IniFile: true when the file is held and already kept in memory; the change is then made there.
bool changeKeptSettings(const QString& resolvedPath, const std::function<void(IniDocument&)>& change);
// For IniFile, after the file refused a write (reason: why, in the system's words): keeps `onDisk` with
// the change in memory and tells the user once; false when the file is not held (the caller throws).
bool keepRefusedWrite(const QString& resolvedPath, IniDocument onDisk,
                      const std::function<void(IniDocument&)>& change, const QString& reason);
}  // namespace detail

}  // namespace foundation::settings
