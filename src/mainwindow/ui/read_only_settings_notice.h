#pragma once
// A settings file that cannot be written (read-only, or in a read-only program folder) is a state the
// program runs in: it goes on with the settings it read, a setting changed meanwhile holds until the
// end (foundation/settings/settings_hold.h), and the user hears once that changed settings last only
// until the end: as the main window starts, or at the first write the file refuses.

namespace mainwindow::ui {

// While it lives, the program's settings file keeps refused writes in memory and the first refusal
// queues the notice for the program's event loop.
class SettingsHold {
public:
    SettingsHold();
    ~SettingsHold();
    SettingsHold(const SettingsHold&) = delete;
    SettingsHold& operator=(const SettingsHold&) = delete;
};

// Queues the notice when the program's settings file cannot be written (once a run, with the above).
void noticeReadOnlySettings();

}  // namespace mainwindow::ui
