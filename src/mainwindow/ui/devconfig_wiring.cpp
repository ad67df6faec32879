#include "mainwindow/ui/devconfig_wiring.h"

#include "devconfig/restore_list.h"
#include "devconfig/services.h"
#include "devconfig/ui/calibration_dialog.h"
#include "devconfig/ui/cycle_dialog.h"
#include "devconfig/ui/device_dialogs.h"
#include "devconfig/ui/programming_openers.h"
#include "devconfig/ui/read_time_dialog.h"
#include "devconfig/ui/serial_settings_dialog.h"
#include "devconfig/ui/service_menu_form.h"
#include "devconfig/ui/units_dialog.h"
#include "devconfig/ui/user_sensors_dialog.h"
#include "mainwindow/main_services.h"
#include "mainwindow/ui/readout_wiring.h"

namespace mainwindow::ui {

namespace {
// The form call of the cycle settings: while the engine is inside an exchange it waits for it.
constexpr std::uintptr_t kCycleSettingsFormCall = 1184;
}  // namespace

void wireDeviceDialogs(MainServices& services) {
    services.commands[QStringLiteral("Schnittstelle")] = [](QWidget*) {
        devconfig::ui::showSerialSettings();
    };
    services.formCalls[kCycleSettingsFormCall] = devconfig::ui::showCycleSettings;
    devconfig::DeviceConfigOpeners& openers = devconfig::deviceConfigOpeners();
    devconfig::ui::installDeviceDialogOpeners(openers);
    openers.unitEditor = devconfig::ui::showUnitEditor;
    openers.userSensors = devconfig::ui::showUserSensors;
    devconfig::ui::installProgrammingOpeners(openers);
    openers.serviceMenu = devconfig::ui::showServiceMenu;
    openers.calibrationWords = devconfig::ui::askCalibrationWords;
    setStartTimeDialog(devconfig::ui::askReadOutStartTime);
}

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
}

}  // namespace mainwindow::ui
