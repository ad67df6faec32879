// The logging page's rules: the rate ladder on both memory organisations, the rate and flushing-time
// texts, the time until the memory is full, the alarm delay text, the storage boxes with the logging
// mode and the start of storage.

#include "devconfig/logging_rules.h"
#include "devconfig/rate_rules.h"
#include "devconfig_fixture_support.h"
#include "foundation/time/rlm.h"

#include <gtest/gtest.h>

namespace devconfig {
namespace {

using namespace devconfig::fixture;
using logger::images::tIxon200Kanal;

// A two-channel logger with channel 1 at hand. Members are initialised in the order of their
// declaration, so image has to stand before the reference k that points into it. The constructor
// sets the rates directly, past the stepping rules, which lets a case start between two rungs or
// below a minimum. Channel 2 keeps the rates from deviceImage, 1000 and 60000.
struct Channel {
    std::unique_ptr<TIxon200> image = deviceImage(1, 60, 5);
    tIxon200Kanal& k = *image->getKanal(1);
    Channel(std::uint8_t memory, std::uint16_t sample, std::uint32_t storage) {
        k.setSpeicherart(memory);
        k.setAbtastRate(sample);
        k.setSpeicherRate(storage);
    }
};

TEST(RateRules, LadderStepsWithinTheBoundsOfEachSpinner) {
    struct Case {
        const char* what;
        std::uint8_t memory;
        std::uint16_t sample;
        std::uint32_t storage;
        bool stepStorage;
        int sign;
        std::vector<std::uint32_t> expected;  // the rate after each step
    };
    // A value repeated at the end of a list shows that the bound holds on a further step. Sample
    // 10000 up with storage 20000 lands on 20000, which is no rung: the step towards 30000 is cut
    // at the storage rate. From between two rungs a step goes to the nearest rung in its
    // direction, so 45000 down gives 30000.
    const Case cases[] = {
        {"sample 100 down on start/stop", kStartStopMemory, 100, 60000, false, -1, {100}},
        {"sample on ring memory stops at 1000", kRingMemory, 10000, 60000, false, -1, {1000, 1000}},
        {"sample 60000 up stays", kStartStopMemory, 60000, 600000, false, +1, {60000}},
        {"sample never above the storage rate", kStartStopMemory, 10000, 20000, false, +1, {20000, 20000}},
        {"storage down to the sample rate",
         kStartStopMemory,
         100,
         120000,
         true,
         -1,
         {60000, 30000, 10000, 1000, 100, 100}},
        {"storage down, not below the sample rate",
         kStartStopMemory,
         1000,
         120000,
         true,
         -1,
         {60000, 30000, 10000, 1000, 1000}},
        {"storage 24 h up stays", kRingMemory, 1000, 86400000, true, +1, {86400000}},
        {"storage up the ladder", kRingMemory, 1000, 1000, true, +1, {10000, 30000, 60000, 120000}},
        // A rate between two rungs, as a cycle of 2 s leaves the storage rate, steps onto the ladder.
        {"storage 2 s up reaches 10 s, 30 s and 1 min", kRingMemory, 1000, 2000, true, +1,
         {10000, 30000, 60000, 120000}},
        {"storage 2 s down", kRingMemory, 1000, 2000, true, -1, {1000, 1000}},
        {"storage 45 s down", kRingMemory, 1000, 45000, true, -1, {30000, 10000}},
        {"sample 500 ms up", kStartStopMemory, 500, 60000, false, +1, {1000, 10000}},
        {"sample 500 ms down", kStartStopMemory, 500, 60000, false, -1, {100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Channel ch(c.memory, c.sample, c.storage);
        // The steps build on each other: each one starts from the rate the previous one left on
        // the same channel.
        for (std::uint32_t expected : c.expected) {
            if (c.stepStorage) {
                stepStorageRate(*ch.image, 1, c.sign, false);
                EXPECT_EQ(ch.k.getSpeicherRate(), expected);
            } else {
                stepSampleRate(*ch.image, 1, c.sign, false);
                EXPECT_EQ(ch.k.getAbtastRate(), expected);
            }
        }
    }
}

TEST(RateRules, RoadSensorRatesReachChannelTwoAndSampleNoFasterThanTenSeconds) {
    Channel ch(kRingMemory, 30000, 600000);
    // The result reports whether the rate changed: 30000 steps down to 10000, and the same call
    // below returns false because the road sensor bound is reached.
    EXPECT_TRUE(stepSampleRate(*ch.image, 1, -1, true));
    EXPECT_EQ(ch.k.getAbtastRate(), 10000);
    EXPECT_EQ(ch.image->getKanal(2)->getAbtastRate(), 10000);
    EXPECT_FALSE(stepSampleRate(*ch.image, 1, -1, true));
    stepStorageRate(*ch.image, 1, +1, true);
    // Channel 2 started at 60000, so this value can only have come from channel 1, where a step up
    // from 600000 adds one minute.
    EXPECT_EQ(ch.image->getKanal(2)->getSpeicherRate(), 660000u);
}

TEST(RateRules, MinimumRateAndRaising) {
    EXPECT_EQ(minimumRate(kStartStopMemory, 0), 100u);
    EXPECT_EQ(minimumRate(kRingMemory, 0), 1000u);
    // The second argument can raise the minimum: with 33 even start/stop memory may go no lower
    // than 1000, where 0 allows 100.
    EXPECT_EQ(minimumRate(kStartStopMemory, 33), 1000u);
    Channel ch(kRingMemory, 100, 100);
    EXPECT_TRUE(raiseToMinimum(ch.k, 1000, true));
    EXPECT_EQ(ch.k.getAbtastRate(), 1000);
    EXPECT_EQ(ch.k.getSpeicherRate(), 100u) << "a particle counter's storage rate holds the flushing time";
    // The sample rate already stands at 1000 from the call before, so the result is true for the
    // storage rate alone.
    EXPECT_TRUE(raiseToMinimum(ch.k, 1000, false));
    EXPECT_EQ(ch.k.getSpeicherRate(), 1000u);
}

TEST(RateRules, RateTexts) {
    // Smaller units are cut off, not rounded: 59999 ms is still 59 s and 3599999 ms is 59 min.
    // Full hours end in a blank, which belongs to the expected text.
    const struct {
        std::uint32_t ms;
        const char* text;
    } cases[] = {{999, " 999 ms"},     {1000, " 1 s"},           {59999, " 59 s"},  {60000, " 1 min"},
                 {3599999, " 59 min"}, {5400000, " 1 h 30 min"}, {7200000, " 2 h "}};
    for (const auto& c : cases)
        EXPECT_EQ(ShowPanelValue(c.ms), QString::fromLatin1(c.text)) << c.ms;
    // 5410000 ms is 3600000 for the hour, 1800000 for 30 minutes and 10000 for 10 seconds. Unlike
    // the rate text, this one has no blank after full hours.
    EXPECT_EQ(flushingTimeText(5410000), QStringLiteral(" 1 h 30 min 10 sec"));
    EXPECT_EQ(flushingTimeText(70000), QStringLiteral(" 1 min 10 sec"));
    EXPECT_EQ(flushingTimeText(3600000), QStringLiteral(" 1 h"));
}

TEST(RateRules, StoredRateTextsKeepWhatTheWholeUnitsLeaveOut) {
    // The remainders that ShowPanelValue drops appear here: 61500 ms is 60000 + 1000 + 500. The
    // blank after full hours remains when nothing follows, and is not doubled when seconds do.
    const struct {
        std::uint32_t ms;
        const char* text;
    } cases[] = {{999, " 999 ms"},         {1000, " 1 s"},           {1500, " 1 s 500 ms"},
                 {60000, " 1 min"},        {62000, " 1 min 2 s"},    {122000, " 2 min 2 s"},
                 {60250, " 1 min 250 ms"}, {61500, " 1 min 1 s 500 ms"}, {5400000, " 1 h 30 min"},
                 {7200000, " 2 h "},       {7202000, " 2 h 2 s"},    {5402000, " 1 h 30 min 2 s"}};
    for (const auto& c : cases)
        EXPECT_EQ(storedRateText(c.ms), QString::fromLatin1(c.text)) << c.ms;
}

TEST(RateRules, CaptionsCarryThePrintedIds) {
    EXPECT_EQ(rateCaptions(true).sampleRate.id, 1801);
    // The names are C strings, so EXPECT_STREQ compares their characters where EXPECT_EQ would
    // compare pointers.
    EXPECT_STREQ(rateCaptions(true).storageRate.name, "StResIxonCfgSpuelzeit");
    EXPECT_EQ(rateCaptions(false).sampleRate.id, 1803);
    EXPECT_STREQ(rateCaptions(false).storageRate.name, "StResIxonCFGSpeicherRate");
}

TEST(RateRules, FlushingTimeStepsInTenSecondsAndAllChannelsFollowChannelOne) {
    auto image = deviceImage(10, 30, 7);
    auto& first = *image->getKanal(1);
    // The flushing time is what the storage rate holds beyond the sample rate: 70000 - 60000 =
    // 10000, the lowest value, so the first step down is refused.
    first.setAbtastRate(60000);
    for (int n = 1; n <= 8; ++n)
        image->getKanal(n)->setSpeicherRate(70000);
    EXPECT_FALSE(stepFlushingTime(*image, -1)) << "10000 down stays";
    // The other channels are set apart from channel 1 on purpose. If each were stepped by itself
    // they would reach 11000, so 80000 on all of them shows that they take over channel 1's value.
    for (int n = 2; n <= 8; ++n)
        image->getKanal(n)->setSpeicherRate(1000);
    EXPECT_TRUE(stepFlushingTime(*image, +1));
    EXPECT_EQ(flushingTime(first), 20000u);
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(image->getKanal(n)->getSpeicherRate(), 80000u) << n;
    // This puts the flushing time at its upper bound of 18000000 ms, five hours, with the sample
    // rate added on top.
    first.setSpeicherRate(60000 + 18000000);
    stepFlushingTime(*image, +1);
    EXPECT_EQ(flushingTime(first), 18000000u) << "18000000 up stays";
}

TEST(RateRules, TimeUntilMemoryFullAndAlarmDelay) {
    // The result is in seconds, and both figures fit 30000 values shared among the checked boxes:
    // 30000 / 3 * 60 s = 600000 and 30000 / 2 * 1 s = 15000.
    EXPECT_EQ(BerechneZeitBisSpeicherVoll(kStoreMean | kStoreMax | kStoreMin, 60000), 600000);
    EXPECT_EQ(BerechneZeitBisSpeicherVoll(kStoreSum | kStoreMax, 1000), 15000);
    // With no box checked nothing is stored and no time can be given.
    EXPECT_EQ(memoryFullText(0, 60000), QStringLiteral("?"));
    // 600000 s are 6 days (518400 s) and 81600 s, which is 22:40:00.
    EXPECT_EQ(memoryFullText(kStoreMean | kStoreMax | kStoreMin, 60000), QStringLiteral("6/ 22:40:00"));
    EXPECT_EQ(alarmDelayText(60000, 1), QStringLiteral("00:00:00"));
    // The first interval does not count: (5 - 1) * 60 s is four minutes, and a count of 1 gives no
    // delay. Below, 1500 ms is cut to 1 s before it is multiplied, so (3 - 1) * 1 s gives 2 s and
    // not 3.
    EXPECT_EQ(alarmDelayText(60000, 5), QStringLiteral("00:04:00"));
    EXPECT_EQ(alarmDelayText(1500, 3), QStringLiteral("00:00:02")) << "whole seconds of the rate";
}

TEST(LoggingRules, StorageBoxesAndLoggingMode) {
    Channel ch(kRingMemory, 1000, 60000);
    ch.k.setLoggingModus(kLoggingActive);
    ch.k.setSpeicherModus(kStoreMean);
    // Mean and sum exclude each other: checking one clears the other, while maximum and minimum
    // are left as they were.
    EXPECT_EQ(clickStorageBox(kStoreMean | kStoreMax, kStoreSum, true), kStoreSum | kStoreMax);
    EXPECT_EQ(clickStorageBox(kStoreSum, kStoreMean, true), kStoreMean);
    EXPECT_EQ(clickStorageBox(kStoreMean | kStoreMin, kStoreMean, false), kStoreMin);

    // The result is true when the logging mode had to follow the boxes. Further down, a second box
    // on a channel that is already active returns false.
    EXPECT_TRUE(storeStorageBoxes(ch.k, clickStorageBox(kStoreMean, kStoreMean, false)));
    EXPECT_EQ(ch.k.getLoggingModus(), kLoggingInactive) << "the last box unchecked";
    EXPECT_TRUE(storeStorageBoxes(ch.k, kStoreMax));
    EXPECT_EQ(ch.k.getLoggingModus(), kLoggingActive) << "a box on an inactive channel";
    EXPECT_EQ(ch.k.getSpeicherModus(), kStoreMax) << "no box defaults from the boxes";
    EXPECT_FALSE(storeStorageBoxes(ch.k, kStoreMax | kStoreMin));

    setLoggingMode(ch.k, kLoggingInactive, true);
    EXPECT_EQ(ch.k.getSpeicherModus(), 0);
    // The boxes were cleared by the inactive mode above, so a mode that stores has to pick one
    // itself and takes the mean.
    setLoggingMode(ch.k, kLoggingOffline, true);
    EXPECT_EQ(ch.k.getSpeicherModus(), kStoreMean);
}

TEST(LoggingRules, StartStopChannelWithoutStartTakesTheShownTime) {
    auto& clock = foundation::time::rlm();
    const std::int32_t shown = clock.ConvertDateTimeToSecs(3, 14, 5, 30, 12, 2027);
    Channel ch(kStartStopMemory, 100, 1000);
    bool written = false;
    // The return value and written are independent: start/stop memory returns true even when the
    // guard, the third argument, keeps the call from storing anything.
    EXPECT_TRUE(SchalteEdStartSpeicherung(ch.k, shown, true, false, written));
    EXPECT_FALSE(written) << "the start-time guard writes nothing";
    EXPECT_TRUE(SchalteEdStartSpeicherung(ch.k, shown, false, false, written));
    EXPECT_TRUE(written);
    // The year is kept without its century, 2027 as 27, yet startOfStorage gives back the same
    // count of seconds.
    EXPECT_EQ(ch.k.getStartJahr(), 27);
    EXPECT_EQ(startOfStorage(ch.k), shown);
    // The variable still holds true from the call before, so each call has to set it in both
    // cases. A different time shows that an existing start is not overwritten.
    SchalteEdStartSpeicherung(ch.k, shown + 60, false, false, written);
    EXPECT_FALSE(written) << "a set start stays";

    // On ring memory the sample rate of 100 lies below the minimum of 1000 and is raised. That
    // counts as written, though no start time is taken.
    ch.k.setSpeicherart(kRingMemory);
    EXPECT_FALSE(SchalteEdStartSpeicherung(ch.k, shown, false, false, written));
    EXPECT_TRUE(written);
    EXPECT_EQ(ch.k.getAbtastRate(), 1000);
    EXPECT_EQ(ch.k.getSpeicherRate(), 1000u);
}

}  // namespace
}  // namespace devconfig
