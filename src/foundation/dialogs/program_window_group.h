#pragma once
// The program's window group as a window the stacking rule can name as the owner of a tool window.
// On X11 a transient hint that names the root window says "transient for the group" (the ICCCM's group
// transients): the window manager keeps such a window above the program's main window, yet it is no
// member of the main window's family, so minimising it, or the main window, hides no other window.
// (A window manager iconifies a transient window together with its whole family of direct
// transients.)

#include <memory>

class QWindow;

namespace foundation::dialogs {

// A foreign window for the root window of the program's X display; nullptr on other window systems
// (the offscreen platform of the tests among them). Made once the application exists.
std::unique_ptr<QWindow> makeProgramWindowGroup();

}  // namespace foundation::dialogs
