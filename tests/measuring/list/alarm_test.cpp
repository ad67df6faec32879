// The after-cycle limit checks of a line on a hand-moved clock: delay, fire count, sensor breaks,
// expiry, pre-alarms, the re-alarm lock, and the answers of the active-alarm client. The alarm
// client stands in as the real one will: it takes the record in AlertIt and answers 0 (9) at once.
#include "foundation/app/global_notify.h"
#include "foundation/settings/program_dir_fixture.h"
#include "list_fixture.h"
#include "logger/tables/ixon_array.h"

#include <gtest/gtest.h>

namespace ft = foundation::time;
using foundation::app::AlertAnswerArgs;
using foundation::app::AlertRecord;
using namespace measuring;
using namespace measuring::testing;

namespace {

constexpr std::int32_t kT0 = 1000000;
using foundation::time::kNoValue;

class Alarms : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        foundation::settings::RequeryZeit();
        foundation::settings::ReadRelaisVars();
        foundation::app::CreateGlobalNotify();
        foundation::app::GlobalNotify()->SetOnAlert([this](std::unique_ptr<AlertRecord> r) {
            alarms.push_back(*r);
            if (accept) {
                AlertAnswerArgs args;
                args.code = r->preAlarm != 0 ? 9 : 0;
                r->answer(args);
            }
        });
        channel = &rig.channel();
        channel->rate = 5000;
        line = &rig.add(7, 3, *channel);
        line->kanalRecord()->setUpperLimit(30);
        line->kanalRecord()->setLowerLimit(0);
        clock.set(kT0);
    }
    void TearDown() override {
        foundation::app::GlobalNotify()->SetOnAlert({});
        ProgramDirTest::TearDown();
    }
    // One cycle of the line at the given offset from kT0: value, commit, after-cycle checks.
    void sample(std::int32_t offset, double value) {
        clock.set(kT0 + offset);
        line->setMesszeit(kT0 + offset);
        line->OnlineAddDatenWert(value);
        line->NowAddIt();
        line->AfterCycle();
    }
    std::int32_t answer(std::int32_t code, std::int32_t a = 0, const void* network = nullptr) {
        AlertAnswerArgs args;
        args.code = code;
        args.a = a;
        args.network = network;
        return line->AlertAnswer(args);
    }

    ListRig rig;
    HandClock clock;
    TestChannel* channel = nullptr;
    TDLine* line = nullptr;
    std::vector<AlertRecord> alarms;
    bool accept = true;
};

