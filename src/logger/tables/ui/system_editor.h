#pragma once
// `TfrmSystem`: the editor of one system table: its name, its devices (found by a bus scan, taken
// over from the known devices, removed) and its connection settings. Changes take effect in the
// system tables at once; closing only ends the dialog.
//
// What belongs to later parts of the program (the device configuration dialog, the serial settings,
// the device reports, the data lines and diagrams of removed devices) comes through the hooks; a
// button whose hook is not set is disabled.

#include <QDialog>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class QWidget;

namespace logger::protocol {
class TTransfer;
}

namespace logger::tables {
class TSystemtabelle;
class tIxonArray;
class TIxonEntry;
}  // namespace logger::tables

namespace logger::tables::ui {

// The running program fills every hook whose owner it has (its start-up check names one left empty).
struct SystemEditorHooks {
    // The dialog's connection to the table's network (open: true when it is usable).
    std::function<bool(tIxonArray& network)> openCom;
    std::function<void(tIxonArray& network)> closeCom;
    // Whether a test connection to the host text ("server,port") connects.
    std::function<bool(const QString& host)> testHost;
    // Whether the modem is in use (its phone field is shown then).
    std::function<bool()> modemInUse;
    // The phone book: the chosen entry's number, or nothing.
    std::function<QString()> choosePhoneNumber;
    // The network's connection with its phone number (its handle, -1 when none can be made), and
    // its release.
    std::function<std::int32_t(tIxonArray& network)> prepareConnection;
    std::function<void(tIxonArray& network)> releaseConnection;
    // The configuration dialog of one device, modal, on the connection of that handle.
    std::function<void(std::int32_t canId, tIxonArray& network, std::int32_t tableHandle,
                       std::int32_t connectionHandle)>
        editDevice;
    std::function<void()> serialSettings;
    std::function<void(std::int32_t tableHandle)> deviceReport;
    std::function<void()> saveConfigurations;
    // A removed device: its data lines go; afterwards every diagram is refreshed.
    std::function<void(std::int32_t canId)> deleteDataLines;
    std::function<void()> invalidateDiagrams;

    // The slots above, for the start-up check of the wiring (foundation/app/slot_walk.h).
    template <class Walk>
    void listSlots(Walk& walk) const {
        walk.need("openCom", openCom);
        walk.need("closeCom", closeCom);
        walk.need("testHost", testHost);
        walk.need("modemInUse", modemInUse);
        walk.need("choosePhoneNumber", choosePhoneNumber);
        walk.need("prepareConnection", prepareConnection);
        walk.need("releaseConnection", releaseConnection);
        walk.need("editDevice", editDevice);
        walk.need("serialSettings", serialSettings);
        walk.need("deviceReport", deviceReport);
        walk.need("saveConfigurations", saveConfigurations);
        walk.need("deleteDataLines", deleteDataLines);
        walk.need("invalidateDiagrams", invalidateDiagrams);
    }
};

class TfrmSystem : public QDialog {
    Q_OBJECT
public:
    TfrmSystem(TSystemtabelle& tables, protocol::TTransfer& engine, SystemEditorHooks hooks,
               QWidget* parent = nullptr);

    // The table to edit; -1 (the default) for a new one, made by the first character of its name.
    void setTableHandle(std::int32_t handle) { tableHandle_ = handle; }
    std::int32_t tableHandle() const { return tableHandle_; }

    QLineEdit* edSysName() const { return edSysName_; }
    QListWidget* lbIxonList() const { return list_; }
    QLabel* statusLabel() const { return label3_; }
    QPushButton* button(const char* name) const;
    QLineEdit* phoneField() const { return edtPhoneEntry_; }
    QLineEdit* hostField() const { return edtIpEdit_; }
    QCheckBox* useTcp() const { return chkUseTCPIP_; }
    // The marker of a list row: 0 held by this table only, 1 held by another table too.
    int marker(int row) const;

    void btnScanClick();
    void btnAddClick();
    void btnDeleteClick();
    void btnCloseClick();
    void btnTestClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void edSysNameChange();
    void SystemnameUpdaten(const QString& name);
    void UpdateListBox();
    void lbIxonListClick();
    void CanvasPanelEnable(bool on);
    void enablePanels();
    void EnDisAbleAll(bool on);
    void NewCanBusAdressFound(std::int32_t canId, std::uint8_t typeCode);
    void IterateNewEntrys(std::int32_t canId, const TIxonEntry& entry);
    void ProgrammiereNeueCandisplays(tIxonArray& network);
    void btnEditClick();
    bool PrepareConnection(tIxonArray& network);
    std::shared_ptr<tIxonArray> network() const;
    bool modemInUse() const;

    TSystemtabelle& tables_;
    protocol::TTransfer& engine_;
    SystemEditorHooks hooks_;
    std::int32_t tableHandle_ = -1;
    bool firstShow_ = true;
    bool devicePartEnabled_ = false;

    QLineEdit* edSysName_;
    QListWidget* list_;
    QWidget* devicePart_;
    QWidget* phonePanel_;
    QWidget* networkPanel_;
    QLineEdit* edtPhoneEntry_;
    QToolButton* phoneButton_;
    QLineEdit* edtIpEdit_;
    QCheckBox* chkUseTCPIP_;
    QToolButton* btnTest_;
    QLabel* label3_;
    QPushButton* btnEdit_;
    QPushButton* btnDelete_;
    QPushButton* btnScan_;
    QPushButton* btnAdd_;
    QPushButton* button1_;
    QPushButton* btnCom_;
    QPushButton* button2_;
    QPushButton* btnClose_;
    QPushButton* btnHelp_;
};

// True while any editor scans.
bool scanRunning();

}  // namespace logger::tables::ui
