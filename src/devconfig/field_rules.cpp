/*
 * Checks entered text and converts it to the value to store, without touching an image or a
 * dialog. Whole-number fields share wholeNumber and differ in their limits, decimal fields go
 * through PruefeSingle, and fixed-width texts through imageText. Range checks compare values
 * rounded as the fields show them, yet return the unrounded number. Trailing blanks are ignored
 * throughout, whereas leading blanks are refused in numbers.
 */
#include "devconfig/field_rules.h"

#include "foundation/util/ansi.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace devconfig {

namespace {

// True for an empty text too: wholeNumber rules that out itself, while checkPhoneNumber relies on
// it to let a number be cleared. Digits of other scripts are refused.
bool allDigits(const QString& text) {
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// A non-empty text of digits as a whole number up to limit.
std::optional<std::uint32_t> wholeNumber(const QString& text, std::uint32_t limit) {
    const QString t = withoutTrailingBlanks(text);
    if (t.isEmpty() || !allDigits(t))
        return std::nullopt;
    bool ok = false;
    // The conversion reports failure beyond 64 bits, so a very long row of digits is refused
    // instead of wrapping to a small value.
    const qulonglong value = t.toULongLong(&ok);
    if (!ok || value > limit)
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

}  // namespace

QString withoutTrailingBlanks(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.left(end);
}

std::optional<float> PruefeSingle(const QString& text) {
    QString t = withoutTrailingBlanks(text);
    for (const QChar c : t) {
        // Without this filter the conversion below would also take exponents such as "1e5".
        const bool allowed = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+') ||
                             c == QLatin1Char(',') || c == QLatin1Char('-') || c == QLatin1Char('.');
        if (!allowed)
            return std::nullopt;
    }
    // Just the first comma is replaced: "1,5" becomes 1.5, but "1.5,0" becomes "1.5.0" and is
    // refused.
    const qsizetype comma = t.indexOf(QLatin1Char(','));
    if (comma >= 0)
        t[comma] = QLatin1Char('.');
    bool ok = false;
    const double value = QLocale::c().toDouble(t, &ok);
    // The range is tested as a double because converting a value outside the float range is
    // undefined.
    if (!ok || !std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
        return std::nullopt;
    return static_cast<float>(value);
}

std::optional<std::uint16_t> PruefeWord(const QString& text) {
    if (const auto v = wholeNumber(text, 65535))
        return static_cast<std::uint16_t>(*v);
    return std::nullopt;
}

QString numberText(double value) {
    return QString::number(value, 'f', 2);
}

double shownValue(double value) {
    // Formatting and parsing both use the C locale, so the round trip works under any system
    // language: 1.234 gives 1.23.
    return numberText(value).toDouble();
}

std::optional<QByteArray> imageText(const QString& text, int width) {
    const QString t = withoutTrailingBlanks(text);
    // An unmappable character converts to "?", so a question mark the user really typed has to be
    // exempt.
    for (const QChar c : t)
        if (c != QLatin1Char('?') && foundation::util::toAnsiByte(c) == '?')
            return std::nullopt;
    // Cutting first keeps the padding length from going negative: with width 5, "abc" gets two
    // blanks and "abcdefg" becomes "abcde".
    QByteArray bytes = foundation::util::toAnsi(t).left(width);
    bytes.append(QByteArray(width - bytes.size(), ' '));
    return bytes;
}

std::optional<std::uint16_t> checkPin(const QString& text) {
    if (const auto v = wholeNumber(text, 9999))
        return static_cast<std::uint16_t>(*v);
    return std::nullopt;
}

std::optional<std::uint8_t> checkQueryInterval(const QString& text) {
    const auto v = wholeNumber(text, 60);
    if (!v || (*v != 0 && *v < 10))
        return std::nullopt;
    return static_cast<std::uint8_t>(*v);
}

std::optional<QByteArray> checkPhoneNumber(const QString& text) {
    const QString t = withoutTrailingBlanks(text);
    if (!allDigits(t))
        return std::nullopt;
    return imageText(t, 16);
}

std::optional<std::uint8_t> checkAlarmGroup(const QString& text) {
    if (const auto v = wholeNumber(text, 250))
        return static_cast<std::uint8_t>(*v);
    return std::nullopt;
}

std::optional<float> checkInputMinimum(const QString& text, double shownMaximum) {
    const auto v = PruefeSingle(text);
    // With a shown maximum of 5.00, an entry of 4.996 is refused because it would show as 5.00,
    // while 4.994 passes and is stored unrounded.
    if (!v || !(shownValue(*v) < shownMaximum))
        return std::nullopt;
    return v;
}

std::optional<float> checkInputMaximum(const QString& text, double shownMinimum) {
    const auto v = PruefeSingle(text);
    if (!v || !(shownValue(*v) > shownMinimum))
        return std::nullopt;
    return v;
}

std::optional<float> checkDisplayBound(const QString& text, double shownOther) {
    const auto v = PruefeSingle(text);
    // Exact comparison works when shownOther has been rounded to two decimals in the same way.
    if (!v || shownValue(*v) == shownOther)
        return std::nullopt;
    return v;
}

}  // namespace devconfig
