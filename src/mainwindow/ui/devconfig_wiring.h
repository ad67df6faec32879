#pragma once
// The small device and connection dialogs in the program: the menu's connection and cycle settings, the
// device choice and device information of the configuration dialog, and the read-out's time entry. Main
// thread, with the other program services.

namespace mainwindow {
struct MainServices;
}

namespace mainwindow::ui {

void wireDeviceDialogs(MainServices& services);
void unwireDeviceDialogs();

}  // namespace mainwindow::ui
