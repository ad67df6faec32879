/*
 * Fills the set of callbacks through which the editor of one system table reaches the serial
 * connection, the modem, the printouts, the line list and the diagrams, and gives the list of
 * tables its two openers. Both openers build their dialog on the stack and run it modally, so each
 * opening starts from a new dialog and a new set of hooks. Opening and closing the port, and
 * preparing and releasing a connection, are separate hooks: nothing here pairs them, that is up to
 * the caller.
 */
#include "mainwindow/ui/system_editor_wiring.h"

#include "devconfig/ui/ixon_config.h"
#include "foundation/services.h"
#include "logger/connect/host_lookup.h"
#include "logger/connect/modem_dialler.h"
#include "logger/connect/ui/phone_book_form.h"
#include "devconfig/ui/serial_settings_dialog.h"
#include "logger/protocol/transfer.h"
#include "logger/tables/systemtabelle.h"
#include "logger/tables/ui/alarm_classes.h"
#include "logger/tables/ui/device_documentation_report.h"
#include "logger/tables/ui/saved_files_report.h"
#include "logger/tables/ui/system_list.h"
#include "measuring/list/alarm_class_list.h"
#include "measuring/list/multi_line.h"

#include <QApplication>
#include <QTcpSocket>

namespace mainwindow::ui {

namespace {

// Milliseconds that testHost blocks its caller at most while the connection is being made; the
// address lookup comes before and is not counted.
constexpr int kTestConnectMs = 5000;

}  // namespace

// The lambdas capture nothing and fetch the program-wide objects when they are called, so the
// returned hooks may outlive this call and see the tables and the diagram manager of that moment.
logger::tables::ui::SystemEditorHooks programSystemEditorHooks() {
    logger::tables::ui::SystemEditorHooks hooks;
    hooks.openCom = [](logger::tables::tIxonArray& network) { return network.OpenCom(); };
    hooks.closeCom = [](logger::tables::tIxonArray& network) { network.CloseCom(); };
    hooks.prepareConnection = [](logger::tables::tIxonArray& network) {
        return network.GenerateNecessaryConnection(true);
    };
    hooks.releaseConnection = [](logger::tables::tIxonArray& network) {
        network.RemoveNecessaryConnection();
    };
    // The serial-port server answers on its port: a connection made and closed again.
    hooks.testHost = [](const QString& entry) {
        QString host;
        QString port;
        logger::connect::SplitIpEntryInHostAndPortPart(entry, host, port);
        QTcpSocket socket;
        // toUShort() gives 0 for a port that is no number or exceeds 65535: "70000" is tried as
        // port 0, not as a wrapped number.
        socket.connectToHost(logger::connect::HostNameToIP(host), port.toUShort());
        const bool connected = socket.waitForConnected(kTestConnectMs);
        // The result is taken before, since abort() drops the connection at once and resets the
        // socket.
        socket.abort();
        return connected;
    };
    // The optional holds a value when the modem is taken, so has_value() is passed on without
    // negation.
    hooks.modemInUse = [] { return logger::connect::TModemDialler::CanUseModem().has_value(); };
    hooks.choosePhoneNumber = [] { return logger::connect::choosePhoneNumber(); };
    // The editor is modal: its printouts' windows are its own, or they would sit behind its modality,
    // visible but deaf to the user.
    hooks.deviceReport = [](std::int32_t tableHandle) {
        // The local shared pointer keeps the network alive until the report returns.
        std::shared_ptr<logger::tables::tIxonArray> network = logger::tables::SystemTables().getIxonArray(tableHandle);
        logger::tables::ui::runDeviceDocumentation(network, QApplication::activeModalWidget());
    };
    hooks.saveConfigurations = [] {
        logger::tables::ui::previewSavedFiles(logger::tables::SystemTables().BatchSave(),
                                              QApplication::activeModalWidget());
    };
    hooks.editDevice = devconfig::ui::editDevice;
    hooks.deleteDataLines = [](std::int32_t canId) { measuring::list::MultiLine().DeleteAllLinesWithCanId(canId); };
    hooks.invalidateDiagrams = [] {
        // Without a diagram manager there is nothing to refresh and the hook does nothing.
        if (foundation::DiagramManager* diagrams = foundation::services().diagrams)
            diagrams->InvalidateAfterDelete();
    };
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
    // "Alarmierung": the alarm classes of the data lines that exist now (the list registered the
    // channels just before).
    list.setAlarmClassOpener([&list] {
        // Declared before the dialog, which holds a pointer to it, so that it is destroyed after
        // the dialog.
        measuring::list::AlarmClassList lines;
        logger::tables::ui::TfrmAlarmKlassifizierung dialog(&lines, &list);
        dialog.exec();
    });
}

}  // namespace mainwindow::ui
