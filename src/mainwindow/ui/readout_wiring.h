#pragma once
// Plugs the memory read-out (TMemoryReadout) into the main window: the scheduler's windows around it,
// the menu commands "AutoAbfrage" and "Speicherauslesen", the shared transfer window, the diagram
// manager's read-out frame and the messages of the scheduler on the window's target.
//
// The read-out by hand asks from when to read: its command exists only while a time entry dialog is
// installed. Main thread.

#include <cstdint>
#include <functional>
#include <optional>

namespace mainwindow {
class TDocuments;
class TMemoryReadout;
}  // namespace mainwindow

namespace mainwindow::ui {

class TfrmMain;

// After the window and the documents exist; before the window goes, unwire.
void attachReadout(TfrmMain& window, TDocuments& documents);
void unwireReadout();

// The time entry dialog: from when to read, preset with the latest time read; nothing for Cancel.
// An empty function removes it (and the command). Installed before the window is wired, it comes
// with the wiring.
void setStartTimeDialog(std::function<std::optional<std::int32_t>(std::int32_t latestRead)> ask);

// `AutoAbfrageClick`: the scheduler's settings, then, after "Starten", its window.
void AutoAbfrageClick();

// While wired.
TMemoryReadout* programReadout();

}  // namespace mainwindow::ui
