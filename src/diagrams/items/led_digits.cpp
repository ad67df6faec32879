#include "diagrams/items/led_digits.h"

#include "foundation/time/markers.h"
#include "foundation/util/short_strings.h"

#include <cmath>
#include <cstdio>
#include <span>

namespace diagrams::items {

namespace {

namespace mk = foundation::time;

// The form the row's own formatting gives, short enough to be a number for sure: a minus or not,
// digits, and a point with digits or not. Parsing it as a number costs a display more than the rest
// of taking a new value.
bool isPlainDecimal(const QString& text) {
    const qsizetype n = text.size();
    if (n > 30)
        return false;
    const auto digitsFrom = [&text, n](qsizetype i) {
        while (i < n && text[i] >= u'0' && text[i] <= u'9') ++i;
        return i;
    };
    const qsizetype first = n > 0 && text[0] == u'-' ? 1 : 0;
    qsizetype i = digitsFrom(first);
    if (i == first)
        return false;
    if (i == n)
        return true;
    if (text[i] != u'.')
        return false;
    const qsizetype decimals = i + 1;
    i = digitsFrom(decimals);
    return i == n && i > decimals;
}

// A text the row reads as a number: digits with at most one leading minus and one point.
bool isNumberText(const QString& text) {
    if (isPlainDecimal(text))
        return true;
    bool ok = false;
    static_cast<void>(text.toDouble(&ok));
    if (!ok) return false;
    for (const QChar c : text)
        if (!c.isDigit() && c != u'-' && c != u'.') return false;
    return true;
}

int integerDigits(const QString& numberText) {
    int n = 0;
    for (const QChar c : numberText) {
        if (c == u'.') break;
        if (c.isDigit()) ++n;
    }
    return n;
}

}  // namespace

QString ledDisplayText(double value, const DigitCounts& digits) {
    if (value == mk::kNoValue) return QStringLiteral("_____");
    if (value == mk::kNoNumber || value == mk::kPumpStart || value == mk::kPumpStop) return QStringLiteral("-");
    if (value == mk::kDeviceErrorK) return QStringLiteral("K");
    if (value == mk::kDeviceErrorD) return QStringLiteral("D");
    if (value == mk::kDeviceErrorX) return QStringLiteral("X");
    if (value == mk::kMarkerO) return QStringLiteral("O");
    // snprintf writes the decimal point of the C locale in force (a Qt program takes the system's):
    // a comma becomes a point, so the row reads the same in every locale.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%*.*f", int{digits.vk}, int{digits.nk}, value);
    return foundation::util::LoescheLeer(QString::fromLatin1(buffer)).replace(u',', u'.');
}

LedDigitRow::LedDigitRow(DigitCounts digits) : digits_(clampDigits(digits.vk, digits.nk)) {
    symbols_.fill(symbol::kBlank);
}

void LedDigitRow::show(double value) { spread(ledDisplayText(value, digits_)); }

QString LedDigitRow::reading() const {
    static constexpr char16_t kFigures[] = u"0123456789 -rEFdK";
    QString text;
    for (int i = 0; i < count(); ++i) {
        if (pointPos_ == i + 1)
            text += u'.';
        const std::uint8_t s = symbols_[static_cast<std::size_t>(i)];
        text += s < kSymbolCount ? QChar(kFigures[s]) : QChar(u' ');
    }
    if (pointPos_ == count() + 1)
        text += u'.';
    return text.trimmed();
}

void LedDigitRow::spread(const QString& text) {
    if (isNumberText(text))
        spreadNumber(text);
    else
        spreadLetters(text.left(count() + 1));
}

void LedDigitRow::spreadLetters(const QString& text) {
    symbols_.fill(symbol::kBlank);
    using namespace symbol;
    // The letters of each code, right to left.
    static constexpr std::uint8_t kErr[] = {kR, kR, kE};
    static constexpr std::uint8_t kNoNumber[] = {kMinus, kMinus, kMinus};
    static constexpr std::uint8_t kErrorK[] = {kR, kR, kE, kMinus, kK};
    static constexpr std::uint8_t kErrorX[] = {kR, kR, kE, kMinus, 2, kE};
    static constexpr std::uint8_t kOff[] = {kF, kF, 0};
    static constexpr std::uint8_t kDef[] = {kF, kE, kD};
    std::span<const std::uint8_t> rightToLeft = kErr;
    if (text == u"-")
        rightToLeft = kNoNumber;
    else if (text == u"K")
        rightToLeft = kErrorK;
    else if (text == u"X")
        rightToLeft = kErrorX;
    else if (text == u"O")
        rightToLeft = kOff;
    else if (text == u"D")
        rightToLeft = kDef;
    int i = count() - 1;
    for (const std::uint8_t s : rightToLeft) {
        if (i < 0) break;
        symbols_[static_cast<std::size_t>(i--)] = s;
    }
}

void LedDigitRow::spreadNumber(QString text) {
    const int n = count();
    negative_ = text.contains(u'-');
    if (integerDigits(text) + (negative_ ? 1 : 0) > n) {
        // Cutting digits off would show a different number; a row of minus signs says "does not fit".
        symbols_.fill(symbol::kBlank);
        for (int i = 0; i < n; ++i) symbols_[static_cast<std::size_t>(i)] = symbol::kMinus;
        pointPos_ = 0;
        negative_ = false;
        return;
    }
    text = text.left(n + 1);
    if (negative_) text.remove(text.indexOf(u'-'), 1);
    for (int i = 0; i + 1 < text.size() && text[i] == u'0' && text[i + 1] != u'.'; ++i) text[i] = u' ';
    if (text.size() > n + 1) text = text.right(n + 1);
    if (text.size() < n + 1) text = QString(n + 1 - text.size(), u' ') + text;
    if (const auto point = text.indexOf(u'.'); point >= 0) {
        text.remove(point, 1);
        pointPos_ = static_cast<std::uint8_t>(point + 1);
    }
    for (int i = n - 1; i >= 0; --i) {
        const QChar c = text.isEmpty() ? QChar(u' ') : text.back();
        if (!text.isEmpty()) text.chop(1);
        std::uint8_t s = symbol::kBlank;
        if (c == u' ' && negative_) {
            s = symbol::kMinus;
            negative_ = false;
        } else if (c.isDigit()) {
            s = static_cast<std::uint8_t>(c.digitValue());
        }
        symbols_[static_cast<std::size_t>(i)] = s;
    }
}

}  // namespace diagrams::items
