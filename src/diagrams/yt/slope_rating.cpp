/*
 * Turns a slope into a category and a translated text by looking it up in integer tables. The
 * slope is first rounded to ten-thousandths, then compared with the nine rows of its class, and
 * the resulting category number completes a catalogue key. Category and text category are kept
 * apart because a slope beyond the table still gets the text of the nearest end. An unknown class
 * is mapped to 0 before each table access, so the lookups stay in range.
 */
#include "diagrams/yt/slope_rating.h"

#include "foundation/text/lang.h"

#include <array>
#include <cmath>

namespace diagrams {

namespace {

// Rows must stay gapless: each lower bound is one above the next row's upper bound, as in 45 after
// 44, or a rounded slope could match no row.
struct CategoryBounds {
    std::int32_t lower;  // ten-thousandths, inclusive
    std::int32_t upper;
};

using ClassTable = std::array<CategoryBounds, kSlopeCategoryCount>;

// Categories 1..9 of each class, from the steepest rise to the steepest fall.
constexpr std::array<ClassTable, kFatClassCount> kRatingTables = {{
    {{{483, 646},
      {273, 482},
      {142, 272},
      {45, 141},
      {-43, 44},
      {-91, -44},
      {-277, -92},
      {-352, -278},
      {-415, -353}}},
    {{{483, 646},
      {273, 482},
      {142, 272},
      {93, 141},
      {-92, 92},
      {-134, -93},
      {-227, -135},
      {-352, -228},
      {-415, -353}}},
    {{{483, 646},
      {373, 482},
      {92, 372},
      {44, 91},
      {-44, 43},
      {-134, -45},
      {-227, -135},
      {-352, -228},
      {-415, -353}}},
}};

// Indexed by class like kRatingTables and kClassNameKeys, so the order of all three must agree.
constexpr std::array<const char*, kFatClassCount> kRatingKeyStems = {"StResfc0to25_", "StResfc26to35_",
                                                                     "StResfc36to100_"};
constexpr std::array<const char*, kFatClassCount> kClassNameKeys = {"StResFatST0To25", "StResFatST26To35",
                                                                    "StResFatST36To100"};

int knownClass(int fatClass) {
    return fatClass >= 0 && fatClass < kFatClassCount ? fatClass : 0;
}

}  // namespace

std::int64_t slopeInTenThousandths(double slope) {
    const double scaled = std::fabs(slope) * 10000.0;
    const double whole = std::trunc(scaled);
    auto d = static_cast<std::int64_t>(whole);
    // The fraction is tested instead of adding 0.5, which could itself round up a value just below
    // a half. 0.00446 gives 44.6 and so 45; -0.00446 gives -45.
    if (scaled - whole >= 0.5)
        ++d;
    return slope < 0 ? -d : d;
}

SlopeRating rateSlope(int fatClass, double slope) {
    const ClassTable& table = kRatingTables[static_cast<std::size_t>(knownClass(fatClass))];
    SlopeRating rating;
    // NaN and infinity leave here with category -1 and no text, before the conversion to an
    // integer, which is undefined for them.
    if (!std::isfinite(slope))
        return rating;
    const std::int64_t d = slopeInTenThousandths(slope);
    for (int c = 0; c < kSlopeCategoryCount; ++c) {
        const CategoryBounds& b = table[static_cast<std::size_t>(c)];
        // A slope of 0.0045 becomes 45: category 4 in class 0 (45 to 141), but category 5 in class
        // 1 (-92 to 92).
        if (b.lower <= d && d <= b.upper) {
            rating.category = c + 1;
            rating.textCategory = c + 1;
            return rating;
        }
    }
    // Only the text category is set here; category stays -1. In any class 0.07 becomes 700, above
    // 646, and takes text 1.
    if (d > table.front().upper)
        rating.textCategory = 1;
    else if (d < table.back().lower)
        rating.textCategory = kSlopeCategoryCount;
    return rating;
}

// The category is appended unchecked; GradientEvalStr passes only 1 to 9.
QString ratingTextKey(int fatClass, int category) {
    return QString::fromLatin1(kRatingKeyStems[static_cast<std::size_t>(knownClass(fatClass))]) +
           QString::number(category);
}

void GradientEvalStr(int fatClass, int& category, QString& text, double slope) {
    const SlopeRating rating = rateSlope(fatClass, slope);
    category = rating.category;
    text = rating.textCategory ? foundation::text::GetText(0, ratingTextKey(fatClass, *rating.textCategory))
                               : QString();
}

QString fatClassName(int fatClass) {
    return foundation::text::GetText(
        0, QString::fromLatin1(kClassNameKeys[static_cast<std::size_t>(knownClass(fatClass))]));
}

void getFatExplicitSt(int fatClass, QString& text) {
    text = fatClassName(fatClass);
}

}  // namespace diagrams
