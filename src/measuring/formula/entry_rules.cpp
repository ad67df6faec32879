/*
 * Text and number helpers for formula entry that keep no state between calls. Refused input comes
 * back as nullopt, while a limit that is not set is the kNoValue marker, which parseLimit,
 * limitsFit and limitText treat alike. The humidity functions take operator and unit from one
 * table.
 */
#include "measuring/formula/entry_rules.h"

#include "foundation/time/markers.h"
#include "foundation/util/ansi.h"

#include <array>

namespace measuring::formula {

namespace {

using foundation::time::kNoValue;

struct HumidityKind {
    const char* op;
    const char* unit;
};
// The position is the kind, so the order must not change. The blanks in op keep the operator apart
// from the names around it.
constexpr std::array<HumidityKind, 3> kHumidityKinds{{
    {" AH ", "g/m³"},
    {" AHKG ", "g/Kg"},
    {" TP ", "°C"},
}};

}  // namespace

QString comparableFormula(const QString& text) {
    QString t = text;
    t.remove(QLatin1Char(' '));
    const qsizetype semi = t.indexOf(QLatin1Char(';'));
    if (semi >= 0) {
        t.truncate(semi);
    }
    return foundation::util::upperAnsi(t);
}

std::optional<QString> storedFormula(const QString& text) {
    const qsizetype semi = text.indexOf(QLatin1Char(';'));
    const qsizetype body = semi >= 0 ? semi : text.size();
    if (body > kFormulaBodyLength) {
        return std::nullopt;
    }
    // At most 49 characters stand before the first ";" here, so the cut can drop only that ";" and
    // what follows it.
    QString stored = text.left(kFormulaBodyLength);
    if (!stored.endsWith(QLatin1Char(';'))) {
        stored += QLatin1Char(';');
    }
    return stored;
}

std::optional<double> parseLimit(const QString& text) {
    QString t = text;
    while (t.endsWith(QLatin1Char(' '))) {
        t.chop(1);
    }
    if (t.isEmpty()) {
        return kNoValue;
    }
    for (const QChar c : t) {
        if (!c.isDigit() && !QStringLiteral("+,-.").contains(c)) {
            return std::nullopt;
        }
    }
    const qsizetype comma = t.indexOf(QLatin1Char(','));
    if (comma >= 0) {
        t[comma] = QLatin1Char('.');
    }
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok) {
        return std::nullopt;
    }
    return value;
}

bool limitsFit(double lower, double upper) {
    return lower == kNoValue || upper == kNoValue || upper >= lower;
}

QString limitText(double value) {
    return value == kNoValue ? QString() : QString::number(value, 'f', 2);
}

QString humidityFormula(const QString& humidity, const QString& temperature, int kind) {
    if (kind < 0 || kind >= static_cast<int>(kHumidityKinds.size()) || humidity.isEmpty() ||
        temperature.isEmpty()) {
        return {};
    }
    return humidity + QString::fromLatin1(kHumidityKinds[static_cast<std::size_t>(kind)].op) + temperature;
}

QString humidityUnit(int kind) {
    if (kind < 0 || kind >= static_cast<int>(kHumidityKinds.size())) {
        return {};
    }
    return QString::fromUtf8(kHumidityKinds[static_cast<std::size_t>(kind)].unit);
}

}  // namespace measuring::formula
