#include "foundation/util/number_texts.h"

#include <QLocale>

#include <algorithm>
#include <array>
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

// The powers of ten an unsigned 64-bit number reaches: 10^digits is the first it lies below.
constexpr std::array<std::uint64_t, 20> kPowersOfTen64 = [] {
    std::array<std::uint64_t, 20> powers{};
    std::uint64_t p = 1;
    for (auto& power : powers) {
        power = p;
        p *= 10;
    }
    return powers;
}();

// "00" "01" ... "99".
constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// The last `count` decimal digits of n at out, leading zeros where n has fewer.
inline void writeDigits(char* out, std::uint64_t n, int count) {
    char* at = out + count;
    while (at - out >= 2) {
        const std::size_t pair = 2 * static_cast<std::size_t>(n % 100);
        n /= 100;
        at -= 2;
        at[0] = kDigitPairs[pair];
        at[1] = kDigitPairs[pair + 1];
    }
    if (at != out)
        *--at = static_cast<char>('0' + n % 10);
}

// A scaled magnitude with Decimals decimals behind the point, the digits before it as many as it
// has. A divisor the compiler knows becomes a multiplication.
template <std::size_t Decimals>
char* writeScaled(char* at, std::uint64_t scaled, std::string_view point) {
    constexpr std::uint64_t power = kPowersOfTen64[Decimals];
    const std::uint64_t whole = scaled / power;
    int digits = 1;
    while (digits < 20 && whole >= kPowersOfTen64[static_cast<std::size_t>(digits)])
        ++digits;
    writeDigits(at, whole, digits);
    at += digits;
    if constexpr (Decimals > 0) {
        at = std::copy(point.begin(), point.end(), at);
        // The decimals right-aligned behind leading zeros.
        writeDigits(at, scaled % power, Decimals);
        at += Decimals;
    }
    return at;
}

using ScaledWriter = char* (*)(char*, std::uint64_t, std::string_view);
constexpr std::array<ScaledWriter, kPowersOfTen.size()> kScaledWriters{
    &writeScaled<0>, &writeScaled<1>, &writeScaled<2>, &writeScaled<3>, &writeScaled<4>,
    &writeScaled<5>, &writeScaled<6>, &writeScaled<7>, &writeScaled<8>, &writeScaled<9>};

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

char* writeFixedNumber(char* at, double value, int decimals, std::string_view point) {
    std::uint64_t scaled = 0;
    if (decimals < 0 || decimals >= static_cast<int>(kPowersOfTen.size()) || point.size() > kMaxPoint ||
        !std::isfinite(value) || !scaledMagnitude(value, decimals, scaled)) {
        return nullptr;
    }
    // Qt writes a minus for every negative value, one that rounds to zero as well, but not for -0.
    if (value < 0)
        *at++ = '-';
    return kScaledWriters[static_cast<std::size_t>(decimals)](at, scaled, point);
}

void appendFixedNumber(std::string& out, double value, int decimals, std::string_view point) {
    std::array<char, kFixedNumberChars> text;
    if (const char* end = writeFixedNumber(text.data(), value, decimals, point)) {
        out.append(text.data(), static_cast<std::size_t>(end - text.data()));
        return;
    }
    QByteArray qtText = QString::number(value, 'f', decimals).toLatin1();
    if (point != ".")
        qtText.replace('.', QByteArrayView(point.data(), static_cast<qsizetype>(point.size())));
    out.append(qtText.constData(), static_cast<std::size_t>(qtText.size()));
}

}  // namespace foundation::util
