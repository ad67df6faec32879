#pragma once
// The one rule of the lock for commands (menu entries, tool-bar buttons): while the system is locked
// (nobody logged on, or a plain user who may look but not change) every command is disabled unless
// it is marked usable while locked - it only shows something, or it is the way to log on. Commands
// that open, change or write anything carry no mark, and neither does a new command until someone
// decides that it only shows: it is disabled while locked.

class QObject;

namespace foundation::app {

void markUsableWhileLocked(QObject& command);
bool usableWhileLocked(const QObject& command);
// What the command's own rules say (enabled), narrowed by the lock.
bool enabledUnderLock(const QObject& command, bool enabled, bool locked);

}  // namespace foundation::app
