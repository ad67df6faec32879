/*
 * Connects the device dialogs to the tables through which the rest of the program opens them: menu
 * commands by name, one form call by number, and the shared openers struct of devconfig. Wiring
 * fills these slots, and unwiring empties the openers and destroys what was kept alive between
 * calls. The channel list is the one window remembered here, in a guarded pointer, so that a
 * second request finds the first window.
 */
#include "mainwindow/ui/devconfig_wiring.h"

#include "devconfig/restore_list.h"
#include "devconfig/services.h"
#include "devconfig/ui/channel_memory_dialog.h"
#include "devconfig/ui/channel_table.h"
#include "devconfig/ui/calibration_dialog.h"
#include "devconfig/ui/cycle_dialog.h"
#include "devconfig/ui/device_dialogs.h"
#include "devconfig/ui/programming_openers.h"
#include "devconfig/ui/read_time_dialog.h"
#include "devconfig/ui/serial_settings_dialog.h"
#include "devconfig/ui/service_menu_form.h"
#include "devconfig/ui/units_dialog.h"
#include "devconfig/ui/user_sensors_dialog.h"
#include "foundation/app/ui/window_list.h"
#include "foundation/services.h"
#include "mainwindow/program/main_services.h"
#include "mainwindow/program/main_settings.h"
#include "mainwindow/program/program_objects.h"
#include "mainwindow/ui/readout_wiring.h"
#include "measuring/formula/formula_lines.h"
#include "reports/exports/ui/dayly_form.h"

#include <QMainWindow>
#include <QPointer>
#include <QStatusBar>

namespace mainwindow::ui {

namespace {
// The form call of the cycle settings: while the engine is inside an exchange it waits for it.
constexpr std::uintptr_t kCycleSettingsFormCall = 1184;

// The one channel list; asking for it again brings it up through the window list.
QPointer<devconfig::ui::TfrmIxonDevice> g_channelList;

// Opens the list without waiting for it, so the function returns while the window lives on. The
// parts are fetched again for each new list, not for one that is merely brought up.
void showChannelList(QWidget* mainWindow) {
    if (g_channelList) {
        foundation::app::ui::AllWindowList().ShowItem(g_channelList.data());
        return;
    }
    devconfig::ui::ChannelTableParts parts = devconfig::ui::programChannelTableParts();
    parts.isReferenced = [](const logger::setup::TKanalRecord* record) {
        // The formula lines are looked up at the time of the question, not when the list opens, so
        // the answer follows the present object. Without formula lines no channel counts as
        // referenced.
        measuring::formula::FormulaLines* formulas = programFormulaLines();
        return formulas != nullptr && formulas->PruefeBezugMitKanalDaten(record);
    };
    auto* list = new devconfig::ui::TfrmIxonDevice(std::move(parts), mainWindow);
    // The list's end callback clears the pointer, so the next request builds a new list even if
    // the old object has not been deleted yet. The QPointer covers the other case, a list deleted
    // together with its parent window.
    list->SetOnKanalListEnde([] { g_channelList = nullptr; });
    g_channelList = list;
    list->show();
}

void clearChannelMemories(QWidget* mainWindow) {
    devconfig::ui::ChannelMemoryParts parts = devconfig::ui::programChannelMemoryParts();
    // The status bar is held by a guarded pointer because the step callback may outlive it. If the
    // parent is no QMainWindow the pointer stays null and the status texts are dropped.
    QPointer<QStatusBar> bar;
    if (auto* main = qobject_cast<QMainWindow*>(mainWindow))
        bar = main->statusBar();
    parts.steps.showStatus = [bar](const QString& text) {
        if (bar)
            bar->showMessage(text);
    };
    devconfig::ui::showChannelMemoryClearing(std::move(parts), mainWindow);
}

}  // namespace

// Runs modally and reads the installation switches, the system state and the role anew for each
// call, so a change of user shows the next time the dialog opens.
bool openPeriodicFilesDialog(QWidget* parent) {
    const InstallationOptions installation = readInstallationOptions();
    reports::exports::ui::DaylyOptions options;
    options.tolvarVariant = installation.tolvarVariant;
    options.dunmoreVariant = installation.dunmoreVariant;
    options.talvenorVariant = installation.talvenorVariant;
    options.systemOpen = foundation::SystemOffen();
    options.administrator = foundation::RoleIsMaster();
    reports::exports::ui::TfrmDayly dialog(options, parent);
    return dialog.exec() == QDialog::Accepted;
}

void wireDeviceDialogs(MainServices& services) {
    services.commands[QStringLiteral("Schnittstelle")] = [](QWidget*) {
        devconfig::ui::showSerialSettings();
    };
    services.formCalls[kCycleSettingsFormCall] = [] { devconfig::ui::showCycleSettings(openPeriodicFilesDialog); };
    devconfig::DeviceConfigOpeners& openers = devconfig::deviceConfigOpeners();
    // The install calls get the same struct that the single assignments here write to, so all
    // device openers end up in one place and can be cleared together in unwireDeviceDialogs().
    devconfig::ui::installDeviceDialogOpeners(openers);
    openers.unitEditor = devconfig::ui::showUnitEditor;
    openers.userSensors = devconfig::ui::showUserSensors;
    devconfig::ui::installProgrammingOpeners(openers);
    openers.serviceMenu = devconfig::ui::showServiceMenu;
    openers.calibrationWords = devconfig::ui::askCalibrationWords;
    setStartTimeDialog(devconfig::ui::askReadOutStartTime);
    services.commands[QStringLiteral("Geraetespeicherloeschen1")] = clearChannelMemories;
    services.commands[QStringLiteral("KanalListe1")] = showChannelList;
}

// Empties the opener slots first, so that devconfig code running later finds no dialog to open,
// and then drops the undo list and the channel list.
void unwireDeviceDialogs() {
    devconfig::DeviceConfigOpeners& openers = devconfig::deviceConfigOpeners();
    openers.chooseDevice = nullptr;
    openers.moreInfo = nullptr;
    openers.unitEditor = nullptr;
    openers.userSensors = nullptr;
    openers.program = nullptr;
    openers.saveFile = nullptr;
    openers.loadFile = nullptr;
    openers.serviceMenu = nullptr;
    openers.calibrationWords = nullptr;
    // The undo list of mass programming lives as long as the program's wiring.
    devconfig::destroyAllRestoreList();
    setStartTimeDialog({});
    // Deleting a null pointer does nothing, so this also holds when no list is open. Destroying an
    // open list clears the guarded pointer by itself.
    delete g_channelList.data();
}

}  // namespace mainwindow::ui
