// The regression, the sorted pointer list and the calendar interval bounds.
#include "foundation/time/markers.h"
#include "foundation/time/rlm.h"
#include "measuring/local_time_fixture.h"
#include "measuring/stats/interval_bounds.h"
#include "measuring/stats/linear_regression.h"
#include "measuring/stats/monster_list.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace ft = foundation::time;
using namespace measuring::stats;

namespace {

// --- TLinearRegression ---

struct Point {
    std::int32_t x;
    long double y;
};

// Feeds the points to the regression through OnData, whose index runs from 1, so k = 1 reads
// points[0]. The handler captures a copy of the vector because the returned regression carries it
// beyond the life of the caller's temporary list.
TLinearRegression over(const std::vector<Point>& points) {
    TLinearRegression r;
    r.OnData = [points](std::int32_t k, std::int32_t& x, long double& y) {
        x = points.at(static_cast<std::size_t>(k - 1)).x;
        y = points.at(static_cast<std::size_t>(k - 1)).y;
    };
    r.Initialize(static_cast<std::int32_t>(points.size()));
    r.Calculate();
    return r;
}

// Serves in both directions: as the ordinate of a point that has no value, and as the slope
// expected when no line can be fitted.
constexpr long double kNone = ft::kNoValue;

TEST(LinearRegression, FitsTheLineAndSkipsPointsWithoutValue) {
    struct Case {
        const char* name;
        std::vector<Point> points;
        long double slope;
        long double intercept;
        // The time at which the line takes the value of the intercept. With the first point
        // skipped it moves to 10, so the intercept is 2.0 and the line gives 2.0 + 0.1 * (20 - 10)
        // = 3.0 at time 20.
        std::int32_t reference;
    };
    const Case cases[] = {
        {"three points", {{0, 1.0L}, {10, 2.0L}, {20, 3.0L}}, 0.1L, 1.0L, 0},
        {"a point without value between", {{0, 1.0L}, {5, kNone}, {10, 2.0L}, {20, 3.0L}}, 0.1L, 1.0L, 0},
        {"a first point without value", {{0, kNone}, {10, 2.0L}, {20, 3.0L}}, 0.1L, 2.0L, 10},
        {"two points far apart", {{0, 0.0L}, {100000, 1.0L}}, 1.0L / 100000, 0.0L, 0},
    };
    for (const Case& c : cases) {
        const TLinearRegression r = over(c.points);
        // The slope tolerance is much tighter than the intercept's because the far-apart case has
        // a slope of only 0.00001.
        EXPECT_NEAR(static_cast<double>(r.Slope), static_cast<double>(c.slope), 1e-15) << c.name;
        EXPECT_NEAR(static_cast<double>(r.Intercept), static_cast<double>(c.intercept), 1e-12) << c.name;
        EXPECT_EQ(r.ReferenceTime, c.reference) << c.name;
    }
    EXPECT_NEAR(static_cast<double>(over(cases[0].points).OrdinateValue(20)), 3.0, 1e-12);
}

TEST(LinearRegression, NoLineWithoutTwoPointsAtTwoTimes) {
    EXPECT_EQ(over({{5, 1.0L}}).Slope, kNone);
    EXPECT_EQ(over({{5, kNone}, {6, kNone}}).Slope, kNone);
    EXPECT_EQ(over({}).Slope, kNone);
    EXPECT_EQ(over({{5, 1.0L}, {5, 2.0L}}).Slope, kNone);  // no spread in time
    TLinearRegression withoutData;
    // Three points are announced but no OnData is set; the slope is then expected to be 0, not the
    // no-value mark of the cases above.
    withoutData.Initialize(3);
    withoutData.Calculate();
    EXPECT_EQ(withoutData.Slope, 0);
}

// --- tMonsterList ---

class IntList : public ::testing::Test {
protected:
    // Indexes 1, 2 and 4 hold equal values. fill() adds only the first four, which leaves index 4
    // as the further duplicate for a test to add.
    std::vector<int> values_{10, 20, 20, 30, 20};
    // Values in the order OnDelete reported them. Being declared before the list, the vector is
    // destroyed after it, so a report made during the list's destruction still finds it alive.
    std::vector<int> deleted;
    tMonsterList<int> list;
    int compares = 0;

