#pragma once
// The radio-modem settings dialog ("Funkmodem (Dect) Einstellungen"), opened by the serial settings
// dialog. Every change is written at once; "Ok" and "Abbrechen" only close the dialog.

#include <QDialog>

class QCheckBox;
class QSpinBox;
class QWidget;

namespace logger::protocol {

class TSiemensModemSettingsForm : public QDialog {
    Q_OBJECT
public:
    explicit TSiemensModemSettingsForm(QWidget* parent = nullptr);

    QCheckBox* useDectLineBox() const { return useDectLine_; }
    QCheckBox* useCharDelayBox() const { return useCharDelay_; }
    QSpinBox* factorEdit() const { return factor_; }
    QSpinBox* pauseAfterQueryEdit() const { return pauseAfterQuery_; }
    QSpinBox* pauseAfterAddressEdit() const { return pauseAfterAddress_; }
    QSpinBox* charDelayEdit() const { return charDelay_; }
    QWidget* settingsPanel() const { return panel_; }

private:
    void updateEnabled();

    QCheckBox* useDectLine_;
    QWidget* panel_;
    QSpinBox* factor_;
    QSpinBox* pauseAfterQuery_;
    QSpinBox* pauseAfterAddress_;
    QCheckBox* useCharDelay_;
    QSpinBox* charDelay_;
};

}  // namespace logger::protocol
