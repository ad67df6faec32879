/*
 * Turns typed text into a number, files a number under the settings field its tag selects, and
 * supplies the time axis's interval names. Both input functions report refusal through their
 * result, and a refused number leaves the settings as they were.
 */
#include "diagrams/axis/scaling_input.h"

#include <QLocale>

namespace diagrams {

std::optional<double> axisNumberFromText(const QString& text) {
    const QString trimmed = text.trimmed();
    bool ok = false;
    double value = QLocale::c().toDouble(trimmed, &ok);
    if (ok)
        return value;
    const qsizetype comma = trimmed.indexOf(QLatin1Char(','));
    if (comma < 0)
        return std::nullopt;
    // Only the first comma is replaced: "2,5" is retried as "2.5", while a second comma stays and
    // makes this reading fail.
    QString withPoint = trimmed;
    withPoint[comma] = QLatin1Char('.');
    value = QLocale::c().toDouble(withPoint, &ok);
    if (ok)
        return value;
    return std::nullopt;
}

bool storeAxisNumber(YAxisSet& settings, int tag, double value) {
    // The hundreds only tell the axis, so 203 and 303 both reach the auxiliary interval; the
    // caller must pass that axis's settings.
    switch (tag % 100) {
    case 0:
        settings.lower = value;
        return true;
    case 1:
        settings.upper = value;
        return true;
    case 2:
        settings.main = value;
        return true;
    case 3:
        // An auxiliary interval of 0 would draw no ticks at all.
        if (value == 0)
            return false;
        settings.aux = value;
        return true;
    case 5:
        settings.trackingStep = value;
        return true;
    default:
        return false;
    }
}

const QStringList& timeIntervalTexts() {
    // The order must match kIntervals in time_axis_core.cpp, since the position is the stored
    // index: 7 is "1 min" here and 60 seconds there.
    static const QStringList texts{
        QStringLiteral("1 sek"),  QStringLiteral("2 sek"),  QStringLiteral("5 sek"),   QStringLiteral("10 sek"),
        QStringLiteral("15 sek"), QStringLiteral("20 sek"), QStringLiteral("30 sek"),  QStringLiteral("1 min"),
        QStringLiteral("2 min"),  QStringLiteral("5 min"),  QStringLiteral("10 min"),  QStringLiteral("15 min"),
        QStringLiteral("20 min"), QStringLiteral("30 min"), QStringLiteral("1 h"),     QStringLiteral("2 h"),
        QStringLiteral("6 h"),    QStringLiteral("12 h"),   QStringLiteral("1 Tag"),   QStringLiteral("7 Tage"),
        QStringLiteral("14 Tage"), QStringLiteral("28 Tage")};
    return texts;
}

}  // namespace diagrams
