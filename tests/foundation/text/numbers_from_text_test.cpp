/*
 * Checks that the two floating-point readers take a comma or a point as the decimal mark, ignore
 * blanks around the number and give 0 for other text, "inf" included, and that the integer reader
 * gives 0 for trailing letters or null.
 */
#include "foundation/text/numbers_from_text.h"

#include <gtest/gtest.h>

namespace foundation::text {
namespace {

TEST(NumbersFromText, NumbersFromTexts) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {{"1,5", 1.5}, {"1.5", 1.5}, {" -2,25 ", -2.25}, {"abc", 0},
                 {"1,5,6", 0}, {"", 0},      {"inf", 0}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(TextToFloat(c.text), c.value) << c.text;
        EXPECT_DOUBLE_EQ(PCharToFloat(c.text), c.value) << c.text;
    }
    EXPECT_EQ(PCharToInt("42"), 42);
    EXPECT_EQ(PCharToInt("-7"), -7);
    EXPECT_EQ(PCharToInt("4x"), 0);
    EXPECT_EQ(PCharToInt(nullptr), 0);
}

}  // namespace
}  // namespace foundation::text
