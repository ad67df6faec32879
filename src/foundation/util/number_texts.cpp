#include "foundation/util/number_texts.h"

#include <QLocale>

#include <cmath>

namespace foundation::util {

namespace {
constexpr int kPrecision = 15;
}

QString fixedText(double value, int decimals) {
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    QString text = std::fabs(value) >= 1e15 ? QString::asprintf("%.*E", kPrecision - 1, value)
                                            : QString::asprintf("%.*f", decimals, value);
    const QString point = QLocale().decimalPoint();
    if (point != QLatin1String("."))
        text.replace(QLatin1Char('.'), point);
    return text;
}

}  // namespace foundation::util
