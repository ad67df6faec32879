/*
 * Converts between the text of an INI value and numbers, independent of the system's locale.
 * Parsers return no value for text they cannot accept, which leaves the choice of a default to the
 * caller.
 */
#include "foundation/settings/ini_values.h"

#include <QLocale>

#include <cmath>

namespace foundation::settings {

std::optional<std::int32_t> parseIniLong(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        return std::nullopt;
    }
    // Only digits with an optional sign: toLongLong alone would also take "0x1F" style prefixes in
    // some bases and blanks inside.
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (!(c.isDigit() && c.unicode() < 0x80) && !(i == 0 && (c == u'-' || c == u'+'))) {
            return std::nullopt;
        }
    }
    // A lone sign passes the loop above and fails here. Parsing in 64 bits lets the range test see
    // 2147483648 and refuse it rather than wrap.
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok, 10);
    if (!ok || v < INT32_MIN || v > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(v);
}

std::optional<std::int16_t> parseIniInteger(const QString& text) {
    const auto v = parseIniLong(text);
    if (!v) {
        return std::nullopt;
    }
    // Keeps the low 16 bits as a signed number: 40000 gives -25536, and -1 stays -1.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(*v) & 0xFFFFu));
}

std::optional<double> parseIniFloat(const QString& text) {
    QString t = text.trimmed();
    // Only the first comma is replaced, so "1,5" gives 1.5 while "1,234,5" fails to parse.
    const qsizetype comma = t.indexOf(u',');
    if (comma >= 0) {
        t[comma] = u'.';
    }
    bool ok = false;
    const double v = t.toDouble(&ok);  // locale-independent, no group separators
    if (!ok || !std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

QString formatIniFloat(double value) {
    // Uses the fewest digits that read back as the same double, so 0.1 is stored as "0.1".
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString formatIniFloatComma(double value) {
    QString text = formatIniFloat(value);
    const qsizetype dot = text.indexOf(u'.');
    // Whole numbers such as 5 have no dot and stay as they are.
    if (dot >= 0) {
        text[dot] = u',';
    }
    return text;
}

}  // namespace foundation::settings
