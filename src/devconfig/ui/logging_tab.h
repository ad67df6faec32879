#pragma once
// The tab "&Loggingparameter" of the channel page: logging mode, memory organisation, the stored
// values, sample and storage rate on their spinners, start of storage, the logger's own display and
// the particle counter button of the eight-channel logger. Every control writes the working image's
// current channel at once.

#include "devconfig/layout_rules.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QGroupBox;
class QToolButton;

namespace foundation::dialogs {
class TDateTimeSpinEdit;
}
namespace logger::images {
class tIxonSensoren;
}
namespace logger::setup {
class TEinheitDat;
}

namespace devconfig {
class WorkingImage;
}

namespace devconfig::ui {

class LoggingTab : public QWidget {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void()> changed;         // the configuration changed
        std::function<void()> alarmEnabling;   // re-run the alarm page's enabling
        std::function<void()> storageStepped;  // the alarm delay text follows the storage rate
        std::function<void()> particleDone;    // refill the sensor list and show the channel again
    };
    LoggingTab(WorkingImage& working, const logger::images::tIxonSensoren& sensors,
               const logger::setup::TEinheitDat& units, Hooks hooks, QWidget* parent = nullptr);

    // Step 6 of showing a channel.
    void fill(int channel);
    void adapt(const DialogLayout& layout, int kind);
    void setAllEnabled(bool on);

    // User actions, also run by tests.
    void stepSampleRate(int sign);
    void stepStorageRate(int sign);
    void storageBoxClicked(std::uint8_t bit, bool checked);
    void loggingModeChosen(std::uint8_t mode);
    void memoryChosen(std::uint8_t memory);
    void displayChosen(std::uint8_t display);
    void particleButton(bool pressed);

    QString sampleText() const;
    QString storageText() const;
    QString memoryFullText() const;

private:
    bool particle() const;
    bool roadSensor() const;
    void showRates();
    void showStorageBoxes(std::uint8_t bits);
    void showLoggingMode(std::uint8_t mode);
    void showMemoryFull();
    void switchStartField();
    void setCaptions();
    void touched();

    WorkingImage& working_;
    const logger::images::tIxonSensoren& sensors_;
    const logger::setup::TEinheitDat& units_;
    Hooks hooks_;
    int channel_ = 1;
    bool settingBoxes_ = false;
    bool startGuard_ = false;

    std::array<QRadioButton*, 3> loggingMode_{};
    std::array<QRadioButton*, 2> memory_{};
    std::array<QCheckBox*, 4> storageBoxes_{};  // Mittel, Max, Min, Summe
    std::array<QRadioButton*, 2> display_{};
    QGroupBox* gbDisplay_;
    QLabel* sampleCaption_;
    QLabel* sampleValue_;
    QLabel* storageCaption_;
    QLabel* storageValue_;
    QLabel* memoryFull_;
    std::array<QToolButton*, 4> spinners_{};  // sample up, down, storage up, down
    foundation::dialogs::TDateTimeSpinEdit* edStartSpeicherung_;
    QPushButton* btnPartikel_;
};

}  // namespace devconfig::ui
