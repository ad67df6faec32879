#pragma once
// The time reports of the main window's command: the channel choice over the lines whose channel is
// active, the time choice and the report windows, which read the program's line list. Main thread.

namespace mainwindow {
struct MainServices;
}

namespace mainwindow::ui {

void wireTimeReports(MainServices& services);
// Frees every open report window before the line list they read goes.
void unwireTimeReports();

}  // namespace mainwindow::ui