    void SetUp() override {
        list.OnCompare = [this](const int* item, const int* key) {
            ++compares;
            return static_cast<std::int16_t>(*item < *key ? -1 : (*item > *key ? 1 : 0));
        };
        list.OnDelete = [this](int* item) { deleted.push_back(*item); };
    }
    std::vector<int> values() const {
        std::vector<int> v;
        for (int i = 0; i < list.Count(); ++i) {
            v.push_back(*list[i]);
        }
        return v;
    }
    // Passes on the result of Add: the index the item got, or -1 when the list refused it.
    int add(std::size_t i) { return list.Add(std::make_unique<int>(values_[i])); }
    void fill() {
        for (std::size_t i = 0; i < 4; ++i) {
            add(i);
        }
    }
};

TEST_F(IntList, SortedInsertionPutsANewItemInFrontOfItsEquals) {
    list.Sorted = true;
    fill();
    auto item = std::make_unique<int>(20);
    // The raw pointer is taken before ownership moves into the list; among three equal 20s only
    // the address shows which one is new.
    const int* added = item.get();
    EXPECT_EQ(list.Add(std::move(item)), 1);
    EXPECT_EQ(list[1], added);
    EXPECT_EQ(values(), (std::vector<int>{10, 20, 20, 20, 30}));
}

TEST_F(IntList, RefusedDuplicatesLeaveTheListUnchanged) {
    list.Sorted = true;
    list.Duplicates = false;
    add(0);
    add(1);
    add(3);
    // Index 4 is a second 20, equal to the item already at position 1.
    EXPECT_EQ(add(4), -1);
    EXPECT_EQ(values(), (std::vector<int>{10, 20, 30}));
    EXPECT_TRUE(deleted.empty());  // a refused item never was in the list
}

TEST_F(IntList, UnsortedOrWithoutCompareTheListAppends) {
    add(3);
    add(0);
    EXPECT_EQ(values(), (std::vector<int>{30, 10}));
    tMonsterList<int> noCompare;
    // Sorted alone does not order anything: without OnCompare the 10 still lands behind the 30, at
    // index 1.
    noCompare.Sorted = true;
    noCompare.Add(std::make_unique<int>(30));
    EXPECT_EQ(noCompare.Add(std::make_unique<int>(10)), 1);
}

TEST_F(IntList, AcceptEventRefusesBeforeAnyCompare) {
    list.Sorted = true;
    fill();
    // The sorted insertions of fill() have already run the compare handler, so the count starts
    // again here.
    compares = 0;
    list.OnAccept = [](const int*) { return false; };
    EXPECT_EQ(add(4), -1);
    EXPECT_EQ(compares, 0);
    EXPECT_EQ(list.Count(), 4);
}

TEST_F(IntList, EveryItemThatLeavesIsReportedOnce) {
    fill();
    list.Delete(1);
    EXPECT_EQ(deleted, (std::vector<int>{20}));
    list.Clear();
    // After Delete(1) the list holds 10, 20, 30. Clear reports them from the last to the first,
    // behind the 20 already recorded.
    EXPECT_EQ(deleted, (std::vector<int>{20, 30, 20, 10}));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_THROW(list.Delete(0), std::out_of_range);
}

// --- interval bounds ---

using measuring::testing::at;

TEST(IntervalBounds, DayWeekAndMonthHoldingATime) {
    struct Case {
        const char* name;
        std::int32_t time;
        std::uint8_t kind;
        std::int32_t start;
        // The last second that still belongs to the interval, not the first one of the next.
        std::int32_t end;
    };
    const Case cases[] = {
        {"day", at(2024, 3, 5, 13, 7, 9), kIntervalDay, at(2024, 3, 5), at(2024, 3, 5, 23, 59, 59)},
        {"Sunday night in the week begun on Monday", at(2024, 3, 10, 23, 59, 59), kIntervalWeek,
         at(2024, 3, 4), at(2024, 3, 10, 23, 59, 59)},
        {"Friday 1 January in the last week of the year before", at(2021, 1, 1, 12), kIntervalWeek,
         at(2020, 12, 28), at(2021, 1, 3, 23, 59, 59)},
        {"February of a leap year", at(2024, 2, 10), kIntervalMonth, at(2024, 2, 1),
         at(2024, 2, 29, 23, 59, 59)},
        {"February of a common year", at(2023, 2, 10), kIntervalMonth, at(2023, 2, 1),
         at(2023, 2, 28, 23, 59, 59)},
        {"kind 7 counts as a day", at(2024, 3, 5, 13), 7, at(2024, 3, 5), at(2024, 3, 5, 23, 59, 59)},
    };
    for (const Case& c : cases) {
        // The third argument chooses the bound: true gives the start, false the end.
        EXPECT_EQ(BerechneIVal(c.time, c.kind, true), c.start) << c.name;
        EXPECT_EQ(BerechneIVal(c.time, c.kind, false), c.end) << c.name;
    }
    // Any time within the month will do as the argument; February 2024 has 29 days, which makes
    // 2505600 seconds.
    EXPECT_EQ(MonatsLaengeInSekunden(at(2024, 2, 3)), 29 * 86400);
}

}  // namespace
