#pragma once
// The main window's callers of the diagram manager that are not measuring or document steps: the
// event log's double click on a limit or sensor-break entry, the set-up part of a single-diagram
// file, the diagrams' buttons at the menu refresh, and the diagram pop-up's "save diagram as".
// Main thread.

#include <QString>

#include <functional>

class QWidget;

namespace diagrams::ui {
class TDiaBasis;
class TMultiDia;
}  // namespace diagrams::ui

namespace mainwindow::ui {

// Plugs the window's manager in; detach before the manager goes.
void attachDiagramCallers(diagrams::ui::TMultiDia& multi);
void detachDiagramCallers(const diagrams::ui::TMultiDia& multi);

// The set-up part of a single-diagram file for the program's measurement set-up: the lines' channels
// are marked, written and unmarked again (the diagrams' `saveSetupForLines`).
void wireSingleDiagramSetup();

// Writes the diagram alone as a data file (its lines, with the set-up restricted to them), keeping a
// .BAK copy when the settings ask for one. On a failure nothing of the file named before changes,
// WM_USER+263 goes to the main window and the answer is false.
bool saveDiagramAs(diagrams::ui::TMultiDia& multi, diagrams::ui::TDiaBasis* diagram, const QString& fileName);

// The diagram pop-up commands the main window carries out (`MultiDia1CallPopUpFunction`): 56 asks for
// a file name in the data folder and saves the diagram there. Answers whether the command was the
// window's. chooseFile: the save dialog (folder, help context); the window's file dialog when empty.
using ChooseSaveFile = std::function<QString(const QString& folder, int helpContext)>;
bool diagramPopUpCommand(diagrams::ui::TMultiDia& multi, int command, diagrams::ui::TDiaBasis* diagram,
                         QWidget* parent, const ChooseSaveFile& chooseFile = {});

}  // namespace mainwindow::ui
