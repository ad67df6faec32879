#pragma once
// A settings file that cannot be written (read-only, or in a read-only program folder) is a state the
// program runs in: it goes on with the settings it read, and the user hears once, as the main window
// starts, that changed settings last only until the end. Every later write that fails keeps the
// old value silently.

namespace mainwindow::ui {

// Queues the message for the program's event loop when the program's settings file cannot be written.
void noticeReadOnlySettings();

}  // namespace mainwindow::ui
