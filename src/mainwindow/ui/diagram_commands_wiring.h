#pragma once
// The diagram manager's commands in the program: the diagrams' pop-up menu of the main window, and
// the windows of other subsystems the manager's commands open (window list, password, options,
// alert delay, read-out events, locking, the value list of one diagram). Main thread.

class QMenu;
class QWidget;

namespace diagrams::ui {
class TMultiDia;
}

namespace mainwindow::ui {

// The pop-up menu's items (object name, caption, tag as data) and separators, owned by the window.
QMenu* makeDiagramPopup(QWidget* window);

// Fills the manager's window openers, its pop-up menu and the window's share of the pop-up's
// commands (saving a diagram).
void wireDiagramCommands(diagrams::ui::TMultiDia& multi, QWidget* window);

}  // namespace mainwindow::ui
