/*
 * Checks the texts made from floating-point numbers. One test covers the display text, which
 * follows the default locale and changes to an exponent for large values. The other holds the two
 * fixed-point writers, one appending to a string and one writing into given room, against
 * QString::number, over chosen edge values and a long run of random ones.
 */
#include "foundation/util/number_texts.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>

namespace foundation::util {
namespace {

TEST(NumberTexts, FixedPointWithTheLocalesSeparatorAndScientificBeyondFifteenDigits) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // The form changes at 1e15: 999999999999999 has fifteen digits before the point and stays
    // fixed, while 1e15 would need sixteen.
    const Case cases[] = {
        {0.0, 2, "0.00"},
        {-1.5, 2, "-1.50"},
        {2.345, 1, "2.3"},
        {999999999999999.0, 2, "999999999999999.00"},
        {1e15, 2, "1.00000000000000E+15"},
        {std::numeric_limits<double>::quiet_NaN(), 2, "NAN"},
        {-std::numeric_limits<double>::infinity(), 2, "-INF"},
    };
    // The default locale is shared by the whole process, so it is kept here and put back at the
    // end for the tests that run later.
    const QLocale saved;
    QLocale::setDefault(QLocale::c());
    for (const Case& c : cases)
        EXPECT_EQ(fixedText(c.value, c.decimals), QString::fromLatin1(c.text)) << c.text;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Without a second argument the text has two decimals.
    EXPECT_EQ(fixedText(-1.5), QStringLiteral("-1,50"));
    QLocale::setDefault(saved);
}

// Qt rounds a tie away from zero where printf and std::to_chars round it to even, and drops the minus
// of -0 but not of a negative value that rounds to zero: the texts must be Qt's to the character.
TEST(NumberTexts, AppendedFixedNumbersAreQtsOwnTexts) {
    const auto qt = [](double v, int d, const char* point) {
        return QString::number(v, 'f', d).replace(QLatin1Char('.'), QLatin1String(point)).toStdString();
    };
    const auto ours = [](double v, int d, const char* point) {
        // The string is not empty at the start: a writer that replaced the text instead of
        // appending to it would lose its first character in the substr below.
        std::string out = "x";
        appendFixedNumber(out, v, d, point);
        return out.substr(1);
    };
    // The writer in place must give the same text, and must not leave a sample's value (at most 9
    // decimals, below 2^52 once scaled) to Qt.
    const auto inPlace = [](double v, int d, const char* point) -> std::optional<std::string> {
        // One guard character stands on each side of the kFixedNumberChars the writer may use.
        // Writing starts at index 1, and the last '#' must survive.
        std::string out(kFixedNumberChars + 2, '#');
        const char* end = writeFixedNumber(out.data() + 1, v, d, point);
        // A null end means the writer declines the value and leaves it to Qt; same() decides
        // whether it was allowed to.
        if (end == nullptr)
            return std::nullopt;
        if (out.back() != '#')
            ADD_FAILURE() << "wrote beyond its room for " << v;
        return out.substr(1, static_cast<std::size_t>(end - out.data() - 1));
    };
    const auto same = [&](double v, int d, const char* point = ".") {
        const std::string expected = qt(v, d, point);
        const std::string got = ours(v, d, point);
        const std::optional<std::string> written = inPlace(v, d, point);
        // 2^52 is 4503599627370496. So 4503599.6273704955 with 9 decimals is still a sample, while
        // 4503599627370496.0 with 0 decimals is not and may be declined.
        const bool sample = d >= 0 && d <= 9 && std::isfinite(v) && std::fabs(v) * std::pow(10.0, d) < 0x1p52;
        if (got != expected || (written && *written != expected) || (sample && !written))
            ADD_FAILURE() << std::hexfloat << v << " with " << d << " decimals: " << got << " and "
                          << written.value_or("(left to Qt)") << " for " << expected;
        return got == expected && written.value_or(expected) == expected;
    };
    const double special[] = {0.0,
                              -0.0,
                              -0.001,
                              -0.005,
                              0.005,
                              0.5,
                              -0.5,
                              2.5,
                              1e-320,
                              -1e-320,
                              0.125,
                              -0.125,
                              0.25,
                              1.005,
                              2.675,
                              9.995,
                              99.5,
                              -999999.5,
                              0.95,
                              1e-9,
                              5e-10,
                              -5e-10,
                              0.123456789,
                              123456.7890125,
                              9999999.9999999995,
                              4503599.6273704955,
                              123456789012.345,
                              4503599627370495.0,
                              4503599627370496.0,
                              -9007199254740993.0,
                              1e15,
                              1e300,
                              -1e300,
                              1.7e308,
                              std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN()};
    for (const double v : special) {
        // 10 and 11 decimals lie past the sample range: there the writer may decline, but a text
        // it does give must still match.
        for (int d = 0; d <= 11; ++d)
            same(v, d);
    }
    // The fixed seed gives the same sequence in each run, so a failure can be repeated.
    std::mt19937_64 random(95);
    std::uniform_real_distribution<double> spread(-2000, 2000);
    std::uniform_int_distribution<int> decimals(0, 9);
    int failures = 0;
    // Stops after about ten failures, so that a broken writer does not flood the output.
    for (int i = 0; i < 100000 && failures < 10; ++i) {
        const double v = spread(random);
        const int d = decimals(random);
        // Any value, the same as a stored float, a tie of d decimals and its two neighbours, and a
        // value scaled towards the edge of the exact range.
        // (2k + 1) / 2^(d + 1) ends in a 5 at decimal d + 1.
        const double exactTie = std::ldexp(2 * std::floor(std::ldexp(v, d)) + 1, -(d + 1));
        // With v = 1.3 and d = 1 the tie is (2 * 2 + 1) / 4 = 1.25. Its neighbours just below and
        // above must round to 1.2 and 1.3, and the tie itself to 1.3. The last value is then 1.3 *
        // 2^36.
        for (const double x :
             {v, static_cast<double>(static_cast<float>(v)), exactTie, std::nextafter(exactTie, 0.0),
              std::nextafter(exactTie, 1e9), std::ldexp(v, 40 - 4 * d)}) {
            failures += same(x, d) ? 0 : 1;
        }
    }
    EXPECT_TRUE(same(-1234.5678, 2, ","));
    EXPECT_TRUE(same(1e300, 1, ","));
    EXPECT_TRUE(same(-0.0, 3, ","));
    // The separator is text of any length: empty gives "05" here, and the next line gives "-12 dec
    // 3", the tie rounded away from zero.
    EXPECT_TRUE(same(0.5, 1, ""));
    EXPECT_TRUE(same(-12.25, 1, " dec "));
}

}  // namespace
}  // namespace foundation::util
