#pragma once
// The tab "&Alarmierung" of the channel page: relay mode and central actuator, limits, pre-alarms,
// hysteresis, alarm moment and delay, analog output and alarm output. The groups shown and the group
// each shared control sits in follow the device's kind and generation.

#include "devconfig/alarm_rules.h"
#include "devconfig/layout_rules.h"
#include "devconfig/ui/field_binding.h"

#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSpinBox;

namespace devconfig {
class WorkingImage;
}
namespace logger::setup {
class TEinheitDat;
}

namespace devconfig::ui {

class AlarmTab : public QWidget {
    Q_OBJECT
public:
    AlarmTab(WorkingImage& working, const logger::setup::TEinheitDat& units, std::function<void()> changed,
             QWidget* parent = nullptr);

    // Steps 7 and 11 of showing a channel.
    void fill(int channel);
    void adapt(const DialogLayout& layout);
    // The enabling of the current generation (after the logging mode or relay mode changed).
    void switchFields();
    // The alarm delay text (also after a storage-rate step).
    void showDelayText();
    void setAllEnabled(bool on);

    // User actions, also run by tests.
    void relayModeChosen(int index);
    StoreResult store(const char* fieldName, const QString& text);
    void alarmDelayChosen(int delay);
    void alarmOutputBox(bool checked);
    void activationBoxes();

    QGroupBox* group(AlarmGroup g) const { return groups_[static_cast<int>(g)]; }

signals:
    // Posted after a refused central-actuator mode; shows StResIxonCFGRelaisError.
    void relayRefused();

private:
    tIxon200Kanal* channel() const;
    int kind() const;
    bool newGeneration() const;
    void buildRows();
    void moveShared(const DialogLayout& layout);
    void apply(const LimitEnabling& e);
    void showRelayRefused();

    WorkingImage& working_;
    const logger::setup::TEinheitDat& units_;
    std::function<void()> changed_;
    FieldRows rows_;
    int channel_ = 1;
    bool filling_ = false;
    std::array<QGroupBox*, kAlarmGroupCount> groups_{};

    QComboBox* cbRelaisModus_;
    QCheckBox* cbIx200VorAlarm_;
    foundation::dialogs::TValidateEdit* seAlarmMin_;
    foundation::dialogs::TValidateEdit* seAlarmMax_;
    foundation::dialogs::TValidateEdit* seAlarmMin2_;
    foundation::dialogs::TValidateEdit* seAlarmMax2_;
    foundation::dialogs::TValidateEdit* seHysterese1_;
    QLabel* lblHystUnit_;
    QLabel* lblMinUnit_;
    QLabel* lblMaxUnit_;
    foundation::dialogs::TValidateEdit* algroup_;
    foundation::dialogs::TValidateEdit* preAlGroup_;
    std::array<QRadioButton*, 2> moment_{};
    QSpinBox* seAlarmSupress_;
    QLabel* lblAlarmDelay_;
    std::array<QRadioButton*, 3> analog_{};
    foundation::dialogs::TValidateEdit* seAusgabeMin_;
    foundation::dialogs::TValidateEdit* seAusgabeMax_;
    foundation::dialogs::TValidateEdit* seFuehlerBruchstrom_;
    QCheckBox* cbAlarmausgang_;
    QSpinBox* seAlarmKanal_;
    QCheckBox* cbAlarm_;
    QCheckBox* cbVorAlarm_;
    QWidget* limitsBox_;
    QWidget* groupBox_;
    QWidget* hysteresisBox_;
    QWidget* outputBox_;
};

}  // namespace devconfig::ui
