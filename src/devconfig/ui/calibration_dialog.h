#pragma once
// The calibration words of a sensor pair that needs them (C12 and C76 of the pair's even channel),
// asked by the channel page when such a sensor is chosen.

#include <QDialog>

#include <cstdint>
#include <optional>
#include <utility>

namespace foundation::dialogs {
class TValidateEdit;
}

namespace devconfig::ui {

class Tfrmc12c76 : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmc12c76(QWidget* parent = nullptr);

    void setC12Value(std::uint16_t word);
    void setC76Value(std::uint16_t word);
    std::uint16_t getC12Value() const { return c12_; }
    std::uint16_t getC76Value() const { return c76_; }

    // The checks of the two edits (`PruefeWord`): a word from digits, trailing blanks left out, at
    // most 65535; a refused text keeps the stored word. True when taken.
    bool takeC12Text(const QString& text);
    bool takeC76Text(const QString& text);

    foundation::dialogs::TValidateEdit* c12Edit() const { return edC12_; }
    foundation::dialogs::TValidateEdit* c76Edit() const { return edC76_; }

private:
    foundation::dialogs::TValidateEdit* edC12_;
    foundation::dialogs::TValidateEdit* edC76_;
    std::uint16_t c12_ = 0;
    std::uint16_t c76_ = 0;
};

// The dialog, modal, preset with the words: the new words on OK.
std::optional<std::pair<std::uint16_t, std::uint16_t>> askCalibrationWords(int channel, std::uint16_t c12,
                                                                           std::uint16_t c76);

}  // namespace devconfig::ui
