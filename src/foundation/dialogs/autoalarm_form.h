#pragma once
// The settings of the automatic alarm printout ("Konfiguration der automatischen Ausdrucke"), opened
// from the options dialog. OK writes the four [RPDUNMORE] keys and reloads the printout's rules;
// "Abbrechen" writes nothing.

#include "foundation/settings/option_keys.h"

#include <QDialog>

class QDoubleSpinBox;
class QPushButton;
class QTimeEdit;

namespace foundation::dialogs {

class TfrmAutoalarmkonfig : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAutoalarmkonfig(QWidget* parent = nullptr);

    settings::AutoAlarmPrintSettings values() const;
    void OkClick();

private:
    QTimeEdit* tpAlarmDauer;
    QTimeEdit* tpVorskalierung;
    QDoubleSpinBox* edDeltaT;
    QDoubleSpinBox* edDeltaH;
    QPushButton* OkBtn;
};

}  // namespace foundation::dialogs
