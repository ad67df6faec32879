#pragma once
// A settings file that cannot be written (read-only, or in a read-only program folder) is a state the
// program runs in: it goes on with the settings it read, a setting changed meanwhile holds until the
// end (foundation/settings/settings_hold.h), and the user hears once that changed settings last only
// until the end: as the main window starts, or at the first write the file refuses.

#include <memory>

namespace mainwindow::ui {

// While it lives, the program's settings file keeps refused writes in memory and the first refusal
// queues the notice for the program's event loop.
class SettingsHold {
public:
    // When the notice may show: at once, or once showNotices() is called. The program's start
    // refuses writes while the start screen and the main window are built, before its windows stand
    // by the stacking rule; a notice shown then would stay beneath the logon window that opens after it.
    enum class Notice { ShowsAtOnce, WaitsForShowNotices };
    explicit SettingsHold(Notice notice = Notice::ShowsAtOnce);
    ~SettingsHold();
    SettingsHold(const SettingsHold&) = delete;
    SettingsHold& operator=(const SettingsHold&) = delete;

    // A notice that waits shows now (queued), and a later one as it comes.
    void showNotices();

private:
    struct Notices;
    std::shared_ptr<Notices> notices_;
};

// Queues the notice when the program's settings file cannot be written (once a run, with the above).
void noticeReadOnlySettings();

}  // namespace mainwindow::ui
