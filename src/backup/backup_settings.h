#pragma once
// The module's settings in section [SYSTEM] of its own settings file ("rlmback.INI" in the program
// folder). Reads never raise; writes throw IniWriteError when the file cannot be written.

#include <QString>

#include <cstdint>

namespace backup::settings {

// "Priority", default 1. It changes nothing in copying.
std::int16_t priority();
// "Stopped", default false: copying is stopped.
bool stopped();
void setStopped(bool value);
// "PATH", default the program folder: the backup folder.
QString backupPath();
void setBackupPath(const QString& folder);

}  // namespace backup::settings
