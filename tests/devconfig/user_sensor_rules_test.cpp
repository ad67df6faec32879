// The user sensor kinds: what choosing a kind fixes, the ranges listed and the default ranges.

#include "devconfig/user_sensor_rules.h"
#include "logger/images/vocabulary.h"

#include <gtest/gtest.h>

namespace devconfig {
namespace {

TEST(UserSensorRules, EachKindFixesItsUnitConnectionPolarityAndRange) {
    struct Case {
        std::uint8_t kind;
        const char* unit;
        bool connectionLocked, polarityLocked;
        int polarity;
        // The first range offered in the list, empty for kinds that offer none. The code below is
        // the default range, which can differ: kind 6 lists 32 first but gets 33.
        std::optional<std::uint8_t> firstRange;
        std::uint8_t code;
        float min, max;
    };
    const Case cases[] = {
        {0, "mA", true, true, kUnipolar, 0, 0, 0, 20},
        {1, "mV", false, false, kBipolar, 16, 16, 0, 20},
        {2, "Ohm", false, true, kUnipolar, 32, 32, 0, 200},
        {5, "Ohm", false, true, kUnipolar, 32, 32, -200, 450},
        {6, "Ohm", false, true, kUnipolar, 32, 33, -200, 450},
        {12, "Hertz", true, true, kUnipolar, std::nullopt, 0, 10, 10000},
        {13, "Hertz", true, true, kUnipolar, std::nullopt, 16, 10, 10000},
        {20, "Pulse", true, true, kUnipolar, std::nullopt, 0, 0, 65000},
        {21, "Pulse", true, true, kUnipolar, std::nullopt, 16, 0, 65000},
    };
    // A kind added to the rules without a row here fails at this line.
    ASSERT_EQ(userSensorKinds().size(), std::size(cases));
    for (const Case& c : cases) {
        // Converted to int, as a std::uint8_t would be printed as a character.
        SCOPED_TRACE(int(c.kind));
        const UserSensorKind kind = userSensorKind(c.kind);
        EXPECT_EQ(kind.unit, c.unit);
        EXPECT_EQ(kind.connectionLocked, c.connectionLocked);
        EXPECT_EQ(kind.polarityLocked, c.polarityLocked);
        EXPECT_EQ(kind.polarity, c.polarity);
        const std::vector<std::uint8_t> ranges = userSensorRanges(c.kind);
        // front() on an empty vector is undefined, so the empty case is turned into nullopt first.
        EXPECT_EQ(ranges.empty() ? std::nullopt : std::optional(ranges.front()), c.firstRange);
        const auto range = userSensorDefaultRange(c.kind, c.firstRange);
        // Frequency and pulse kinds get a default range even though nullopt is passed in.
        ASSERT_TRUE(range);
        EXPECT_EQ(range->code, c.code);
        EXPECT_EQ(range->min, c.min);
        EXPECT_EQ(range->max, c.max);
    }
}

TEST(UserSensorRules, TheRangesListedAndTheirDefaults) {
    EXPECT_EQ(userSensorRanges(0), (std::vector<std::uint8_t>{0, 1}));
    EXPECT_EQ(logger::images::getWertebereichnamen(1), "4-20mA");
    EXPECT_EQ(userSensorRanges(1).size(), 9u);
    EXPECT_EQ(userSensorRanges(2).size(), 4u);
    // The arguments are the kind and the range: range 1 of kind 0 is "4-20mA", so its limits are 4
    // and 20.
    EXPECT_EQ(userSensorDefaultRange(0, 1)->min, 4);
    EXPECT_EQ(userSensorDefaultRange(0, 1)->max, 20);
    EXPECT_EQ(userSensorDefaultRange(1, 24)->max, 100000);
    EXPECT_EQ(userSensorDefaultRange(2, 35)->max, 100000);
    // A kind that fixes its range keeps it whatever range is chosen.
    EXPECT_EQ(userSensorDefaultRange(5, 35)->code, 32);
    // Kind 1 has no range 3, and without a chosen range it has no default either. Callers must
    // check the result before they use it.
    EXPECT_FALSE(userSensorDefaultRange(1, 3));
    EXPECT_FALSE(userSensorDefaultRange(1, std::nullopt));
}

}  // namespace
}  // namespace devconfig
