#pragma once
// "Servicemenü": the chosen rates and sensor programmed into every channel of many loggers of one
// network at once, and "Wiederherstellen" to program the recorded old values back. The work is done
// by ServiceMenu; this window holds the choices and the buttons.

#include "devconfig/programming_run.h"
#include "devconfig/service_menu.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QWidget;

namespace devconfig::ui {

// What the service menu works with; tools are taken for each run.
struct ServiceMenuEnvironment {
    logger::tables::TSystemtabelle& tables;
    logger::setup::DArudezo* setup;
    const service::tIxonSensoren& sensors;
    const service::TEinheitDat& units;
    TRestoreList& restoreList;
    std::function<ProgrammingTools()> tools;
};

class TServiceMenuForm : public QDialog {
    Q_OBJECT
public:
    explicit TServiceMenuForm(ServiceMenuEnvironment environment, QWidget* parent = nullptr);
    ~TServiceMenuForm() override;

    void SetConnectionHandle(std::int32_t handle) { menu_.SetConnectionHandle(handle); }
    void SetIxonArray(logger::tables::tIxonArray& network);
    void SetService(bool on);

    // "Programmieren" and "Wiederherstellen".
    void BitBtn1Click();
    void BitBtn2Click();
    void DoEnableProgBtn();
    void RestChanged();
    // The spinners: sign > 0 up, otherwise down.
    void stepSampleRate(int sign);
    void stepStorageRate(int sign);

    QListWidget* deviceList() const { return lbIxonList_; }
    QCheckBox* ratesBox() const { return cbRates_; }
    QCheckBox* sensorBox() const { return cbSensor_; }
    QComboBox* sensorChoice() const { return cbSens_; }
    QPushButton* programButton() const { return btnProgram_; }
    QPushButton* restoreButton() const { return btnRestore_; }
    QLabel* sampleRateText() const { return seAbtastRate_; }
    QLabel* storageRateText() const { return seSpeicherRate_; }
    const ServiceMenu& menu() const { return menu_; }

private:
    // The choices of the controls into the menu's choice.
    void takeChoice();
    std::vector<int> selectedPositions() const;
    void showRates();
    void enablePanels();

    ServiceMenuEnvironment env_;
    ServiceMenu menu_;
    QListWidget* lbIxonList_;
    QCheckBox* cbRates_;
    QWidget* ratePanel_;
    QLabel* seAbtastRate_;
    QLabel* seSpeicherRate_;
    QCheckBox* cbSensor_;
    QWidget* sensorPanel_;
    QComboBox* cbSens_;
    QPushButton* btnProgram_;
    QPushButton* btnRestore_;
};

// The program's service menu for the network, through the connection, in service mode; modal.
void showServiceMenu(std::int32_t connectionHandle, logger::tables::tIxonArray& network);

}  // namespace devconfig::ui
