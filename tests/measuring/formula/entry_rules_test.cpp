// The formula entry's rules without its window: comparing formulas, the stored form of a typed
// formula (never cut), the limit fields and the humidity formulas.
#include "measuring/formula/entry_rules.h"

#include <gtest/gtest.h>

#include <optional>

namespace measuring::formula {
namespace {

// Stands for a limit that was left blank: an empty field parses to it, and limitText turns it back
// into an empty text.
constexpr double kLimitUnset = 1.7e308;

TEST(FormulaEntryRules, FormulasCompareWithoutBlanksUpToTheirSemicolonInUpperCase) {
    EXPECT_EQ(comparableFormula(" ix01m01 * 2 ; junk"), "IX01M01*2");
    EXPECT_EQ(comparableFormula("IX01M01*2"), comparableFormula("ix01m01 *2;"));
    EXPECT_NE(comparableFormula("IX01M01*2;"), comparableFormula("IX01M01*3;"));
    // Full Unicode upper-casing would turn ß into SS; the comparable form keeps the letter as it
    // is.
    EXPECT_EQ(comparableFormula(QString::fromUtf8("straße;")), QString::fromUtf8("STRAßE"));
}

TEST(FormulaEntryRules, AFormulaIsStoredWithItsSemicolonAndRefusedRatherThanCut) {
    // With the semicolon this makes 50 characters, the longest stored form accepted here; one more
    // digit is refused.
    const QString fortyNine(49, QLatin1Char('1'));
    struct Case {
        QString typed;
        std::optional<QString> stored;
    };
    // Only a semicolon at the very end counts as the closing one. The remark case has one in the
    // middle and still gets another appended, while a formula already ending in one is left
    // unchanged.
    const Case cases[] = {
        {"IX01M01*2", QString("IX01M01*2;")},
        {"IX01M01*2;", QString("IX01M01*2;")},
        {fortyNine, fortyNine + ";"},
        {fortyNine + ";", fortyNine + ";"},
        {fortyNine + "1", std::nullopt},      // 50 before the ";"
        {QString(60, QLatin1Char('2')), std::nullopt},
        {"1+2; a remark behind it", QString("1+2; a remark behind it;")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(storedFormula(c.typed), c.stored) << c.typed.toStdString();
    }
}

TEST(FormulaEntryRules, LimitFieldsTakeOnlyNumbersWithAPointOrComma) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // An empty field is valid and means no limit, whereas nullopt means the text is refused.
    // Blanks are accepted after the number but not before it, and a second separator or an
    // exponent is refused.
    const Case cases[] = {
        {"", kLimitUnset},    {"10", 10.0},      {"-2,5", -2.5},       {"+3.25  ", 3.25},
        {"1,5,0", std::nullopt}, {"1e3", std::nullopt}, {" 4", std::nullopt}, {"abc", std::nullopt},
        {"-", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseLimit(QString::fromLatin1(c.text)), c.value) << c.text;
    }
    // The unset value is numerically far above 10, so a bare lower <= upper comparison would
    // reject this pair; an open lower limit has to be treated apart.
    EXPECT_TRUE(limitsFit(kLimitUnset, 10));
    EXPECT_TRUE(limitsFit(10, 10));
    EXPECT_FALSE(limitsFit(20, 10));
    EXPECT_EQ(limitText(kLimitUnset), "");
    EXPECT_EQ(limitText(10), "10.00");
}

TEST(FormulaEntryRules, HumidityFormulasJoinHumidityOperatorAndTemperature) {
    EXPECT_EQ(humidityFormula("IX01M02", "IX01M01", 0), "IX01M02 AH IX01M01");
    EXPECT_EQ(humidityFormula("IX01M02", "IX01M01", 1), "IX01M02 AHKG IX01M01");
    EXPECT_EQ(humidityFormula("IX01M02", "IX01M01", 2), "IX01M02 TP IX01M01");
    // A missing humidity operand or an operator index outside 0 to 2 gives an empty formula, not a
    // partial one.
    EXPECT_EQ(humidityFormula("", "IX01M01", 2), "");
    EXPECT_EQ(humidityFormula("IX01M02", "IX01M01", 3), "");
    // The index is the one humidityFormula takes, so unit and operator must stay in the same
    // order: 0 pairs AH with g/m³.
    EXPECT_EQ(humidityUnit(0), QString::fromUtf8("g/m³"));
    EXPECT_EQ(humidityUnit(1), "g/Kg");
    EXPECT_EQ(humidityUnit(2), QString::fromUtf8("°C"));
}

}  // namespace
}  // namespace measuring::formula
