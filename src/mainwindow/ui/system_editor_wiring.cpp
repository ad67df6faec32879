#include "mainwindow/ui/system_editor_wiring.h"

#include "devconfig/ui/ixon_config.h"
#include "devconfig/ui/serial_settings_dialog.h"
#include "logger/protocol/transfer.h"
#include "logger/tables/systemtabelle.h"
#include "logger/tables/ui/system_list.h"

namespace mainwindow::ui {

logger::tables::ui::SystemEditorHooks programSystemEditorHooks() {
    logger::tables::ui::SystemEditorHooks hooks;
    hooks.saveConfigurations = [] { logger::tables::SystemTables().BatchSave(); };
    hooks.editDevice = devconfig::ui::editDevice;
    hooks.serialSettings = devconfig::ui::showSerialSettings;
    return hooks;
}

void attachSystemEditor(logger::tables::ui::TfrmAllSystem& list) {
    list.setEditorOpener([&list](std::int32_t handle) {
        logger::tables::ui::TfrmSystem editor(logger::tables::SystemTables(), logger::protocol::Trans(),
                                              programSystemEditorHooks(), &list);
        editor.setTableHandle(handle);
        editor.exec();
    });
}

}  // namespace mainwindow::ui
