#pragma once
// The rating of a regression slope (value units per second) by the fat-content class of the measured
// product. Each class has nine categories, from the steepest rise (1) to the steepest fall (9), each
// with inclusive bounds. The bounds are held in whole ten-thousandths and the slope is rounded to
// four decimals (halves away from zero) before it is compared, so no rounded slope can fall between
// two categories however the binary fraction of a bound would round.

#include <QString>

#include <cstdint>
#include <optional>

namespace diagrams {

inline constexpr int kFatClassCount = 3;
inline constexpr int kSlopeCategoryCount = 9;

struct SlopeRating {
    // 1..9, or -1 when the slope lies outside the class's table.
    int category = -1;
    // The category whose rating text applies (outside: 1 above the table, 9 below it); none when the
    // slope falls into no category and lies inside the table's range (cannot happen after rounding).
    std::optional<int> textCategory;
};

// The slope rounded to whole ten-thousandths, halves away from zero.
std::int64_t slopeInTenThousandths(double slope);
// The category of a slope in a class (0..2; another class rates as class 0).
SlopeRating rateSlope(int fatClass, double slope);
// The catalogue key of a category's rating text, e.g. "StResfc26to35_4".
QString ratingTextKey(int fatClass, int category);
// `GradientEvalStr`: the category (1..9 or -1) and the rating text in the current language (empty
// when none applies).
void GradientEvalStr(int fatClass, int& category, QString& text, double slope);
// `getFatExplicitSt`: the name of a class in the current language.
void getFatExplicitSt(int fatClass, QString& text);
QString fatClassName(int fatClass);

}  // namespace diagrams
