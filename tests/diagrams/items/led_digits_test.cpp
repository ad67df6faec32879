// What a row of seven-segment digits shows: numbers, marker codes, the decimal point and values that
// do not fit, the same in the C and in a German locale.
#include "diagrams/items/led_digits.h"

#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <string>

namespace {

using namespace diagrams::items;

// The row as text: digits, ' ' blank, '-' minus, letters r E F d K.
std::string shown(const LedDigitRow& row) {
    static const char kChars[] = "0123456789 -rEFdK";
    std::string s;
    for (int i = 0; i < row.count(); ++i) s += kChars[row.symbolAt(i)];
    return s;
}

struct DigitCase {
    const char* name;
    std::optional<double> before;  // shown first on the same row
    double value;
    int vk, nk;
    const char* digits;
    int pointPos;
    const char* reads;  // the row read as text, as a printout carries it
};

const DigitCase kCases[] = {
    {"pi", {}, 3.14159, 6, 2, "     314", 7, "3.14"},
    {"minus half keeps the zero before the point", {}, -0.5, 6, 2, "    -050", 7, "-0.50"},
    {"zero without decimals", {}, 0.0, 6, 0, "     0", 0, "0"},
    {"eight integer digits use the point after the last", {}, 12345678.9, 6, 2, "12345678", 9, "12345678."},
    {"no value on 8", {}, 1.7e308, 6, 2, "     Err", 0, "Err"},
    {"no value on 5", {}, 1.7e308, 3, 2, "  Err", 0, "Err"},
    {"no value on 4", {}, 1.7e308, 2, 2, " Err", 0, "Err"},
    {"no number on 8", {}, 1.7e307, 6, 2, "     ---", 0, "---"},
    {"no number on 4", {}, 1.7e307, 2, 2, " ---", 0, "---"},
    {"K on 8", {}, 1.7e306, 6, 2, "   K-Err", 0, "K-Err"},
    {"K on 5", {}, 1.7e306, 3, 2, "K-Err", 0, "K-Err"},
    {"K on 4", {}, 1.7e306, 2, 2, "-Err", 0, "-Err"},
    {"D on 8", {}, 1.7e305, 6, 2, "     dEF", 0, "dEF"},
    {"D on 4", {}, 1.7e305, 2, 2, " dEF", 0, "dEF"},
    {"X on 8", {}, 1.7e304, 6, 2, "  E2-Err", 0, "E2-Err"},
    {"X on 5", {}, 1.7e304, 3, 2, "2-Err", 0, "2-Err"},
    {"X on 4", {}, 1.7e304, 2, 2, "-Err", 0, "-Err"},
    {"O on 8", {}, 1.7e303, 6, 2, "     0FF", 0, "0FF"},
    {"O on 5", {}, 1.7e303, 3, 2, "  0FF", 0, "0FF"},
    {"pump start", {}, 1.7e302, 6, 2, "     ---", 0, "---"},
    {"pump stop on 5", {}, 1.7e301, 3, 2, "  ---", 0, "---"},
    {"marker after 12.34 keeps the point", 12.34, 1.7e308, 6, 2, "     Err", 7, "E.rr"},
    {"too many integer digits", 12.34, 123456789.0, 6, 2, "--------", 0, "--------"},
    {"too many integer digits, negative", {}, -123456789.0, 6, 2, "--------", 0, "--------"},
    {"negative filling every position", {}, -12345678.0, 8, 0, "--------", 0, "--------"},
    {"negative just fitting", {}, -1234567.0, 8, 0, "-1234567", 0, "-1234567"},
    {"negative with decimals just fitting", {}, -1234567.5, 6, 2, "-1234567", 9, "-1234567."},
    {"not a number", {}, std::nan(""), 6, 2, "     Err", 0, "Err"},
};

void expectTable() {
    for (const DigitCase& c : kCases) {
        SCOPED_TRACE(c.name);
        LedDigitRow row(clampDigits(c.vk, c.nk));
        if (c.before) row.show(*c.before);
        row.show(c.value);
        EXPECT_EQ(shown(row), c.digits);
        EXPECT_EQ(row.pointPos(), c.pointPos);
        EXPECT_EQ(row.reading().toStdString(), c.reads);
    }
}

TEST(LedDigits, ShowNumbersMarkersAndOverflowTheSameInEveryLocale) {
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    for (const char* locale : {"C", "de_DE.UTF-8"}) {
        SCOPED_TRACE(locale);
        if (!std::setlocale(LC_NUMERIC, locale)) {
            ADD_FAILURE() << "locale missing";
            continue;
        }
        EXPECT_EQ(ledDisplayText(3.14159, {6, 2}), "3.14");
        expectTable();
    }
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(LedDigits, RowClampsItsDigitCounts) {
    struct {
        int vk, nk, wantVk, wantNk;
    } const cases[] = {{6, 5, 6, 4}, {9, 3, 7, 3}, {0, 2, 1, 2}, {10, 0, 10, 0}, {8, 4, 6, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vk << "/" << c.nk);
        const LedDigitRow row(DigitCounts{static_cast<std::uint8_t>(c.vk), static_cast<std::uint8_t>(c.nk)});
        EXPECT_EQ(row.digits().vk, c.wantVk);
        EXPECT_EQ(row.digits().nk, c.wantNk);
    }
    EXPECT_EQ(rowWidth(8, true), 147);
    EXPECT_EQ(rowWidth(8, false), 92);
}

}  // namespace

// Texts given to the row itself read as numbers exactly where they parse as one and hold nothing
// but digits, a minus and a point: the plain form and the near misses around it.
TEST(LedDigits, TextsReadAsNumbersOnlyWhereTheyParseAsOne) {
    struct {
        const char* text;
        const char* reads;
    } const cases[] = {
        {"12.5", "12.5"},
        {"-0.25", "-0.25"},
        {"007", "7"},
        {"5.", "5."},
        {".5", ".5"},
        {"-.5", "-.5"},
        {"-", "---"},
        {".", "Err"},
        {"1.2.3", "Err"},
        {"--1", "Err"},
        {"1-2", "Err"},
        {"1e5", "Err"},
        {"\u0661\u0662", "Err"},
        {"", "Err"},
        {"123456789012345678901234567890", "--------"},
        {"1234567890123456789012345678901", "--------"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        LedDigitRow row(clampDigits(6, 2));
        row.spread(QString::fromUtf8(c.text));
        EXPECT_EQ(row.reading().toStdString(), c.reads);
    }
}
