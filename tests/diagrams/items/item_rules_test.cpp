// The display items' shared rules: colours per limit state, the status indicators and their hints,
// digit counts from a line's decimals, the fixed size, and the LED record with its trend settings.
#include "diagrams/items/item_rules.h"
#include "diagrams/items/led_record.h"

#include <gtest/gtest.h>

namespace {

using namespace diagrams::items;

// An unknown state gives an empty optional rather than a default, so the caller can keep the
// colours it already has. The second and third colours are the same in every known state.
TEST(ItemRules, EachLimitStateHasItsColoursAndOthersKeepTheCurrentOnes) {
    struct {
        std::uint8_t state;
        std::uint32_t on, off;
    } const cases[] = {
        {0, 0x00FF00, 0x000000}, {1, 0xFFFFFF, 0x0000FF}, {2, 0xFFFFFF, 0xFF0000},
        {3, 0xFFFFFF, 0x008AFB}, {4, 0xFFFFFF, 0xDBBB24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int{c.state});
        const auto colours = stateColours(c.state);
        // Stops the test on an empty optional, which the next line would otherwise dereference.
        ASSERT_TRUE(colours);
        EXPECT_EQ(*colours, (LedColours{c.on, c.off, c.off}));
    }
    EXPECT_FALSE(stateColours(5));
}

// A present condition wins over a past one, and above wins over below: with nowAbove, nowBelow and
// pastInjured all set, the limit indicator is red with hint 1221. The broken and limit indicators
// are worked out independently, and a hint of 0 goes with no indicator.
TEST(ItemRules, IndicatorsTakeTheirPictureAndHintFromTheLineFlags) {
    struct {
        const char* name;
        LineFlags flags;
        Indicator broken, limit;
        int brokenHint, limitHint;
    } const cases[] = {
        {"quiet", {}, Indicator::None, Indicator::None, 0, 0},
        {"broken now", {.nowBroken = true, .pastBroken = true}, Indicator::Red, Indicator::None, 1220, 0},
        {"broken before", {.pastBroken = true}, Indicator::Yellow, Indicator::None, 1213, 0},
        {"above", {.nowAbove = true, .nowBelow = true, .pastInjured = true}, Indicator::None, Indicator::Red, 0, 1221},
        {"below", {.nowBelow = true, .pastInjured = true}, Indicator::None, Indicator::Blue, 0, 1239},
        {"violated before", {.pastInjured = true}, Indicator::None, Indicator::Yellow, 0, 1240},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(brokenIndicator(c.flags), c.broken);
        EXPECT_EQ(limitIndicator(c.flags), c.limit);
        EXPECT_EQ(brokenHintText(c.flags), c.brokenHint);
        EXPECT_EQ(limitHintText(c.flags), c.limitHint);
    }
    const int large[] = {10, 11, 12, 13};
    const int small[] = {6, 7, 8, 9};
    // The loop casts 0 to 3 to Indicator, so the cache codes depend on the order of the
    // enumerators: large pictures take 10 + i and small ones 6 + i. Reordering the enum would pick
    // the wrong picture.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(indicatorCacheCode(static_cast<Indicator>(i), true), large[i]);
        EXPECT_EQ(indicatorCacheCode(static_cast<Indicator>(i), false), small[i]);
    }
}

TEST(ItemRules, IndicatorsSitAtTheLowerRightOneAboveTheOther) {
    // Both corners belong to the QRect, so the last column is 99 and the last row 59. The limit
    // indicator ends on that row, the broken one sits above it with one free row between (46 for
    // large, 50 for small), and both reach past the right edge.
    const QRect inner(QPoint(2, 20), QPoint(99, 59));  // right edge 100, bottom edge 60 (exclusive)
    const IndicatorRects large = indicatorRects(inner, true);
    EXPECT_EQ(large.broken, QRect(QPoint(89, 33), QPoint(101, 45)));
    EXPECT_EQ(large.limit, QRect(QPoint(89, 47), QPoint(101, 59)));
    const IndicatorRects small = indicatorRects(inner, false);
    EXPECT_EQ(small.broken, QRect(QPoint(94, 41), QPoint(102, 49)));
    EXPECT_EQ(small.limit, QRect(QPoint(94, 51), QPoint(102, 59)));
    EXPECT_EQ(large.limit.width(), 13);
    EXPECT_EQ(small.limit.width(), 9);
}

