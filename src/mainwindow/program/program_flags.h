#pragma once
// Program-wide flags of the main program that other parts read. Atomic: the cycle thread and the
// web server's threads read them too.

#include "foundation/services.h"

#include <atomic>

namespace mainwindow {

// This process is a job instance (a second copy started for one job); set once by the main window
// right after its scan of the command line.
bool jobInstance();
void setJobInstance(bool value);

// Closing was accepted, or its save question is open: no menu refresh is asked for, resizing does
// nothing and nothing raises the need-to-save notification meanwhile.
inline bool closing() {
    return foundation::g_shuttingDown.load();
}
inline void setClosing(bool value) {
    foundation::g_shuttingDown = value;
}

// The program ends on a request from outside (SIGTERM: the session closes or the system shuts down):
// nobody is there to answer, so it asks nothing; a running measurement stops and its data are saved
// as a periodic save saves them.
inline std::atomic<bool> endingOnRequest{false};
// Such an end could not save the measurement's data: the program then ends with kEndNotSavedExitCode,
// so that whoever asked learns it, and leaves the watch-dog stamp and the restart record as a kill
// leaves them.
inline std::atomic<bool> endNotSaved{false};
inline constexpr int kEndNotSavedExitCode = 1;
// A memory read-out from the menu runs, or the read-out scheduler window is open.
inline std::atomic<bool> memoryReadActive{false};
// The read-out scheduler's read request (WM_USER+156) is being handled.
inline std::atomic<bool> autoReadBusy{false};
// The program folder did not exist when the program's objects were made (they then made it, with the
// settings, the text log and the web folder): a restart has nothing to restart from.
inline std::atomic<bool> programFolderMissingAtStart{false};
// A restart after an interruption runs.
inline std::atomic<bool> restartInProgress{false};
// A measurement start runs: its talk with the loggers lets the window's events run meanwhile, and an end
// asked for then is carried out by the start once it has finished.
inline std::atomic<bool> measurementStarting{false};

}  // namespace mainwindow
