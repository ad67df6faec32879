// Number and word input of the configuration fields and the value words over a display range.

#include "devconfig/field_rules.h"
#include "logger/images/value_texts.h"
#include "logger/images/value_words.h"

#include <gtest/gtest.h>

namespace devconfig {
namespace {

using logger::images::berechneWordValue;

TEST(Numbers, ValuesBecomeWordsHalfToEvenAndComeBackAsSingles) {
    struct Case {
        const char* text;
        float min, max;
        std::uint16_t word;
        const char* shown;
    };
    const Case cases[] = {
        {"20.004", 0, 100, 13107, "20.00"},
        {"2.5", 0, 65520, 2, "2.00"},  // halves go to the even word
        {"3.5", 0, 65520, 4, "4.00"},
        {"1,5", 0, 65520, 2, "2.00"},  // the comma counts as the decimal point
        {"-10", -20, 20, 16380, "-10.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto value = PruefeSingle(QString::fromLatin1(c.text));
        ASSERT_TRUE(value);
        const std::uint16_t word = berechneWordValue(*value, c.min, c.max);
        EXPECT_EQ(word, c.word);
        EXPECT_EQ(numberText(logger::images::wordToSingle(word, c.min, c.max)), QString::fromLatin1(c.shown));
    }
    EXPECT_FLOAT_EQ(*PruefeSingle(QStringLiteral("1,5")), 1.5f);
    // The hysteresis word spans the width of the range.
    EXPECT_EQ(logger::images::berechneWordValueHysterese(10, 0, 100), 6552);
    EXPECT_FLOAT_EQ(logger::images::hysteresisWordToSingle(6552, 0, 100), 10.0f);
    // A range of no width gives word 0 rather than a division by zero.
    EXPECT_EQ(berechneWordValue(5, 3, 3), 0);
}

TEST(Numbers, InputIsRefusedUnlessItIsExactlyOneNumber) {
    for (const char* text :
         {"1e3", "12a", "", "1.5.3", "--", "1,5,3", "99999999999999999999999999999999999999999"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(PruefeSingle(QString::fromLatin1(text)));
    }
    EXPECT_FLOAT_EQ(*PruefeSingle(QStringLiteral("+2.25  ")), 2.25f);  // trailing blanks go
}

TEST(Numbers, WordsKeepSixteenBitsOrAreRefused) {
    EXPECT_EQ(PruefeWord(QStringLiteral("65535")), std::optional<std::uint16_t>(65535));
    EXPECT_EQ(PruefeWord(QStringLiteral("0 ")), std::optional<std::uint16_t>(0));
    // A larger number would keep only its low 16 bits ("70000" would store 4464): refused.
    for (const char* text : {"70000", "65536", "-1", "1.0", "", " 5"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(PruefeWord(QString::fromLatin1(text)));
    }
}

TEST(Numbers, RangeBoundsAreCheckedAgainstTheOtherShownBound) {
    // Input range: the minimum must stay below the maximum as shown with two decimals.
    EXPECT_FALSE(checkInputMinimum(QStringLiteral("20"), 20.0));
    EXPECT_FALSE(checkInputMinimum(QStringLiteral("19.999"), 20.0));  // shows as 20.00
    EXPECT_TRUE(checkInputMinimum(QStringLiteral("19.99"), 20.0));
    EXPECT_FALSE(checkInputMaximum(QStringLiteral("0"), 0.0));
    EXPECT_TRUE(checkInputMaximum(QStringLiteral("0.01"), 0.0));
    // Display range: a minimum above the maximum is accepted, an equal one refused.
    EXPECT_TRUE(checkDisplayBound(QStringLiteral("150"), 100.0));
    EXPECT_FALSE(checkDisplayBound(QStringLiteral("100"), 100.0));
    EXPECT_FALSE(checkDisplayBound(QStringLiteral("x"), 100.0));
}

}  // namespace
}  // namespace devconfig
