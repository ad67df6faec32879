#include "foundation/util/number_texts.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <limits>

namespace foundation::util {
namespace {

TEST(NumberTexts, FixedPointWithTheLocalesSeparatorAndScientificBeyondFifteenDigits) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {0.0, 2, "0.00"},
        {-1.5, 2, "-1.50"},
        {2.345, 1, "2.3"},
        {999999999999999.0, 2, "999999999999999.00"},
        {1e15, 2, "1.00000000000000E+15"},
        {std::numeric_limits<double>::quiet_NaN(), 2, "NAN"},
        {-std::numeric_limits<double>::infinity(), 2, "-INF"},
    };
    const QLocale saved;
    QLocale::setDefault(QLocale::c());
    for (const Case& c : cases)
        EXPECT_EQ(fixedText(c.value, c.decimals), QString::fromLatin1(c.text)) << c.text;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(fixedText(-1.5), QStringLiteral("-1,50"));
    QLocale::setDefault(saved);
}

}  // namespace
}  // namespace foundation::util