TEST_F(Alarms, ADelayHoldsTheAlarmUntilItHasPassedLessOneSecond) {
    struct Case {
        const char* name;
        std::int32_t delay;
        std::vector<std::int32_t> offsets;  // violating samples; the alarm comes with the last
    } cases[] = {
        {"delay 10 s, samples 5 s apart", 10, {0, 5, 10}},
        {"delay 10 s, the 9 s rule", 10, {0, 9}},
        {"delay 0", 0, {0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        line->StartMessung();
        line->SetAlertDelay(k.delay);
        alarms.clear();
        for (std::size_t i = 0; i < k.offsets.size(); ++i) {
            sample(k.offsets[i], 40 + static_cast<double>(i));
            EXPECT_EQ(alarms.size(), i + 1 == k.offsets.size() ? 1u : 0u) << i;
        }
        ASSERT_EQ(alarms.size(), 1u);
        const AlertRecord& r = alarms[0];
        EXPECT_EQ(r.time, kT0);
        EXPECT_NEAR(r.value, 40, 0.01);
        EXPECT_EQ(r.begin, kT0 - 5);
        EXPECT_EQ(r.kind, 2);
        EXPECT_EQ(r.upper, 30);
        EXPECT_EQ(r.deviceChannel, QStringLiteral("7=3"));
        EXPECT_EQ(line->alarm().Faat, 0);
        // While the alarm is open a further violation only moves the alarm time.
        sample(k.offsets.back() + 5, 50);
        EXPECT_EQ(alarms.size(), 1u);
        EXPECT_EQ(answer(2), kT0 + k.offsets.back() + 5);
        answer(1);
        line->BeendeMessung();
    }
}

TEST_F(Alarms, AValueBackWithinTheLimitCancelsAHeldAlarmOrPreAlarm) {
    channel->preMax = 22932;  // about 20 on the range -50 .. 150
    setIni("SYSTEM", "UseAlertDelayOnPrealarm", true);
    struct Case {
        const char* name;
        double violating;
        double back;
        std::uint8_t preAlarm;
    } cases[] = {
        {"pre-alarm above about 20, back to 15", 25, 15, 1},
        {"alarm above 30, back to 10", 40, 10, 0},  // beyond the pre-limit too: no pre-alarm then
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        line->StartMessung();
        line->SetAlertDelay(10);
        alarms.clear();
        sample(0, k.violating);  // held for the delay
        sample(5, k.back);       // the value is back: the held one is dropped
        sample(10, k.back);
        EXPECT_TRUE(alarms.empty());
        // Held again, it comes once the delay has run, with the time of its first sample.
        sample(15, k.violating);
        sample(20, k.violating);
        EXPECT_TRUE(alarms.empty());
        sample(25, k.violating);
        ASSERT_EQ(alarms.size(), 1u);
        EXPECT_EQ(alarms[0].preAlarm, k.preAlarm);
        EXPECT_EQ(alarms[0].time, kT0 + 15);
        EXPECT_NEAR(alarms[0].value, k.violating, 0.01);
        line->BeendeMessung();
    }
}

TEST_F(Alarms, TheFireCountCatchesShortViolationsWithinTheDelay) {
    channel->rate = 10000;
    line->StartMessung();
    line->SetAlertDelay(60);
    line->SetFireCount(3);
    const std::pair<std::int32_t, double> samples[] = {{0, 41},  {10, 5}, {20, 5},
                                                       {30, 42}, {40, 5}, {50, 43}};
    for (const auto& [offset, value] : samples) {
        sample(offset, value);
        EXPECT_EQ(alarms.size(), offset == 50 ? 1u : 0u) << offset;
    }
    ASSERT_EQ(alarms.size(), 1u);
    EXPECT_EQ(alarms[0].time, kT0);
    EXPECT_NEAR(alarms[0].value, 41, 0.01);
    EXPECT_EQ(alarms[0].begin, kT0 - 10);
}

TEST_F(Alarms, SensorBreaksCountOnlyWithTheBrokenSetting) {
    line->StartMessung();
    sample(0, 20);
    sample(5, ft::kPumpStart);  // a pump marker never
    EXPECT_TRUE(alarms.empty());
    line->AddWrong();  // a gap marker (Fehler set) neither
    EXPECT_TRUE(alarms.empty());
    sample(10, kNoValue);
    ASSERT_EQ(alarms.size(), 1u);
    EXPECT_EQ(alarms[0].kind, 1);

    setIni("GWL", "BROKEN", false);
    answer(1);
    clock.advanceSeconds(61);
    int autoQuit = 0;
    line->alarm().OnAutoQuit = [&](TDLine&) { ++autoQuit; };
    line->alarm().Faat = 0;
    sample(15, kNoValue);
    EXPECT_EQ(alarms.size(), 1u);
    EXPECT_EQ(autoQuit, 0);  // no value: nothing raised, nothing ended
}

// The after-cycle checks run on the main thread whenever it gets to them: one run may come after two
// cycles were stored, or while the next cycle's sample still waits for its commit. A no-value cycle
// between good ones raises its sensor break at its own time either way.
TEST_F(Alarms, EverySampleIsCheckedOnceHoweverTheChecksFallBetweenCycles) {
    // After a good cycle at 0 s, the cycles at 5 s (no value) and 10 s (good again) in steps: 'v' a
    // value waits for its commit, 'c' the commit, 'a' the main thread's after-cycle checks.
    const struct {
        const char* name;
        const char* steps;
    } cases[] = {
        {"checks after each cycle", "vcavca"},
        {"checks after two cycles", "vcvca"},
        {"checks while the next value waits", "vacavca"},
        {"checks late in every cycle", "vacvaca"},
    };
    const double values[] = {kNoValue, 20};
    std::int32_t base = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        alarms.clear();
        line->StartMessung();
        sample(base, 20);
        int next = 0;
        for (const char* step = c.steps; *step != 0; ++step) {
            if (*step == 'v') {
                const std::int32_t time = kT0 + base + 5 * (next + 1);
                clock.set(time);
                line->setMesszeit(time);
                line->OnlineAddDatenWert(values[next++]);
            } else if (*step == 'c') {
                line->NowAddIt();
            } else {
                line->AfterCycle();
            }
        }
        ASSERT_EQ(alarms.size(), 1u);
        EXPECT_EQ(alarms[0].kind, 1);
        EXPECT_EQ(alarms[0].time, kT0 + base + 5);
        EXPECT_EQ(alarms[0].begin, kT0 + base);
        answer(1);
        line->alarm().AlertTimerOn = 0;  // no re-alarm lock between the cases
        base += 100;
    }
}

TEST_F(Alarms, AValueOnTheLimitViolatesNothing) {
    line->StartMessung();
    sample(0, 30);
    sample(5, 0);
    EXPECT_TRUE(alarms.empty());
    sample(10, -0.01);
    EXPECT_EQ(alarms.size(), 1u);
    EXPECT_EQ(line->alarm().MinInjured, 1);
}

TEST_F(Alarms, AValueAboveTheThresholdEndsTheExpiry) {
    line->kanalRecord()->setAlarmExpiry(600);
    line->kanalRecord()->setAlarmThreshold(45);
    line->StartMessung();
    sample(0, 40);  // the first stored sample starts the expiry
    sample(5, 44);
    EXPECT_TRUE(alarms.empty());
    sample(10, 46);
    ASSERT_EQ(alarms.size(), 1u);
    EXPECT_NEAR(alarms[0].value, 46, 0.01);
}

TEST_F(Alarms, APreAlarmWaitsForAnOpenLimitAlarmUnlessAlwaysIsSet) {
    channel->preMax = 22932;  // about 20 on the range -50 .. 150
    for (const bool always : {false, true}) {
        SCOPED_TRACE(always);
        setIni("SYSTEM", "AlwaysAlertPre", always);
        line->StartMessung();
        alarms.clear();
        sample(0, 35);  // beyond both: the limit alarm
        sample(5, 25);  // beyond the pre-limit only, while the limit alarm is open
        std::vector<int> kinds;
        for (const AlertRecord& r : alarms) {
            kinds.push_back(r.preAlarm);
        }
        EXPECT_EQ(kinds, always ? std::vector<int>({0, 1}) : std::vector<int>({0})) << always;
        line->BeendeMessung();
    }
}

TEST_F(Alarms, AnEndedAlarmLocksNewOnesForTheOverflowTime) {
    line->StartMessung();
    sample(0, 40);
    ASSERT_EQ(alarms.size(), 1u);
    EXPECT_EQ(answer(1), kT0);  // ended: the result is the alarm time
    sample(5, 40);
    EXPECT_EQ(alarms.size(), 1u);
    clock.advanceSeconds(59);
    sample(10, 40);
    EXPECT_EQ(alarms.size(), 1u);
    clock.advanceSeconds(2);
    sample(15, 40);
    EXPECT_EQ(alarms.size(), 2u);
}

TEST_F(Alarms, AnswerCodes) {
    logger::tables::tIxonArray network;
    network.addCanID(7, 1);
    channel->group = 2;
    channel->preGroup = 3;
    line->alarm().AlertTime = 1234;
    line->alarm().PreAlertTime = 5678;
    struct Case {
        std::int32_t code;
        std::int32_t a;
        bool withNetwork;
        bool pre;
        std::int32_t result;
        int faat;  // -1: unchanged
    } cases[] = {
        {0, 0, false, false, ft::kInvalidTime, 0},
        {2, 0, false, false, 1234, -1},
        {3, 0, false, false, -1, -1},
        {4, 0, false, false, 1, -1},
        {5, 2, true, false, 1, -1},
        {5, 3, true, false, 1, -1},
        {5, 4, true, false, -1, -1},
        {5, 2, false, false, 0, -1},
        {6, 0, false, false, 1, -1},
        {7, 99, false, false, -1, -1},
        {8, 99, false, false, -1, -1},
        {1, 0, false, false, 1234, 1},
        {13, 0, false, false, ft::kInvalidTime, 13},
        {11, 0, false, true, 5678, -1},
        {9, 0, false, true, ft::kInvalidTime, 9},
        {10, 0, false, true, 5678, 10},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.code);
        const int before = k.pre ? line->alarm().PreFaat : line->alarm().Faat;
        AlertAnswerArgs args;
        args.code = k.code;
        args.a = k.a;
        args.network = k.withNetwork ? &network : nullptr;
        EXPECT_EQ(k.pre ? line->PreAlertAnswer(args) : line->AlertAnswer(args), k.result);
        const int after = k.pre ? line->alarm().PreFaat : line->alarm().Faat;
        EXPECT_EQ(after, k.faat == -1 ? before : k.faat);
    }
    EXPECT_EQ(line->alarm().AlertTime, ft::kInvalidTime);  // code 1 cleared it
    EXPECT_EQ(line->alarm().AlertTimerOn, 1);
    EXPECT_FALSE(line->alarm().OnAutoQuit);  // code 1 removed the auto-acknowledgment
}

TEST_F(Alarms, AnAutoAcknowledgmentEndsTheOpenAlarmWhenTheValueReturns) {
    line->StartMessung();
    sample(0, 40);
    int quits = 0;
    AlertAnswerArgs args;
    args.code = 3;
    args.handler = [&] { ++quits; };
    line->AlertAnswer(args);
    sample(5, 40);
    EXPECT_EQ(quits, 0);
    sample(10, 20);
    EXPECT_EQ(quits, 1);
}

}  // namespace
