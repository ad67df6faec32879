// The offline alarm checks of a memory read-out: episodes found in the read samples become events in
// one mass insert of the event store.
#include "measuring/line/offline_alarm.h"
#include "foundation/services.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/util/ansi.h"
#include "foundation/util/le_bytes.h"
#include "list_fixture.h"

#include <gtest/gtest.h>

namespace ft = foundation::time;
namespace er = foundation::event_record;
using namespace measuring;
using namespace measuring::testing;
using measuring::line::IxonValueRecord;
using measuring::line::TStateClass;

namespace {

using foundation::time::kNoValue;

// Feeds samples with known times and values to the offline limit check and looks at the events
// that reach the store. The recording store takes the place of the global event store during a
// test, keeping each record's bytes and the order of the calls. Two tests drive the limit machine
// directly through the fixture's run helper, and the last goes through the line's own read-out
// calls. The line has limits 0 and 30 and a storage interval of 300 s, from which the delays and
// episode times follow.
class RecordingStore final : public foundation::EventStore {
public:
    std::vector<foundation::EventRecordBytes> events;
    std::string calls;  // "[" start, "a" add, "]" end
    std::int32_t Add(const foundation::EventRecordBytes& record) override {
        events.push_back(record);
        calls += 'a';
        return static_cast<std::int32_t>(events.size());
    }
    void StartMassenInsert() override { calls += '['; }
    void BeendeMassenInsert() override { calls += ']'; }
};

// Reads a little-endian value of type T from the raw record at a byte offset.
template <typename T>
T field(const foundation::EventRecordBytes& r, std::size_t offset) {
    return foundation::util::getLE<T>(std::span<const std::uint8_t>(r), offset);
}

class Offline : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        // The settings are read again once the base class has set up the program folder, so values
        // from an earlier test do not linger.
        foundation::settings::RequeryZeit();
        saved = foundation::services().eventStore;
        foundation::services().eventStore = &store;
        channel = &rig.channel();
        channel->rate = 300000;  // 300 s
        line = &rig.add(7, 3, *channel);
        line->kanalRecord()->setUpperLimit(30);
        line->kanalRecord()->setLowerLimit(0);
    }
    void TearDown() override {
        // The store is a member of the fixture and dies with it, so the global pointer must not
        // keep pointing at it.
        foundation::services().eventStore = saved;
        ProgramDirTest::TearDown();
    }
    // Runs samples (offset from kT, value) through a limit machine; the delay comes from the
    // channel's alarm storage intervals (300 s each).
    void run(std::uint8_t intervals, const std::vector<std::pair<std::int32_t, double>>& samples) {
        // One interval or none means no delay; 3 intervals give (3 - 1) * 300 = 600 s.
        channel->alarmActive = intervals > 1;
        channel->alarmIntervals = intervals;
        TStateClass machine(*line);
        for (const auto& [offset, value] : samples) {
            machine.SetValueAndTime(kT + offset, value);
        }
        // Ends the run: an episode still inside its delay is dropped, while one that has already
        // met it is still reported.
        machine.EventRunEnde();
    }

    static constexpr std::int32_t kT = 2000000;
    ListRig rig;
    RecordingStore store;
    foundation::EventStore* saved = nullptr;
    // Both pointers refer to objects that the rig keeps; the fixture does not free them.
    TestChannel* channel = nullptr;
    TDLine* line = nullptr;
};

