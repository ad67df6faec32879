// The clock-setting throttle and the queue of measured cycle times.
#include "logger/protocol/clock_throttle.h"

#include "foundation/time/time_scale.h"

#include <gtest/gtest.h>

namespace logger::protocol {
namespace {

// The throttle is one shared object behind `LastTimeSet()`, so a stored setting would outlive its
// test. Resetting it before and after each test makes the outcome independent of the order in
// which tests run.
class ThrottleTest : public ::testing::Test {
protected:
    void SetUp() override { throttle.resetForTesting(); }
    void TearDown() override { throttle.resetForTesting(); }
    TLastTimeSet& throttle = TLastTimeSet::LastTimeSet();
};

TEST_F(ThrottleTest, NormalRuleStoresAndOnlineRuleOnlyAsks) {
    throttle.setTimeSyncForTesting(6);
    const std::int32_t t = 900'000'000;
    EXPECT_TRUE(throttle.MultiCouldSetNext(t));  // nothing set yet
    EXPECT_TRUE(throttle.CouldSetNext(t));
    // With the value 6 the required gap is 27600: one less is refused, exactly 27600 passes.
    EXPECT_FALSE(throttle.MultiCouldSetNext(t + 27599));
    EXPECT_FALSE(throttle.CouldSetNext(t + 27599));
    EXPECT_TRUE(throttle.MultiCouldSetNext(t + 27600));
    EXPECT_TRUE(throttle.MultiCouldSetNext(t + 27600));  // asking stores nothing
    EXPECT_TRUE(throttle.CouldSetNext(t + 27600));
    // This is refused because the call before it stored t + 27600, leaving a gap of only 1.
    EXPECT_FALSE(throttle.CouldSetNext(t + 27601));
}

TEST_F(ThrottleTest, SwitchedOffExceptForTheOneShot) {
    throttle.setTimeSyncForTesting(0);
    EXPECT_FALSE(throttle.CouldSetNext(1000));
    EXPECT_FALSE(throttle.MultiCouldSetNext(1000));
    throttle.SetOneShotThrough(true);
    EXPECT_FALSE(throttle.MultiCouldSetNext(1000));  // the online rule ignores the one-shot
    // The refused online question did not use up the one-shot, so it still works here. It holds
    // for one call, and 1001 is refused again.
    EXPECT_TRUE(throttle.CouldSetNext(1000));
    EXPECT_FALSE(throttle.CouldSetNext(1001));
}

TEST_F(ThrottleTest, RevertedSettingLetsTheNextTryPass) {
    throttle.setTimeSyncForTesting(6);
    EXPECT_TRUE(throttle.CouldSetNext(5000));
    EXPECT_TRUE(throttle.CouldSetNext(40000));
    throttle.RevertLastSetting();  // the setting at 40000 failed
    // Only 1 after the failed 40000, yet it passes, because the revert took that setting out of
    // the reckoning. It is then stored itself, so 40002 is refused.
    EXPECT_TRUE(throttle.CouldSetNext(40001 + 0));
    EXPECT_FALSE(throttle.CouldSetNext(40002));
}

TEST(TimeQueue, KeepsAtMost3601TimesAndDropsTheOldest) {
    TTimeQueue q;
    // The loop pushes 0 to 3600, exactly the limit of 3601. One more push drops 0 while 1 stays.
    for (std::int32_t t = 0; t < 3601; ++t)
        q.PushTime(t);
    EXPECT_EQ(q.size(), 3601u);
    EXPECT_TRUE(q.isInQueue(0));
    q.PushTime(5000);
    EXPECT_EQ(q.size(), 3601u);
    EXPECT_FALSE(q.isInQueue(0));
    EXPECT_TRUE(q.isInQueue(1));
    EXPECT_TRUE(q.isInQueue(5000));
    q.Beende();
    EXPECT_EQ(q.size(), 0u);
}

}  // namespace
}  // namespace logger::protocol
