// The bar display's rules: the bar's rows, its colours, the limit state of a statistic, the axis
// scaling a double click asks for, the marker rectangles and the 275-byte bar record.
#include "diagrams/items/bar_rules.h"

#include "diagrams/axis/axis_records.h"
#include "foundation/time/markers.h"
#include "measuring/line/line_statistics.h"

#include <gtest/gtest.h>

namespace {

using namespace diagrams::items;
using diagrams::encodeYAxisSet;
using diagrams::YAxisSet;
// Stands for a missing value, limit or statistic in the cases below.
constexpr double kBarNone = foundation::time::kNoValue;

// The row is the bottom row minus the value's distance from the lower bound times the relation:
// -20 on an axis starting at -50 lies 30 units up, so 200 - 30 = 170. A marker is taken as 0 first
// and lands on 200 - 50 = 150.
TEST(BarRules, ValuesMapToRowsFromTheAxisLowerBoundAndMarkersCountAsZero) {
    // A 100-row area with bottom row 200: relation 1 pixel per unit on 0..100, 1 on -50..50.
    struct {
        double value, lower;
        int row;
    } const cases[] = {
        {20, 0, 180},      // the lowest fifth
        {0, 0, 200},       {100, 0, 100}, {-20, -50, 170},  // below the middle row (150)
        {0, -50, 150},     {kBarNone, -50, 150},            // a marker sits on the zero row
        {foundation::time::kNoNumber, 0, 200},              // the other markers as well
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(barRow(c.value, c.lower, 1.0, 200), c.row);
    }
}

TEST(BarRules, BarColoursFollowTheLimitStateWithTheirShades) {
    EXPECT_EQ(barColours(0), (BarColours{0x008000, 0x00FF00, 0}));
    // State 9 has no colours of its own and takes those of state 0, whereas stateColours returns
    // nothing for a state it does not know.
    EXPECT_EQ(barColours(9), barColours(0));
    const BarColours red = barColours(1);
    // The lowest byte carries red, as in a Windows COLORREF, so 0x0000FF is red and 0xFF0000, the
    // face of state 2, is blue.
    EXPECT_EQ(red.face, 0x0000FFu);
    EXPECT_NE(red.light, red.face);
    EXPECT_NE(red.shadow, red.face);
    EXPECT_EQ(barColours(2).face, 0xFF0000u);
    EXPECT_EQ(barColours(3).face, 0x008AFBu);
    EXPECT_EQ(barColours(4).face, 0xDBBB24u);
}

// Both comparisons are strict, and a limit holding a marker is left out: 5 without a lower limit
// is merely under 30, and 35 without an upper limit is merely over 10, so both give 0.
TEST(BarRules, AStatisticBelowTheLowerLimitIsTwoAboveTheUpperOne) {
    struct {
        double q, lower, upper;
        std::uint8_t state;
    } const cases[] = {
        {5, 10, 30, 2}, {35, 10, 30, 1}, {20, 10, 30, 0}, {5, kBarNone, 30, 0}, {35, 10, kBarNone, 0},
        {10, 10, 30, 0},  // on a limit is not beyond it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.q);
        EXPECT_EQ(statisticLimitState(c.q, c.lower, c.upper), c.state);
    }
}

// Each bound moves outward by a tenth of its own size, then outward again to a multiple of the
// main interval: 42 gives 37.8 and 46.2, which become 20 and 60 with an interval of 20. An empty
// result means there is nothing to scale to.
TEST(BarRules, AutoScalingWidensByATenthEachWayAndRoundsToTheMainInterval) {
    const auto bounds = [](AutoYInput in) { return barAutoYBounds(in); };
    using Bounds = std::optional<std::pair<double, double>>;
    // Each input is reused and changed field by field, so every expectation depends on the
    // assignments above it; moving one changes the later cases.
    AutoYInput value;
    value.mode = 4;
    value.main = 20;
    value.value = 42;  // 37.8 .. 46.2
    EXPECT_EQ(bounds(value), (Bounds{{20, 60}}));
    value.value = 0;  // equal bounds widen by one interval
    EXPECT_EQ(bounds(value), (Bounds{{-20, 20}}));
    value.value = -42;  // -46.2 .. -37.8, not narrowed or turned round
    EXPECT_EQ(bounds(value), (Bounds{{-60, -20}}));
    value.value = kBarNone;
    EXPECT_EQ(bounds(value), Bounds{});
    value.value = foundation::time::kNoNumber;  // every marker stops the value mode
    EXPECT_EQ(bounds(value), Bounds{});

    AutoYInput limits;
    limits.mode = 3;
    limits.hasLine = true;
    limits.main = 1;
    limits.lowerLimit = kBarNone;
    limits.upperLimit = 30;  // alone: 27 .. 33
    EXPECT_EQ(bounds(limits), (Bounds{{27, 33}}));
    limits.upperLimit = kBarNone;
    EXPECT_EQ(bounds(limits), Bounds{});
    // The upper limit is set again below, so the missing line alone must stop the limits mode.
    limits.hasLine = false;
    limits.upperLimit = 30;
    EXPECT_EQ(bounds(limits), Bounds{});

    AutoYInput stats;
    stats.mode = 2;
    stats.hasLine = true;
    stats.main = 10;
    stats.statMin = -10;  // -11 .. 55
    stats.statMax = 50;
    EXPECT_EQ(bounds(stats), (Bounds{{-20, 60}}));
    // One missing extreme is enough to stop the statistics mode, unlike the limits mode, which
    // goes on with a single limit.
    stats.statMax = kBarNone;
    EXPECT_EQ(bounds(stats), Bounds{});

    AutoYInput other;
    other.mode = 0;
    EXPECT_EQ(bounds(other), Bounds{});
    other.mode = 1;  // the dialog, not arithmetic
    EXPECT_EQ(bounds(other), Bounds{});
    other.mode = 7;
    other.main = 20;
    other.value = 42;
    EXPECT_EQ(bounds(other), (Bounds{{20, 60}}));
    // With a marker, the current bounds are only rounded, not widened: 3 and 97 become 0 and 100.
    // Widening first would turn 97 into 106.7 and the upper bound into 120.
    other.value = kBarNone;  // the bounds stay, rounded
    other.lower = 3;
    other.upper = 97;
    EXPECT_EQ(bounds(other), (Bounds{{0, 100}}));
}

TEST(BarRules, TypesNameTheirStatisticAndHeader) {
    // The plain value is not one of the line's statistics, so it has no field and yields -1.
    EXPECT_EQ(statisticsField(kBarValue), -1);
    EXPECT_EQ(statisticsField(kBarMinimum), measuring::line::kStatMin);
    EXPECT_EQ(statisticsField(kBarMean), measuring::line::kStatMean);
    EXPECT_EQ(statisticsField(kBarMaximum), measuring::line::kStatMax);
    EXPECT_EQ(statisticsField(kBarDeviation), measuring::line::kStatDeviation);
    EXPECT_EQ(statisticsField(kBarVariance), measuring::line::kStatVariance);
    EXPECT_EQ(statisticsField(kBarTurbulence), measuring::line::kStatTurbulence);
    EXPECT_EQ(barHeaderTextNumber(1), 1102);
    EXPECT_EQ(barHeaderTextNumber(3), 1104);
    EXPECT_EQ(barHeaderTextNumber(4), 0);
    // QRect built from two points includes both corners, so the small marker is 8 by 9 pixels and
    // the large one 12 by 13.
    EXPECT_EQ(barMarkerRect(10, 50, false), QRect(QPoint(10, 47), QPoint(17, 55)));
    EXPECT_EQ(barMarkerRect(10, 50, true), QRect(QPoint(10, 45), QPoint(21, 57)));
}

// The record is fixed byte by byte: type at 21, a four-byte tag at 22, the 51 axis bytes from 26
// to 76, and zero everywhere else.
TEST(BarRules, TheBarRecordHoldsTypeTagAndAxisAtTheirOffsets) {
    YAxisSet axis = statisticsBarAxis();
    // Changing one bound makes the round trip prove that the axis comes from the record and not
    // from the prepared default.
    axis.upper = 7.5;
    const BarRecord record = barRecord(5, axis);
    ASSERT_EQ(record.size(), 275u);
    const auto axisBytes = encodeYAxisSet(axis);
    for (std::size_t i = 0; i < record.size(); ++i) {
        SCOPED_TRACE(i);
        if (i == 21)
            EXPECT_EQ(record[i], 5);
        else if (i >= 22 && i < 26)
            EXPECT_EQ(record[i], (std::array<std::uint8_t, 4>{0x23, 0x84, 0x45, 0x92}[i - 22]));
        else if (i >= 26 && i < 77)
            EXPECT_EQ(record[i], axisBytes[i - 26]);
        else
            EXPECT_EQ(record[i], 0);
    }
    // The prepared axis: 0 .. 5, intervals 1 and 0.5 (doubles at 0, 8, 16 and 24 of the settings).
    EXPECT_EQ(axisBytes[44], 0) << "automatic division off";
    const BarRecordRead read = readBarRecord(record);
    EXPECT_EQ(read.type, 5);
    ASSERT_TRUE(read.axis);
    EXPECT_EQ(*read.axis, axis);

    BarRecord untagged = record;
    // Spoiling one tag byte is enough for the reader to leave the axis out.
    untagged[22] = 0;
    const BarRecordRead plain = readBarRecord(untagged);
    EXPECT_EQ(plain.type, 5) << "the type is taken without the tag";
    EXPECT_FALSE(plain.axis);
}

}  // namespace
