#pragma once
// The checks of the configuration dialog's fields, as pure functions of the entered text: each gives
// the value to store, or nothing when the input is refused. A refused input leaves the working image
// unchanged; the field itself shows the refusal.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace devconfig {

// The text without trailing blanks.
QString withoutTrailingBlanks(const QString& text);

// Numbers: digits and "+", ",", "-", "." only; the first "," counts as "."; the whole text must be one
// number that a single-precision float holds.
std::optional<float> PruefeSingle(const QString& text);
// Words: digits only, at most 65535 (a larger number would keep only its low 16 bits).
std::optional<std::uint16_t> PruefeWord(const QString& text);

// A number as the fields show it: fixed point with two decimals.
QString numberText(double value);
// The value as the fields show it, read back: the value rounded to two decimals.
double shownValue(double value);

// Texts of the image are Windows-1252: a character the code page cannot hold is refused (it would be
// stored as "?"). The text without trailing blanks, padded with blanks to width bytes.
std::optional<QByteArray> imageText(const QString& text, int width);

// The general page.
std::optional<std::uint16_t> checkPin(const QString& text);           // 0..9999
std::optional<std::uint8_t> checkQueryInterval(const QString& text);  // 0 or 10..60
std::optional<QByteArray> checkPhoneNumber(const QString& text);      // digits, 16 bytes padded
std::optional<std::uint8_t> checkAlarmGroup(const QString& text);     // 0..250

// The channel page's ranges, each against the value the other field shows.
// Input range: the minimum must lie below the maximum, the maximum above the minimum.
std::optional<float> checkInputMinimum(const QString& text, double shownMaximum);
std::optional<float> checkInputMaximum(const QString& text, double shownMinimum);
// Display range: minimum and maximum must differ (a minimum above the maximum is allowed).
std::optional<float> checkDisplayBound(const QString& text, double shownOther);

}  // namespace devconfig
