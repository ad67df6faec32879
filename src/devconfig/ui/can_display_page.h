#pragma once
// The page "Candisplay Konfiguration" of the configuration dialog: the CAN display's device-wide
// settings and, for each of its four displays, the logger channel it shows with label, display mode
// and alarm boxes. Choosing a channel copies the channel's settings into the display's image.

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace logger {
class LineList;
}
namespace logger::setup {
class TEinheitDat;
class DArudezo;
}  // namespace logger::setup
namespace logger::tables {
class TSystemtabelle;
class tIxonArray;
}  // namespace logger::tables
namespace logger::images {
class tIxonSensoren;
}  // namespace logger::images

namespace devconfig {
class WorkingImage;
}

namespace devconfig::ui {

class CanDisplayPage : public QWidget {
    Q_OBJECT
public:
    struct Sources {
        logger::tables::TSystemtabelle& tables;
        const logger::images::tIxonSensoren& sensors;
        const logger::setup::TEinheitDat& units;
        logger::setup::DArudezo* setup;
        logger::LineList* lines;
    };
    CanDisplayPage(WorkingImage& working, Sources sources, QWidget* parent = nullptr);

    void setNetwork(const logger::tables::tIxonArray* network) { network_ = network; }
    // `fillCanDisplaySettings`; the configuration-changed flag is kept as it was, also on a throw.
    void fillCanDisplaySettings();

    // User actions, also run by tests (n: display 1 to 4).
    void chooseChannel(int n, int index);
    void chooseMode(int tag);
    void labelEdited(int n, const QString& text);
    void alarmBox(int n, std::uint8_t bit, bool checked);
    void activeDisplays(int count);
    void brightness(int index);
    void stepBrightness(int sign);
    void tone(int tone);

    QComboBox* channelChoice(int n) const { return displays_[n - 1].channel; }
    QTabWidget* displayTabs() const { return tabs_; }
    QString memoText() const;

private:
    struct Display {
        QComboBox* channel = nullptr;
        QLineEdit* label = nullptr;
        std::array<QRadioButton*, 4> modes{};  // Mittelwert, Minwert, Maxwert, Summe
        QGroupBox* activeAlarms = nullptr;
        QGroupBox* alarmDisplay = nullptr;
        std::array<QCheckBox*, 4>
            alarmBoxes{};  // active alarm, active pre-alarm, shown alarm, shown pre-alarm
    };
    void buildDisplay(int n);
    void fillKanalAuswahl();
    void ZeigeAktuelleKanaele();
    void FillMemo1(int n);
    void enableTabs();
    void enableModes(int n, std::uint8_t storageMode);
    void checkMode(int n, std::uint8_t mode);
    bool inNetwork(std::int32_t canId) const;
    void touched();

    WorkingImage& working_;
    Sources sources_;
    const logger::tables::tIxonArray* network_ = nullptr;
    bool filling_ = false;

    QSpinBox* aktKanaele_;
    QComboBox* displayHell_;
    QSpinBox* alarmton_;
    QSpinBox* alarmfrequenz_;
    QSpinBox* alarmpause_;
    QSpinBox* messwertluecken_;
    QCheckBox* checkBox1_;
    QTabWidget* tabs_;
    std::array<Display, 4> displays_{};
    QPlainTextEdit* memo1_;
};

}  // namespace devconfig::ui
