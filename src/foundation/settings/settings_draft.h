#pragma once
// The program settings file as a dialog changes it before its OK: while a draft lives, what the thread
// that made it (the main thread) writes into the program settings file goes into the draft, and what it
// reads comes from the draft, so the program follows the dialog at once; the file itself is written at
// the dialog's OK (commit) and not at all when the dialog is left any other way. A dialog opened from
// such a dialog that makes a draft of its own commits into the outer one, so nothing reaches the file
// before the outer OK, and a crash while a dialog is open leaves the file as it was.
//
// Other threads keep reading and writing the file itself.

#include "foundation/settings/ini_document.h"

#include <QString>

#include <functional>
#include <optional>

namespace foundation::settings {

class SettingsDraft {
public:
    // Starts a draft of the program settings file as it reads now (or of the enclosing draft).
    SettingsDraft();
    // Drops the draft when it was not committed.
    ~SettingsDraft();
    SettingsDraft(const SettingsDraft&) = delete;
    SettingsDraft& operator=(const SettingsDraft&) = delete;

    // Writes what the draft changed: the keys it set or removed, the sections it erased, into the file
    // in one write (or into the enclosing draft). A key the draft left alone keeps what another part
    // of the program wrote meanwhile. Throws IniWriteError when the file refuses the write and the
    // program does not hold its settings (settings_hold.h). Afterwards the draft is over.
    void commit();
    // Leaves the file as it is; afterwards the draft is over.
    void discard();

private:
    void end();
    bool open_ = true;
};

namespace detail {
// For IniFile: the draft's keys when the calling thread has a draft of that file.
std::optional<IniDocument> draftSettings(const QString& resolvedPath);
// For IniFile: true when the calling thread has a draft of that file; the change is then made there.
bool changeDraftSettings(const QString& resolvedPath, const std::function<void(IniDocument&)>& change);
}  // namespace detail

}  // namespace foundation::settings
