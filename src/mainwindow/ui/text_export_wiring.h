#pragma once
// The extended text export in the program: the export file collection over the line list and the
// system tables, plugged into the main window's export hooks, with the shared transfer window for
// offline runs. Main thread, with the other program services.

namespace mainwindow::ui {

void plugTextExport();
void unplugTextExport();

}  // namespace mainwindow::ui
