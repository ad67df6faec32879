/*
 * Plugs the diagram dialogs into static opener slots of the diagram classes and into the main
 * window's command tables. The menu commands look up the manager and the focused Y/t diagram at
 * each call, so nothing here holds a diagram between calls. The dialogs are modal and live on the
 * stack, which lets them work on a diagram by reference. The time range dialog is separate and is
 * called directly.
 */
#include "mainwindow/ui/diagram_dialogs_wiring.h"

#include "diagrams/services.h"
#include "diagrams/ui/dialogs/axis_config_dialog.h"
#include "diagrams/ui/dialogs/dia_save_dialog.h"
#include "diagrams/ui/dialogs/led_settings_dialog.h"
#include "diagrams/ui/dialogs/time_part_dialog.h"
#include "diagrams/ui/items/led_display.h"
#include "diagrams/ui/multi_dia.h"
#include "diagrams/ui/visual/square_apply_dialog.h"
#include "diagrams/ui/visual/visual_prj.h"
#include "diagrams/ui/yt_diag.h"
#include "foundation/services.h"
#include "mainwindow/program/main_services.h"

namespace mainwindow::ui {

namespace {

namespace dui = diagrams::ui;

// The names are the keys in the command tables. Wiring and unwiring share them, so an entry cannot
// be left behind through a differing spelling.
const QString kLoadConfiguration = QStringLiteral("Laden1");
const QString kStoreConfiguration = QStringLiteral("Speichern1");
const QString kDiagramCycles = QStringLiteral("DiaZyklus1");

// Null when no manager is registered or the registered object is of another type, so callers have
// to check. The service holds an interface, hence the dynamic cast.
dui::TMultiDia* diagramManager() {
    return dynamic_cast<dui::TMultiDia*>(foundation::services().diagrams);
}

dui::TDiag* focusedYt() {
    const dui::TMultiDia* manager = diagramManager();
    return manager ? manager->retYTDia() : nullptr;
}

// Asks for some diagram in the manager's list, focused or not, whereas focusedYt() needs a focused
// one.
bool someYtDiagram() {
    const dui::TMultiDia* manager = diagramManager();
    return manager && !manager->Enumerate().empty();
}

// Loading and storing share one dialog, told apart by storeMode. The diagram is checked again
// although the menu entry is disabled without one, because the command can be run by other ways
// than the menu.
void openAxisConfigurations(QWidget* parent, bool storeMode) {
    dui::TDiag* diagram = focusedYt();
    if (!diagram)
        return;
    dui::TfrmDiaIniDB dialog(parent);
    dialog.setDia(storeMode, *diagram);
    dialog.exec();
}

}  // namespace

// The openers are static slots shared by all displays and visual rows. Each one takes the window
// of the object it was called for as the dialog's parent.
void wireDiagramDialogs() {
    dui::TLED::settingsDialogOpener() = [](dui::TLED& display) {
        dui::TfrmLEDSettings dialog(display.window());
        dialog.setApplyLED(display);
        dialog.exec();
    };
    dui::tVisualPrj::squareDialog() = [](dui::TDiaBasis& row, int page) {
        dui::TfrmSquareApply dialog(row.window());
        dialog.SetApplyDia(&row);
        dialog.SetTab(page);
        dialog.exec();
    };
    MainServices& s = mainServices();
    s.commands[kLoadConfiguration] = [](QWidget* window) { openAxisConfigurations(window, false); };
    s.commands[kStoreConfiguration] = [](QWidget* window) { openAxisConfigurations(window, true); };
    s.commandEnabled[kLoadConfiguration] = [] { return focusedYt() != nullptr; };
    s.commandEnabled[kStoreConfiguration] = [] { return focusedYt() != nullptr; };
    s.commands[kDiagramCycles] = [](QWidget* window) {
        dui::TfrmDiaSave dialog(diagramManager(), window);
        dialog.exec();
    };
    // Offered and enabled are separate questions: the adaptation decides whether the entry is
    // there at all, and the presence of a Y/t diagram whether it can be used. Both are asked anew
    // each time.
    s.commandOffered[kDiagramCycles] = [] { return diagrams::services().morvenauAdaptation; };
    s.commandEnabled[kDiagramCycles] = [] {
        return diagrams::services().morvenauAdaptation && someYtDiagram();
    };
}

void unwireDiagramDialogs() {
    dui::TLED::settingsDialogOpener() = nullptr;
    dui::tVisualPrj::squareDialog() = nullptr;
    MainServices& s = mainServices();
    // One loop clears all three tables. The load and store commands were never entered in
    // commandOffered, and erasing an absent key does nothing.
    for (const QString& name : {kLoadConfiguration, kStoreConfiguration, kDiagramCycles}) {
        s.commands.erase(name);
        s.commandEnabled.erase(name);
        s.commandOffered.erase(name);
    }
}

bool chooseTimeRange(QWidget* parent, std::int32_t& from, std::int32_t& to, std::int32_t first,
                     std::int32_t last) {
    // A focused diagram's window replaces the caller's preset, except for a zero-based diagram,
    // where the preset stays. This writes into from and to before the dialog runs, so after a
    // false answer the caller should not rely on their former values.
    if (const dui::TDiag* diagram = focusedYt(); diagram && !diagram->getZeroBased())
        diagram->getAbzissen(from, to);
    dui::TfrmGetTimePart dialog(parent);
    // The end first: the start is then checked against the end it has to stay below.
    dialog.setTimeHigh(to);
    dialog.setTimeLow(from);
    dialog.setTimeHigh(to);
    // The bounds are set after the values, so the preset is already in place when they are
    // applied.
    dialog.BoundTimeLow(first);
    dialog.BoundTimeHigh(last);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    from = dialog.getTimeLow();
    to = dialog.getTimeHigh();
    return true;
}

}  // namespace mainwindow::ui
