#pragma once
// `TfrmAddSens`: creates, edits and deletes the user sensors of the sensor list one at a time, on a
// working copy of the record shown. Every move and closing save an edited record after a question;
// the sensor file is rewritten by every stored or deleted sensor. Modal.

#include "devconfig/record_navigation.h"
#include "logger/images/sensor_list.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace logger::setup {
class TEinheitDat;
}

namespace devconfig::ui {

class TfrmAddSens : public QDialog {
    Q_OBJECT
public:
    // unitEditor: the units editor behind "..." (disabled without it).
    TfrmAddSens(logger::images::tIxonSensoren& sensors, const logger::setup::TEinheitDat& units,
                std::function<void()> unitEditor = {}, QWidget* parent = nullptr);

    int position() const { return n_; }
    bool changed() const { return changed_; }
    const logger::images::SensorRecord& working() const { return work_; }
    QString headerText() const;
    QLineEdit* nameEdit() const { return name_; }
    QComboBox* kindList() const { return kinds_; }
    QComboBox* rangeList() const { return ranges_; }
    QComboBox* connectionList() const { return connection_; }
    QComboBox* polarityList() const { return polarity_; }
    QComboBox* unitList() const { return units_; }
    QLineEdit* inputMinEdit() const { return inputMin_; }
    QLineEdit* inputMaxEdit() const { return inputMax_; }
    QLineEdit* displayMinEdit() const { return displayMin_; }
    QLineEdit* displayMaxEdit() const { return displayMax_; }

    // As the user chooses and moves.
    void cbSensChange(int listIndex);
    void cbWerteBChange(int listIndex);
    // Each move saves first (and stays when nothing could be stored).
    void move(RecordMove move);
    void deleteClick();
    void closeClick();
    // "Datensatz speichern" (run before every move): false when nothing could be stored and the
    // record stays (an empty name).
    bool MultiDiaSpeedButton6Click();
    void displayCurrentRecord();
    // The cancel key and the close box save like "&Schliessen".
    void reject() override;

private:
    void fillRanges(std::uint8_t kind);
    void applyKind(std::uint8_t kind);
    void applyDefaultRange(std::uint8_t kind, std::optional<std::uint8_t> chosenRange);
    void showRanges();
    void selectUnit(const QString& unit);
    void refillUnits();
    void unlock();
    // A range field left: a valid number is stored and shown again, anything else refused.
    void rangeFieldLeft(QLineEdit* field, void (logger::images::SensorRecord::*set)(float));

    logger::images::tIxonSensoren& sensors_;
    const logger::setup::TEinheitDat& unitTable_;
    logger::images::SensorRecord work_;
    int n_ = 1;
    bool changed_ = false;
    bool filling_ = false;
    QLabel* header_ = nullptr;
    QLineEdit* name_ = nullptr;
    QComboBox* kinds_ = nullptr;
    QComboBox* ranges_ = nullptr;
    QComboBox* connection_ = nullptr;
    QComboBox* polarity_ = nullptr;
    QComboBox* units_ = nullptr;
    QLineEdit* inputMin_ = nullptr;
    QLineEdit* inputMax_ = nullptr;
    QLineEdit* displayMin_ = nullptr;
    QLineEdit* displayMax_ = nullptr;
};

// The program's sensor list in the dialog, modal over the active window.
void showUserSensors();

}  // namespace devconfig::ui
