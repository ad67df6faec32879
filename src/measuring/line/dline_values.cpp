// The data line: conversion between values and stored words, line kinds, channel activity and
// value texts.
#include "measuring/line/dline.h"
#include "measuring/line/line_kind.h"
#include "measuring/line/word_scale.h"

#include <QLocale>

namespace ft = foundation::time;

namespace measuring::line {

// Only a line that keeps words and also has a channel object takes the channel's display range;
// any other gets -1000 to 1000. Both berechneWordValue and BerechneFloatValue take their limits
// from here, so a change to the range shifts the value read from words already stored.
TDLine::Range TDLine::wordRange() const {
    const auto c = KanalRecord != nullptr ? KanalRecord->channelObject() : nullptr;
    if (getIsNormalChannel() && c != nullptr) {
        return {c->getDarstellungsgroesse_min(), c->getDarstellungsgroesse_max()};
    }
    return {-1000.0f, 1000.0f};
}

std::uint16_t TDLine::berechneWordValue(double value) const {
    const Range r = wordRange();
    return valueToWord(value, r.low, r.high);
}

double TDLine::BerechneFloatValue(std::uint16_t word) const {
    const Range r = wordRange();
    return wordToValue(word, r.low, r.high, true);
}

// The limits come from the sample store instead of wordRange(), so a merge word must not be read
// with BerechneFloatValue.
double TDLine::BerechneMergeFloatValue(std::uint16_t word) const {
    const auto s = samples();
    return wordToValue(word, s->MergeDarstMin, s->MergeDarstMax, false);
}

// True for channel numbers from 0 up, but also for the derived codes -10, -11 and -13, so a normal
// channel can have a negative number.
bool TDLine::getIsNormalChannel() const {
    return KanalRecord != nullptr && keepsWords(KanalRecord->device(), KanalRecord->channel());
}

bool TDLine::getisFormel() const {
    return KanalRecord != nullptr && isFormulaKind(KanalRecord->device(), KanalRecord->channel());
}

bool TDLine::getisHalvorMittel() const {
    const std::int16_t d = getGeraet();
    return KanalRecord != nullptr && (d == kMean || d == kStdDeviation || d == kMeanTurbulence);
}

bool TDLine::getIsSumme() const {
    return KanalRecord != nullptr && getGeraet() == kSum;
}
bool TDLine::getisPDWertLine() const {
    return KanalRecord != nullptr && getGeraet() == kComfort;
}
bool TDLine::getIsTurbulenzLine() const {
    return KanalRecord != nullptr && getGeraet() == kTurbulence;
}

// Channel 100 is still a base channel and 200 still a minimum partner; these bounds must agree
// with baseChannel(), which maps both 105 and 205 to 5.
bool TDLine::isBrannorMinKanal() const {
    const std::int16_t ch = getKanalNumber();
    return ch > 100 && ch <= 200;
}

bool TDLine::isBrannorMaxKanal() const {
    return getKanalNumber() > 200;
}
bool TDLine::IsBrannorMinMaxKanal() const {
    return isBrannorMinKanal() || isBrannorMaxKanal();
}
std::int16_t TDLine::GetBrannorBasisKanal() const {
    return baseChannel(getKanalNumber());
}

// The flag decides only for lines that keep no words. For the others it is ignored, and the
// channel's own settings give the answer.
bool TDLine::IstKanalAktiviert(std::uint8_t flag) const {
    if (!getIsNormalChannel()) {
        return flag != 0;
    }
    // KanalRecord needs no test here, because getIsNormalChannel() is false without a record.
    const auto c = KanalRecord->channelObject();
    if (KanalRecord->inUse() == 0 || c == nullptr || c->getLoggingModus() == 0) {
        return false;
    }
    const std::uint8_t mode = c->getSpeicherModus();
    if (isBrannorMinKanal()) {
        return (mode & 4) != 0;
    }
    if (isBrannorMaxKanal()) {
        return (mode & 2) != 0;
    }
    // A base channel counts as active with bit 1 or bit 8. With mode 5 (4 + 1) the base channel
    // and its minimum partner are active, but the maximum partner is not.
    return (mode & (1 | 8)) != 0;
}

namespace {

// "%.nf" with the locale's decimal separator and no group separators.
QString fixed(double value, int decimals) {
    QLocale locale;
    // The option is set on a local QLocale object, so the program's default locale keeps its group
    // separators.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', decimals);
}

}  // namespace

QString TDLine::MyFormat(double value) const {
    if (ft::compWrongData(value)) {
        return QStringLiteral("- - -");
    }
    QString text = fixed(value, getNkStellen()) + QLatin1Char(' ');
    // The XML form needs a decimal point and no blank, so "21,5 " becomes "21.5". The marker text
    // above has already returned and keeps its blanks.
    if (services().options.isWendrikXML) {
        text.replace(QLatin1Char(','), QLatin1Char('.'));
        text.remove(QLatin1Char(' '));
    }
    return text;
}

// Unlike MyFormat, this gives a single dash for a marker and pays no attention to isWendrikXML.
QString TDLine::FormatIt(double value) const {
    if (ft::compWrongData(value)) {
        return QStringLiteral("-");
    }
    return fixed(value, getNkStellen()) + QLatin1Char(' ');
}

double TDLine::GetValue(std::uint8_t kind) const {
    switch (kind) {
        case 0:
            return getLastValue();
        case 1:
            return KanalRecord != nullptr ? KanalRecord->lowerLimit() : ft::kNoValue;
        case 2:
            return KanalRecord != nullptr ? KanalRecord->upperLimit() : ft::kNoValue;
        case 3:
            return GetPreMin();
        case 4:
            return GetPreMax();
        // An unknown kind gives the same marker as a missing record, so getFormated needs no error
        // path of its own.
        default:
            return ft::kNoValue;
    }
}

QString TDLine::getFormated(std::uint8_t kind) const {
    return MyFormat(GetValue(kind));
}

std::int32_t TDLine::GetLastTime() const {
    // Held over the pending check, the count and the read, so that all three see the same state.
    std::lock_guard guard(Lock());
    // A pending sample takes precedence over the stored ones, even when there are none yet.
    if (samples_.PendingValid != 0) {
        return samples_.PendingSample.Zeit;
    }
    const std::int32_t count = getAnzahl();
    return count > 0 ? getDatenTime(count) : ft::kInvalidTime;
}

namespace {

// The unit of a temperature line as the MKT report compares it: upper case, no blanks.
QString temperatureUnit(const TDLine& line) {
    return line.getErstelletext(0x08).toUpper().remove(QLatin1Char(' '));
}

}  // namespace

double TDLine::ValueInK(double value) const {
    const QString unit = temperatureUnit(*this);
    if (unit == QStringLiteral("°C")) {
        return value + kKelvinOffset;
    }
    if (unit == QStringLiteral("°F")) {
        // Multiplying before dividing keeps this in floating point; 5 / 9 on its own would be
        // integer division and give 0. 77 °F gives 45 * 5 / 9 = 25 above the offset.
        return (value - 32) * 5 / 9 + kKelvinOffset;
    }
    return value;
}

// Inverse of ValueInK, and both must know the same units; a unit other than °C or °F passes
// through unchanged in both directions.
double TDLine::MKTinLineDim(double kelvin) const {
    const QString unit = temperatureUnit(*this);
    if (unit == QStringLiteral("°C")) {
        return kelvin - kKelvinOffset;
    }
    if (unit == QStringLiteral("°F")) {
        return (kelvin - kKelvinOffset) * 1.8 + 32;
    }
    return kelvin;
}

// The unit is handed back trimmed and in upper case even when the answer is false. Only outer
// blanks are removed, so "l / s" does not match.
bool TDLine::isLSOrM3S(QString& unit) const {
    unit = getErstelletext(0x08).trimmed().toUpper();
    return unit == QStringLiteral("L/S") || unit == QStringLiteral("M³/S") ||
           unit == QStringLiteral("M³/H") || unit == QStringLiteral("L/MIN");
}

}  // namespace measuring::line