TEST_F(Offline, EpisodesBecomeEvents) {
    struct Case {
        const char* name;
        std::uint8_t intervals;  // delay (intervals - 1) x 300 s
        bool broken;
        std::vector<std::pair<std::int32_t, double>> samples;
        // Expected event kinds in order: 2 for a limit episode, 1 for a sensor break. With a 600 s
        // delay, samples at 0, 300 and 600 span enough time, while 0 and 300 span only half of it.
        std::vector<int> kinds;
    } cases[] = {
        {"delay 0: one sample below", 0, true, {{0, -5}, {300, 10}}, {2}},
        {"delay 600: three samples below", 3, true, {{0, -5}, {300, -6}, {600, -7}, {900, 10}}, {2}},
        {"delay 600: two samples below are too short", 3, true, {{0, -5}, {300, -6}, {600, 10}}, {}},
        {"delay 600: the data end while pending", 3, true, {{0, -5}, {300, -6}}, {}},
        {"a break after an upper episode, BROKEN on", 0, true, {{0, 40}, {300, kNoValue}}, {2, 1}},
        {"a break after an upper episode, BROKEN off", 0, false, {{0, 40}, {300, kNoValue}}, {2}},
        {"on the upper limit is normal", 0, true, {{0, 30}, {300, 10}}, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Written and read again before the run, because the setting decides whether a missing
        // value gives an event of its own.
        setIni("GWL", "BROKEN", k.broken);
        // The store serves all the cases, so events of the case before must go first.
        store.events.clear();
        run(k.intervals, k.samples);
        std::vector<int> kinds;
        for (const auto& e : store.events) {
            kinds.push_back(e[er::kKind]);
            EXPECT_EQ(field<std::uint32_t>(e, er::kReadoutMark), 0x81882139u);
            EXPECT_EQ(field<std::uint32_t>(e, er::kValidity), 0x876D3831u);
            EXPECT_EQ(field<std::int32_t>(e, er::kAlarmAckTime), ft::kInvalidTime);
        }
        EXPECT_EQ(kinds, k.kinds);
    }
}

TEST_F(Offline, ALimitEventCarriesTheEpisode) {
    run(0, {{0, -5}, {300, -6}, {600, 10}});
    ASSERT_EQ(store.events.size(), 1u);
    const auto& e = store.events[0];
    // The episode starts one storage interval before the first sample below the limit, kT - 300,
    // and ends at the last sample below it, kT + 300.
    EXPECT_EQ(field<std::int32_t>(e, er::kTime), kT - 300);
    EXPECT_EQ(field<std::int32_t>(e, er::kEndTime), kT + 300);
    // The value is that of the first sample outside the limit, -5, not the lower -6 after it.
    EXPECT_NEAR(field<double>(e, er::kValue), -5, 1e-9);
    EXPECT_EQ(field<double>(e, er::kLowerLimit), 0);
    EXPECT_EQ(field<double>(e, er::kUpperLimit), 30);
    EXPECT_EQ(e[er::kPreAlarm], 0);
    EXPECT_EQ(foundation::util::readShortString(std::span<const std::uint8_t>(e).subspan(er::kChannel, 21)),
              line->getErstelletext(3));
}

TEST_F(Offline, AReadOutWritesItsEventsInOneMassInsertAndSkipsOldSamples) {
    // Gives the line a stored sample at kT + 300 before the read-out, so the sample read at kT is
    // older than the line's last one.
    line->setMesszeit(kT + 300);
    line->AddDatenWertTemporaer(1, 10);
    line->NowAddIt();
    line->IxonStartSpLesen();
    const std::pair<std::int32_t, double> read[] = {{0, -5}, {600, -5}, {900, 10}, {1200, 40}};
    for (const auto& [offset, value] : read) {
        line->setMesszeit(kT + offset);
        line->SpIxonOnlineAddDatenWert(IxonValueRecord{value, kNoValue, kNoValue, 0});
    }
    line->IxonBeendeSpLesen();
    // The brackets come from the start and end of the read-out. The first event is the episode at
    // 600; the second is the 40 at 1200, still open when the data end but with no delay to wait
    // for.
    EXPECT_EQ(store.calls, "[aa]");  // the sample at kT lies before the line's last: no event
    EXPECT_EQ(field<std::int32_t>(store.events[0], er::kEndTime), kT + 600);
    // One sample from before and all four read: the old one is left out of the alarm check but is
    // still stored.
    EXPECT_EQ(line->getAnzahl(), 5);
}

}  // namespace
