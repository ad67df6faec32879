#pragma once
// The general page ("&Allgemein") of the configuration dialog: the device-wide fields of the working
// image, the display duration of the eight-channel logger and the notebook of baud rates, modem
// strings, GSM settings, alarm outputs and the group actuator's alarm settings.

#include "devconfig/layout_rules.h"
#include "devconfig/ui/field_binding.h"

#include <QWidget>

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QToolButton;

namespace devconfig {
class WorkingImage;
}

namespace devconfig::ui {

class GeneralPage : public QWidget {
    Q_OBJECT
public:
    GeneralPage(WorkingImage& working, QWidget* parent = nullptr);
    ~GeneralPage() override;

    // Fills the page's fields (the first step of filling the dialog). A device type byte 0 is set to 1
    // first; the result says whether that happened.
    bool fill();
    // `FillGruppenAktor`: the group actuator's settings; the configuration-changed flag stays as it was.
    void FillGruppenAktor();
    // `FillForNewIxonDevice`: the inner page of the "Alarm" tab and, on the newer eight-channel
    // logger, its four outputs.
    void FillForNewIxonDevice();
    // Shows what the layout names (the kind's part of `SwitchForIxonTyp`).
    void adapt(const DialogLayout& layout);
    // The operating mode choice: fixed by device type or road sensor.
    void setOperatingModeEnabled(bool on);
    void showOperatingMode();
    // The communication choice: a road sensor selects "RS232" and fixes it.
    void setRoadSensor(bool on);

    // The display duration spinner, also run from code: sign +1 up, -1 down.
    void stepDisplayDuration(int sign);
    std::uint16_t displayDuration() const { return displayDuration_; }

    QTabWidget* notebook() const { return tabs_; }
    // The name field without trailing blanks.
    QString deviceName() const;
    // Runs a field's row on a text, as leaving the field does.
    StoreResult store(const char* fieldName, const QString& text);

private:
    void buildRows();
    void showDisplayDuration();
    void outputActiveClicked(int n, bool on);
    void centralActuatorClicked(int n, bool on);
    void changed();

    WorkingImage& working_;
    FieldRows rows_;
    bool filling_ = false;
    std::uint16_t displayDuration_ = 1000;

    QLineEdit* edCanID_;
    foundation::dialogs::TValidateEdit* edIxonName_;
    QComboBox* cbModus_;
    QComboBox* cbKom_;
    QWidget* modusPanel_;
    QWidget* komPanel_;
    QWidget* durationPanel_;
    QLabel* durationLabel_;
    QTabWidget* tabs_;
    QComboBox* cbBaud_;
    QComboBox* cbCanBaud_;
    foundation::dialogs::TValidateEdit* edModemInit_;
    foundation::dialogs::TValidateEdit* edModemEnde_;
    foundation::dialogs::TValidateEdit* edPinCode_;
    foundation::dialogs::TValidateEdit* edAbfrageInt_;
    foundation::dialogs::TValidateEdit* edTel1_;
    foundation::dialogs::TValidateEdit* edTel2_;
    QStackedWidget* alarmPages_;
    QCheckBox* zentralaktor_;
    QSpinBox* seAktorKanal_;
    std::array<QCheckBox*, 4> cbOut_{};
    std::array<QWidget*, 4> outPanel_{};
    std::array<QSpinBox*, 4> ausgangGruppe_{};
    std::array<QCheckBox*, 4> cbZent_{};
    foundation::dialogs::TValidateEdit* edAlarmgruppe_;
    QCheckBox* cbAlarmverhalten_;
    QCheckBox* cbTestHeartBeat_;
};

}  // namespace devconfig::ui
