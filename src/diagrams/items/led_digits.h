#pragma once
// What a row of seven-segment digits shows for a value: the display text of the value (a fixed-point
// number, or a short code for a marker value) and how that text is spread over the digits, with the
// decimal point's place. Logic of `TLEDControl` (`NEUE_R_Zahl`, `neuezahl`) without a painter.

#include "diagrams/items/seven_segment.h"

#include <QString>

#include <array>
#include <cstdint>

namespace diagrams::items {

// The text a value is shown as (`NEUE_R_Zahl`): "_____" for no value, "-" for no number and the pump
// markers, "K", "D", "X", "O" for the device error markers; any other value with vk positions and
// nk decimals, without blanks, always with "." as the decimal point whatever the locale.
QString ledDisplayText(double value, const DigitCounts& digits);

class LedDigitRow {
public:
    explicit LedDigitRow(DigitCounts digits = {});

    const DigitCounts& digits() const { return digits_; }
    int count() const { return digits_.count(); }

    // Shows the value (`NEUE_R_Zahl`).
    void show(double value);
    // Spreads a display text over the digits (`neuezahl`). Letter codes are right-aligned and leave
    // the decimal point where the last number put it. A number whose integer digits and sign do not
    // fit the row shows a minus sign in every position and no point.
    void spread(const QString& text);

    // The symbol of digit i (0-based, left to right).
    std::uint8_t symbolAt(int i) const { return symbols_[static_cast<std::size_t>(i)]; }
    // The decimal point's place: it lies between digit pointPos - 1 and pointPos (1-based); 0 none.
    std::uint8_t pointPos() const { return pointPos_; }
    // The row read as text, left to right: each digit's figure, minus sign or letter (r E F d K), the
    // point in its place, blanks at either end left out ("12.50", "Err", "K-Err").
    QString reading() const;

private:
    void spreadLetters(const QString& text);
    void spreadNumber(QString text);

    DigitCounts digits_;
    std::array<std::uint8_t, kMaxDigits> symbols_;
    std::uint8_t pointPos_ = 0;
    bool negative_ = false;
};

}  // namespace diagrams::items
