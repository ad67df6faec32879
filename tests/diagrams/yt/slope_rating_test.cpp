// The slope rating by fat-content class and the regression diagram's stored tail.
#include "diagrams/yt/slope_rating.h"
#include "diagrams/yt/regression_record.h"
#include "foundation/text/lang.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <array>
#include <limits>

namespace {

using namespace diagrams;

// Checks how a slope becomes a category from 1 to 9 with a rating text, and how a regression's two
// times and class are stored. A slope is rounded to whole ten-thousandths before it is rated by
// the table of its fat class, so neighbouring categories meet without a gap. A slope outside the
// table gets category -1 but keeps the text of the nearer end, 1 or 9. The tail test encodes one
// sample and reads whole, cut and altered copies of it.
TEST(SlopeRating, TheFiveNamedCases) {
    struct Case {
        int fatClass;
        double slope;
        int category;
        int textCategory;
    };
    const Case cases[] = {
        {0, 0.00447, 4, 4},   // rounds to 0.0045
        {0, 0.00443, 5, 5},   // rounds to 0.0044
        {1, 0.07, -1, 1},     // above the table
        {2, -0.05, -1, 9},    // below the table
        {2, -0.00447, 6, 6},  // rounds to -0.0045
    };
    for (const Case& c : cases) {
        int category = 0;
        QString text;
        GradientEvalStr(c.fatClass, category, text, c.slope);
        EXPECT_EQ(category, c.category) << c.fatClass << " " << c.slope;
        EXPECT_EQ(text, foundation::text::GetText(0, ratingTextKey(c.fatClass, c.textCategory)));
        // The comparison above would also pass with two empty texts, so a key without text needs
        // its own check.
        EXPECT_FALSE(text.isEmpty()) << "every rating key has its text";
    }
}

// Both bounds of every category of every class, as decimal slopes: each bound rates as its own
// category, and a ten-thousandth beyond the upper bound already belongs to the category above.
TEST(SlopeRating, BothBoundsOfEveryCategoryAndNoGapBetweenThem) {
    using Bounds = std::array<std::array<double, 2>, 9>;
    // Indexed by class, then by category minus one; each pair is lower and upper bound. The
    // classes differ near zero: -0.0044 is the top of category 6 in class 0 but the bottom of
    // category 5 in class 2.
    const std::array<Bounds, 3> tables = {{
        {{{0.0483, 0.0646},
          {0.0273, 0.0482},
          {0.0142, 0.0272},
          {0.0045, 0.0141},
          {-0.0043, 0.0044},
          {-0.0091, -0.0044},
          {-0.0277, -0.0092},
          {-0.0352, -0.0278},
          {-0.0415, -0.0353}}},
        {{{0.0483, 0.0646},
          {0.0273, 0.0482},
          {0.0142, 0.0272},
          {0.0093, 0.0141},
          {-0.0092, 0.0092},
          {-0.0134, -0.0093},
          {-0.0227, -0.0135},
          {-0.0352, -0.0228},
          {-0.0415, -0.0353}}},
        {{{0.0483, 0.0646},
          {0.0373, 0.0482},
          {0.0092, 0.0372},
          {0.0044, 0.0091},
          {-0.0044, 0.0043},
          {-0.0134, -0.0045},
          {-0.0227, -0.0135},
          {-0.0352, -0.0228},
          {-0.0415, -0.0353}}},
    }};
    for (int fc = 0; fc < 3; ++fc) {
        for (int c = 0; c < 9; ++c) {
            const auto& [lower, upper] = tables[static_cast<std::size_t>(fc)][static_cast<std::size_t>(c)];
            EXPECT_EQ(rateSlope(fc, lower).category, c + 1) << fc << " lower of " << c + 1;
            EXPECT_EQ(rateSlope(fc, upper).category, c + 1) << fc << " upper of " << c + 1;
            const int above = rateSlope(fc, upper + 0.0001).category;
            // The index c is one less than its category and so equals the number of the category
            // above: in class 0, 0.0044 + 0.0001 has c = 4 and rates 4. Above category 1 there is
            // none.
            EXPECT_EQ(above, c == 0 ? -1 : c) << fc << " just above " << c + 1;
        }
        EXPECT_EQ(rateSlope(fc, -0.0416).category, -1);
        EXPECT_EQ(rateSlope(fc, -0.0416).textCategory, 9);
        EXPECT_EQ(rateSlope(fc, 0.0647).textCategory, 1);
    }
}

TEST(SlopeRating, RoundsHalvesAwayFromZeroAndNamesTheClasses) {
    EXPECT_EQ(slopeInTenThousandths(0.00457), 46);
    // This is -45.5 ten-thousandths; rounding halves upwards would give -45.
    EXPECT_EQ(slopeInTenThousandths(-0.00455), -46);
    EXPECT_EQ(slopeInTenThousandths(0.00454), 45);
    EXPECT_EQ(slopeInTenThousandths(0.0), 0);
    int category = 0;
    QString text = QStringLiteral("kept?");
    // NaN compares false with every bound. Unlike a slope outside the table it also leaves no
    // text, and the text was filled beforehand to show that it is emptied.
    GradientEvalStr(0, category, text, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(category, -1);
    EXPECT_TRUE(text.isEmpty());
    QString names[3];
    for (int c = 0; c < 3; ++c) {
        getFatExplicitSt(c, names[c]);
        EXPECT_FALSE(names[c].isEmpty());
    }
    EXPECT_NE(names[0], names[1]);
    EXPECT_NE(names[1], names[2]);
}

TEST(RegressionTail, NineBytesOfRightTimeLeftTimeAndClassCutOrOutOfRange) {
    // Both times are stored as 32-bit numbers with the low byte first, so -2 becomes FE FF FF FF.
    const QByteArray bytes = encodeRegressionTail({0x01020304, -2, 2});
    EXPECT_EQ(bytes, QByteArray("\x04\x03\x02\x01\xFE\xFF\xFF\xFF\x02", 9));
    struct Case {
        QByteArray stored;
        bool read;
        int fatClass;
    };
    // Eight bytes give no tail at all, whereas a class byte of 3 or 0xFF becomes class 0 and the
    // times are kept.
    const Case cases[] = {
        {bytes, true, 2},
        {bytes.left(8), false, 0},
        {bytes.left(8) + QByteArray(1, '\x03'), true, 0},
        {bytes.left(8) + QByteArray(1, '\xFF'), true, 0},
    };
    for (const Case& c : cases) {
        QByteArray copy = c.stored;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        const auto tail = readRegressionTail(buffer);
        ASSERT_EQ(tail.has_value(), c.read);
        if (!tail)
            continue;
        EXPECT_EQ(tail->rightTime, 0x01020304);
        EXPECT_EQ(tail->leftTime, -2);
        EXPECT_EQ(tail->fatClass, c.fatClass);
    }
}

}  // namespace