// Decimals are capped at 4 and the rest of the eight positions go before the point: 3 gives 5 and
// 3, while 6 gives 4 and 4.
TEST(ItemRules, DecimalsGiveEightPositionsAndTheSizeIsFixed) {
    EXPECT_EQ(digitsForDecimals(3).vk, 5);
    EXPECT_EQ(digitsForDecimals(3).nk, 3);
    EXPECT_EQ(digitsForDecimals(6).vk, 4);
    EXPECT_EQ(digitsForDecimals(6).nk, 4);
    EXPECT_EQ(digitsForDecimals(0).vk, 8);

    // With this frame an LED item adds 37 pixels to the height of either row, but 31 to the width
    // of the large row and 26 to that of the small one.
    const LedItemFrame plain{.headerHeight = 0, .spacing = 4, .framed = false, .outerBevel = true, .bevelWidth = 1};
    EXPECT_EQ(ledItemSize(147, 17, true, plain), QSize(178, 54));
    EXPECT_EQ(ledItemSize(92, 9, false, plain), QSize(118, 46));
    EXPECT_EQ(panelItemSize(92, 9, plain), QSize(127, 71));
    // Header, frame and both bevels together: the header adds its 20 pixels to the height only,
    // while frame and bevels add the same 12 both ways, giving 188 by 84.
    const LedItemFrame all{.headerHeight = 20, .spacing = 4, .framed = true, .outerBevel = true, .innerBevel = true,
                           .bevelWidth = 2};
    EXPECT_EQ(ledItemSize(147, 17, true, all), QSize(176 + 2 + 4 + 6, 72 + 12));
}

TEST(LedRecord, TrendSettingsRoundTripBehindTheirTagAndPlainRecordsHaveNone) {
    LedRecord plain = ledRecord(7, 3);
    EXPECT_EQ(plain[0], 7);
    EXPECT_EQ(plain[1], 3);
    EXPECT_FALSE(takeTrendSettings(plain));

    // The values set here are chosen to show up in the bytes, such as a negative index and a text,
    // so a field stored at the wrong offset is noticed.
    TrendSettings s;
    s.valueAxis.lower = -5;
    s.valueAxis.upper = 25;
    s.valueAxisValid = true;
    s.mainIndex = 9;
    s.auxIndex = -2;
    s.relative = true;
    s.timeAxisValid = true;
    s.format = QStringLiteral("hh:nn");
    LedRecord r = ledRecord(6, 2);
    putTrendSettings(r, s);
    // Golden bytes at their offsets; everything outside 0..1 and 14..106 stays zero.
    EXPECT_EQ((std::vector<int>(r.begin() + 14, r.begin() + 18)), (std::vector<int>{0x99, 0x1D, 0xA3, 0xF5}));
    // The encoded axis takes 51 bytes, 18 to 68, which is why its valid flag follows at 69.
    const auto axis = diagrams::encodeYAxisSet(s.valueAxis);
    EXPECT_TRUE(std::equal(axis.begin(), axis.end(), r.begin() + 18));
    EXPECT_EQ(r[69], 1);
    EXPECT_EQ(r[70], 9);
    // -2 is stored as a 16-bit two's complement number with the low byte first: 0xFE, then 0xFF.
    // The format text further on starts with its length, 5, at byte 76.
    EXPECT_EQ(r[72], 0xFE);
    EXPECT_EQ(r[73], 0xFF);
    EXPECT_EQ(r[74], 1);
    EXPECT_EQ(r[75], 1);
    EXPECT_EQ(r[76], 5);
    EXPECT_EQ(r[77], 'h');
    // Starts at 2 because bytes 0 and 1 hold the two arguments of ledRecord.
    for (std::size_t i = 2; i < kLedRecordSize; ++i) {
        if (i < 14 || i >= 107) {
            EXPECT_EQ(r[i], 0) << i;
        }
    }
    EXPECT_EQ(takeTrendSettings(r), s);
}

}  // namespace
