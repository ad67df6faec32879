#pragma once
// The small device and connection dialogs in the program: the menu's connection and cycle settings, the
// device choice and device information of the configuration dialog, and the read-out's time entry. Main
// thread, with the other program services.

class QWidget;

namespace mainwindow {
struct MainServices;
}

namespace mainwindow::ui {

void wireDeviceDialogs(MainServices& services);
// "Dateien zeitbezogen speichern als..." with the installation's switches and the user's rights; true
// for OK. The cycle dialog's time-related choice opens it.
bool openPeriodicFilesDialog(QWidget* parent);
void unwireDeviceDialogs();

}  // namespace mainwindow::ui
