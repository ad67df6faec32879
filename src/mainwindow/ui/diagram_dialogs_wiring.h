#pragma once
// The diagram dialogs the main window opens: the display settings of a digital value display, the
// named axis configurations of the focused Y/t diagram ("Diagrammeinstellungen": "Laden..." and
// "Speichern..."), the own cycles and data files of the Y/t diagrams, and the time range of a partial
// measurement. Main thread.

#include <cstdint>

class QWidget;

namespace mainwindow::ui {

void wireDiagramDialogs();
void unwireDiagramDialogs();

// The time range dialog, preset with from..to (the focused Y/t diagram's window when there is one)
// and bounded by first..last; false for Cancel.
bool chooseTimeRange(QWidget* parent, std::int32_t& from, std::int32_t& to, std::int32_t first,
                     std::int32_t last);

}  // namespace mainwindow::ui
