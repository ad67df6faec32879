#include "mainwindow/ui/devconfig_wiring.h"

#include "devconfig/services.h"
#include "devconfig/ui/device_dialogs.h"
#include "devconfig/ui/read_time_dialog.h"
#include "devconfig/ui/serial_settings_dialog.h"
#include "mainwindow/main_services.h"
#include "mainwindow/ui/readout_wiring.h"

namespace mainwindow::ui {

void wireDeviceDialogs(MainServices& services) {
    services.commands[QStringLiteral("Schnittstelle")] = [](QWidget*) { devconfig::ui::showSerialSettings(); };
    devconfig::ui::installDeviceDialogOpeners(devconfig::deviceConfigOpeners());
    setStartTimeDialog(devconfig::ui::askReadOutStartTime);
}

void unwireDeviceDialogs() {
    devconfig::DeviceConfigOpeners& openers = devconfig::deviceConfigOpeners();
    openers.chooseDevice = nullptr;
    openers.moreInfo = nullptr;
    setStartTimeDialog({});
}

}  // namespace mainwindow::ui
