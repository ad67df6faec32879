#include "events/alarms/pruefe_double.h"

namespace events::alarms {

std::optional<double> PruefeDouble(const QString& text) {
    QString t = text;
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    for (const QChar c : t) {
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!digit && c != QLatin1Char('+') && c != QLatin1Char(',') && c != QLatin1Char('-') &&
            c != QLatin1Char('.'))
            return std::nullopt;
    }
    const qsizetype comma = t.indexOf(QLatin1Char(','));
    if (comma >= 0)
        t[comma] = QLatin1Char('.');
    bool ok = false;
    // Empty or blank text gets this far and fails here, as does "1,2,3", whose second comma is
    // still there.
    const double value = t.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

}  // namespace events::alarms
