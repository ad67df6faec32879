#pragma once
// The lock rule (app/lock_rule.h) over whole windows: while the system is locked every command of every
// window of the program - the entries of its menu bar, tool bars and pop-up menus, its other actions and
// its buttons, on every page - is disabled unless it is marked usable while locked. The walk goes through
// the widgets, so a command that nobody marked, on a page or in a window added later too, is greyed.
// A dialog shown beside the windows (modeless: "Nicht quittierte Alarme", the password entry, a progress
// box) is walked like a window, so its commands that nobody marked are greyed too; a modal dialog, the
// question of the moment, is not. Nor are the parts of Qt's own widgets (a tab bar's scroll arrows, a
// line edit's clear button): they only move or edit what is shown.
//
// Main thread only.

#include <vector>

class QObject;
class QWidget;

namespace foundation::app::ui {

// The windows the lock covers: every top-level widget without a parent but menus (a menu's entries belong
// to the window that owns it).
std::vector<QWidget*> windowsUnderLock();
// Every command of a window, each once: the actions of the window and of its menus and tool bars (not a
// menu's own title action) and its buttons, those of its shown modeless dialogs too; nothing of a dialog
// that is hidden or modal.
std::vector<QObject*> commandsOf(QWidget& window);

// Locked: disables every enabled command of these windows that is not usable while locked, and remembers
// it. Call it after the windows' own rules have set their commands.
void holdCommands(const std::vector<QWidget*>& windows);
// Logged on: enables again every command that the hold disabled. Call it before the windows' own rules,
// which then decide.
void releaseCommands(const std::vector<QWidget*>& windows);

}  // namespace foundation::app::ui
