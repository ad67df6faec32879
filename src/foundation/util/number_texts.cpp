#include "foundation/util/number_texts.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace foundation::util {

namespace {
constexpr int kPrecision = 15;

constexpr std::array<double, 10> kPowersOfTen{1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
constexpr double kExactIntegers = 4503599627370496.0;  // 2^52: below it every double's floor is exact
constexpr std::size_t kMaxPoint = 8;                   // bytes of a decimal separator written in place

// |value| * 10^decimals rounded to an integer as Qt rounds it: to the nearest, a tie away from zero,
// judged on the exact product. False when it does not fit the exact range.
bool scaledMagnitude(double value, int decimals, std::uint64_t& scaled) {
    const double power = kPowersOfTen[static_cast<std::size_t>(decimals)];
    const double magnitude = std::fabs(value);
    const double high = magnitude * power;
    if (!(high < kExactIntegers)) {
        return false;
    }
    const auto whole = static_cast<std::uint64_t>(high);
    // Exact: both are multiples of high's last place, as 0.5 is from high = 0.5 on. The exact
    // product differs from high by at most half that place, so only a fraction of exactly 0.5 needs
    // the rounding error of the multiplication (which a fused multiply-add gives exactly).
    const double fraction = high - static_cast<double>(whole);
    const bool up = fraction > 0.5 || (fraction == 0.5 && std::fma(magnitude, power, -high) >= 0);
    scaled = whole + (up ? 1 : 0);
    return true;
}

}  // namespace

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

void appendFixedNumber(std::string& out, double value, int decimals, std::string_view point) {
    std::uint64_t scaled = 0;
    if (decimals < 0 || decimals >= static_cast<int>(kPowersOfTen.size()) || point.size() > kMaxPoint ||
        !std::isfinite(value) || !scaledMagnitude(value, decimals, scaled)) {
        QByteArray text = QString::number(value, 'f', decimals).toLatin1();
        if (point != ".")
            text.replace('.', QByteArrayView(point.data(), static_cast<qsizetype>(point.size())));
        out.append(text.constData(), static_cast<std::size_t>(text.size()));
        return;
    }
    // Sign, 16 digits before the point, the point and 9 decimals fit.
    std::array<char, 1 + 20 + kMaxPoint + 20> text;
    char* at = text.data();
    // Qt writes a minus for every negative value, one that rounds to zero as well, but not for -0.
    if (value < 0)
        *at++ = '-';
    const auto power = static_cast<std::uint64_t>(kPowersOfTen[static_cast<std::size_t>(decimals)]);
    char* const end = text.data() + text.size();
    at = std::to_chars(at, end, scaled / power).ptr;
    if (decimals > 0) {
        at = std::copy(point.begin(), point.end(), at);
        char* const fraction = at;
        at = std::to_chars(at, end, scaled % power).ptr;
        // The decimals right-aligned behind leading zeros.
        const auto written = at - fraction;
        std::copy_backward(fraction, at, fraction + decimals);
        std::fill(fraction, fraction + (decimals - written), '0');
        at = fraction + decimals;
    }
    out.append(text.data(), static_cast<std::size_t>(at - text.data()));
}

}  // namespace foundation::util
