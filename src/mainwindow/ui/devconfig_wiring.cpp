#include "mainwindow/ui/devconfig_wiring.h"

#include "devconfig/services.h"
#include "devconfig/ui/cycle_dialog.h"
#include "devconfig/ui/device_dialogs.h"
#include "devconfig/ui/programming_openers.h"
#include "devconfig/ui/read_time_dialog.h"
#include "devconfig/ui/serial_settings_dialog.h"
#include "devconfig/ui/units_dialog.h"
#include "devconfig/ui/user_sensors_dialog.h"
#include "foundation/services.h"
#include "mainwindow/main_services.h"
#include "mainwindow/main_settings.h"
#include "mainwindow/ui/readout_wiring.h"
#include "reports/exports/ui/dayly_form.h"

namespace mainwindow::ui {

namespace {
// The form call of the cycle settings: while the engine is inside an exchange it waits for it.
constexpr std::uintptr_t kCycleSettingsFormCall = 1184;
}  // namespace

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
    devconfig::ui::installDeviceDialogOpeners(openers);
    openers.unitEditor = devconfig::ui::showUnitEditor;
    openers.userSensors = devconfig::ui::showUserSensors;
    devconfig::ui::installProgrammingOpeners(openers);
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
    setStartTimeDialog({});
}

}  // namespace mainwindow::ui
