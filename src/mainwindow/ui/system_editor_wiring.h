#pragma once
// The system tables' windows as the program opens them: the list of tables opens the editor of one
// table with the hooks the program has ("Speichern" writes every device's configuration file).
// Main thread.

#include "logger/tables/ui/system_editor.h"

namespace logger::tables::ui {
class TfrmAllSystem;
}

namespace mainwindow::ui {

logger::tables::ui::SystemEditorHooks programSystemEditorHooks();
// The list opens the editor modally, over the list, and "Alarmierung" the alarm classes of the lines.
void attachSystemEditor(logger::tables::ui::TfrmAllSystem& list);

}  // namespace mainwindow::ui
