#pragma once
// TfrmLEDSettings ("LED-Parameter"): the title, its alignment and colours and the digits before and
// after the point of one digital value display, tried out on a preview display. OK hands the preview's
// settings to the display; with "Standard" they also become the [LEDSETTINGS] defaults that every
// display made later starts with. Cancel changes nothing. Main thread.

#include <QDialog>

#include <cstdint>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace foundation::controls {
class TWin95SpeedButton;
}

namespace diagrams::ui {

class TColourCombo;
class TLED;

class TfrmLEDSettings : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 480;

    explicit TfrmLEDSettings(QWidget* parent = nullptr);

    // The display to edit: the preview and the fields take its settings.
    void setApplyLED(TLED& display);

    // OK: the display takes the preview's settings, and with "Standard" the defaults are written.
    void BitBtn4Click();

    TLED* preview() const { return LED1; }
    QLineEdit* titleEdit() const { return Diatitel; }
    QSpinBox* digitsBefore() const { return VK; }
    QSpinBox* digitsAfter() const { return NK; }
    QRadioButton* titleColourChoice() const { return titleColour_; }
    QRadioButton* backgroundChoice() const { return background_; }
    TColourCombo* colourCombo() const { return cbSelectC; }
    QCheckBox* standardBox() const { return SetStandard; }
    foundation::controls::TWin95SpeedButton* alignmentButton(std::uint8_t alignment) const;

private:
    void VKChange(int value);
    void NKChange(int value);
    void FarbwahlClick();
    void cbSelectCChange(std::uint32_t colour);
    void setPreviewAlignment(std::uint8_t alignment);
    void fitPreview();

    TLED* display_ = nullptr;
    QLineEdit* Diatitel;
    foundation::controls::TWin95SpeedButton* Win95SpeedButton1;  // left
    foundation::controls::TWin95SpeedButton* Win95SpeedButton2;  // centred
    foundation::controls::TWin95SpeedButton* Win95SpeedButton3;  // right
    QRadioButton* titleColour_;
    QRadioButton* background_;
    TColourCombo* cbSelectC;
    QWidget* previewFrame_;
    TLED* LED1;
    QSpinBox* VK;
    QSpinBox* NK;
    QCheckBox* SetStandard;
};

}  // namespace diagrams::ui
