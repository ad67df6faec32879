/*
 * Feeds samples of one line to the rule that watches for limit episodes and checks which of them
 * count as serious. A sample beyond a limit opens an episode, later ones update its worst value,
 * and one back at the limit closes it. A serious episode puts an acknowledged event into the
 * global store and queues a print job through a callback; a minor one leaves no trace. The fixture
 * supplies line data and collects the jobs, so no printing takes place.
 */
#include "events/eventlog/rp_dunmore.h"
#include "events/store/event_file_facade.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/settings/program_folder.h"

#include <gtest/gtest.h>

#include <vector>

namespace events::eventlog {
namespace {

// Holds the arguments of one queueJob call, in their order.
struct Job {
    std::int32_t from, to, line, event;
};

class RpDunmoreTest : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        ASSERT_TRUE(CreateEventHandler(EventStoreSetup{}));
        RpDunmoreServices s;
        // Answers with the same line for any handle. It reads the fixture's member when called, so
        // the values filled in below still count.
        s.lineInfo = [this](std::int32_t) { return line; };
        s.queueJob = [this](std::int32_t from, std::int32_t to, std::int32_t l, std::int32_t e) {
            jobs.push_back({from, to, l, e});
        };
        rule = std::make_unique<TRpDunmoreAlertClass>(s);
        line.exists = true;
        line.channel = "Ixon 5: Kanal 1";
        line.shortText = "K1";
        line.description = "Kühlraum";
        line.storageSeconds = 60;
        line.lower = 2.0;
        line.upper = 8.0;
        line.decimals = 1;
    }
    void TearDown() override {
        // The rule adds events to the global store, so it goes before the store is closed.
        rule.reset();
        eventFileExit();
        ProgramDirTest::TearDown();
    }
    // Feeds one sample as the line does.
    void sample(std::int32_t t, double v, const QString& unit = QStringLiteral("°C")) {
        examineRpDunmore(*rule, 7, t, v, line.lower, line.upper, unit);
    }

    RpLineInfo line;
    std::vector<Job> jobs;
    std::unique_ptr<TRpDunmoreAlertClass> rule;
};

// An episode is serious from 14400 s on in any unit, or by its deviation: from 5.0 for °C and 10
// for %H. A peak of 12.9 is 4.9 above 8.0 and stays minor at 14399 s, while 13.0 reaches the
// bound. Other units have no deviation bound, so even 100.0 BAR is minor when short.
TEST_F(RpDunmoreTest, SeriousEpisodesByDurationAndDeviation) {
    const struct {
        const char* name;
        const char* unit;
        std::int32_t duration;
        double peak;  // value beyond the upper limit 8.0
        bool serious;
    } cases[] = {
        {"°C 3:59:59, 4.9 above", "°C", 14399, 12.9, false},
        {"°C 3:59:59, 5.0 above", "°C", 14399, 13.0, true},
        {"%H exactly 14400 s, small", "%H", 14400, 8.1, true},
        {"%H 9.9 above", "%H", 60, 17.9, false},
        {"%H 10 above", "%H", 60, 18.0, true},
        {"other unit far above, short", "BAR", 60, 100.0, false},
        {"other unit long", "BAR", 14400, 8.1, true},
    };
    std::int32_t t = 1000000;
    for (const auto& c : cases) {
        jobs.clear();
        // The store keeps the events of earlier cases, so only the difference counts.
        const auto before = eventFile()->getOverflowCount();
        sample(t, 8.5, c.unit);
        ASSERT_TRUE(rule->isRegistered(7)) << c.name;
        sample(t + c.duration / 2, c.peak, c.unit);
        sample(t + c.duration, 8.0, c.unit);  // equal to the threshold ends it
        EXPECT_FALSE(rule->isRegistered(7)) << c.name;
        EXPECT_EQ(eventFile()->getOverflowCount() - before, c.serious ? 1 : 0) << c.name;
        EXPECT_EQ(jobs.size(), c.serious ? 1u : 0u) << c.name;
        // The step is longer than the longest episode, so times keep rising from case to case.
        t += 100000;
    }
}

TEST_F(RpDunmoreTest, TheEventIsAcknowledgedAndTheJobStartsBeforeTheEpisode) {
    const std::int32_t start = 2000000;
    sample(start, 1.5);  // below the lower limit 2.0
    // The deviation is 2.0 - (-4.0) = 6.0, enough to make an episode of only 200 s serious.
    sample(start + 100, -4.0);
    sample(start + 200, 2.0);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].from, start - 14400);
    EXPECT_EQ(jobs[0].to, start + 200);
    EXPECT_EQ(jobs[0].line, 7);
    const EventRecord* r = eventFile()->getItemByHandle(jobs[0].event);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->kind(), kLimitViolation);
    EXPECT_EQ(r->time(), start);
    // The event ends one storage interval of 60 s before the closing sample, while the job runs up
    // to that sample itself.
    EXPECT_EQ(r->get(field::EndTime), start + 200 - 60);
    EXPECT_EQ(r->get(field::Value), -4.0);
    EXPECT_EQ(r->get(field::LowerLimit), 2.0);
    EXPECT_EQ(r->channel(), "Ixon 5: Kanal 1");
    EXPECT_EQ(r->text(field::AlarmAckUser), "n.A.");
    EXPECT_FALSE(r->isUnacknowledged());
    EXPECT_EQ(eventFile()->GetUnquitCount(), 0);
    EXPECT_TRUE(r->text(field::UserText).contains("6.0 °C")) << r->text(field::UserText).toStdString();
}

TEST_F(RpDunmoreTest, AnUpperEpisodeEndedBelowTheLowerLimitOpensTheNextOnlyWithTheNextSample) {
    sample(3000000, 9.0);
    // 1.0 is under both limits, but one sample does not close an episode and open another.
    sample(3000060, 1.0);  // ends the upper episode
    EXPECT_FALSE(rule->isRegistered(7));
    sample(3000120, 1.0);
    EXPECT_TRUE(rule->isRegistered(7));
}

TEST_F(RpDunmoreTest, ReleaseAndUnknownHandles) {
    int released = 0;
    // Releasing runs the callback once and drops the episode without storing an event, as the
    // empty store shows at the end.
    rule->registerEvent(
        9, 1, [&] { ++released; }, "°C", 10, 9.0, 8.0);
    rule->Change(99, 20, 0.0);  // no episode: nothing
    rule->ReleaseIt(99);
    rule->ReleaseIt(9);
    EXPECT_EQ(released, 1);
    EXPECT_FALSE(rule->isRegistered(9));
    EXPECT_EQ(eventFile()->GetCount(), 0);
}

TEST_F(RpDunmoreTest, SettingsWithADecimalCommaAndDefaults) {
    // The comma is read as a decimal point, and a value that is no number leaves the default of
    // 10.0. DELTATIME sets only deltaTime; the event time has no entry here and keeps its 14400 s.
    writeFile(foundation::settings::returnIniFile(), "[RPDUNMORE]\nDELTAT=2,5\nDELTAH=abc\nDELTATIME=60\n");
    rule->LoadRules();
    EXPECT_EQ(rule->deltaT(), 2.5);
    EXPECT_EQ(rule->deltaH(), 10.0);
    EXPECT_EQ(rule->deltaEventTime(), 14400);
    EXPECT_EQ(rule->deltaTime(), 60);
}

}  // namespace
}  // namespace events::eventlog
