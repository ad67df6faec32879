#pragma once
// The channel page ("&Kanalkonfiguration") of the configuration dialog: the channel choice and the
// tab "Kanal&parameter" with the sensor, ranges, unit, calibration words and description of one
// channel of the working image. The logging and alarm tabs stand beside it; their fields are filled by
// their own pages.

#include "devconfig/layout_rules.h"
#include "devconfig/sensor_rules.h"
#include "devconfig/services.h"
#include "devconfig/ui/field_binding.h"

#include <QWidget>

#include <array>
#include <functional>

class QComboBox;
class QGroupBox;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace devconfig {
class WorkingImage;
}

namespace devconfig::ui {

class ChannelPage : public QWidget {
    Q_OBJECT
public:
    struct Tables {
        const tIxonSensoren& sensors;
        const TEinheitDat& units;
    };
    // roadSensor: tells the frame that a road sensor is (or is no longer) configured, so that it
    // fixes (or frees) the device-wide choices.
    ChannelPage(WorkingImage& working, Tables tables, const DeviceConfigOpeners& openers,
                std::function<void(bool roadSensor)> roadSensor, QWidget* parent = nullptr);
    ~ChannelPage() override;

    // After a new working image: the channel choice, channel 1, the sensor list.
    void resetChannels();
    // The sensor list again (after the user sensors changed) and the current channel.
    void refreshSensors();
    int currentChannel() const { return channel_; }
    // `DisplayChannel` of the current channel; filling: the filling guard is set meanwhile.
    void DisplayChannel(bool filling);
    // The unit list from the unit table (records 1 to MaxRecs).
    void fillUnits();
    // The FBZ code of the image, an invalid code replaced by 0.
    void fillRoadSensorCode();
    void adapt(const DialogLayout& layout);

    // User actions, also run by the spinner and by tests.
    void cbChannelChange(int index);
    void stepChannel(int sign);
    void cbSensChange(const QString& name);
    void temperatureSwitch();
    // Runs a field's row on a text, as leaving the field does.
    StoreResult store(const char* fieldName, const QString& text);

    QTabWidget* notebook() const { return tabs_; }
    bool filling() const { return filling_; }
    // Re-evaluates the temperature switch: enabled while this page with its first tab is shown and the
    // unit is °C or °F.
    void updateTemperatureSwitch();

private:
    void buildRows();
    void FillCbSens();
    void applyEditRights(const EditRights& rights);
    void showRoadSensor(bool road);
    void setAllEnabled(bool on);
    void askCalibrationWords(int channel);
    void changed();

    WorkingImage& working_;
    Tables tables_;
    const DeviceConfigOpeners& openers_;
    std::function<void(bool)> roadSensor_;
    FieldRows rows_;
    int channel_ = 1;
    bool filling_ = false;
    bool sensorChanged_ = false;
    bool creating_ = true;

    QComboBox* cbChannel_;
    QToolButton* channelUp_;
    QToolButton* channelDown_;
    QTabWidget* tabs_;
    QComboBox* cbSens_;
    QComboBox* cbAnschluss_;
    QComboBox* cbPolar_;
    QComboBox* cbWerteB_;
    foundation::dialogs::TValidateEdit* edWerteMin_;
    foundation::dialogs::TValidateEdit* edWerteMax_;
    foundation::dialogs::TValidateEdit* edMessMin_;
    foundation::dialogs::TValidateEdit* edMessMax_;
    foundation::dialogs::TValidateEdit* edOffset_;
    foundation::dialogs::TValidateEdit* edAnsprech_;
    foundation::dialogs::TValidateEdit* edC12_;
    foundation::dialogs::TValidateEdit* edC76_;
    foundation::dialogs::TValidateEdit* edBeschreibung_;
    QComboBox* vcEinheit_;
    QToolButton* unitEditor_;
    QToolButton* spbtnFahrenheit_;
    QSpinBox* seNkStellen_;
    QGroupBox* gbEichwerte_;
    QGroupBox* gbFahrbahn_;
    QComboBox* comboBox1_;
    std::array<QGroupBox*, kAlarmGroupCount> alarmGroups_{};
};

}  // namespace devconfig::ui
