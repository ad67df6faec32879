// The line list's measuring cycle over a scripted logger query: what each line takes from a reply,
// which loggers are asked how often, stop requests, the value-table lock, markers of an unreachable
// network, and the after-cycle commit.
#include "list_fixture.h"
#include "logger/images/image_factory.h"
#include "logger/tables/ixon_array.h"

#include <gtest/gtest.h>

namespace ft = foundation::time;
using namespace measuring;
using namespace measuring::testing;
using logger::protocol::ReplyFailure;
using measuring::line::TWertRecord;

namespace {

// Runs the line list against a scripted engine whose replies are words keyed by CAN id, then reads
// back the samples the lines took. A cycle has two steps: MesseAlleIxon queries the loggers, and
// BerechnungenNachZyklus runs the calculations and commits the values. Sample counts are therefore
// checked after the second step, while a test that only counts queries can stop after the first.
// The engine's before hook lets a test step in during a query, to request a stop or to throw. The
// clock is set to this fixed time, which the samples must carry.
constexpr std::int32_t kTime = 1000020;

class Cycle : public ::testing::Test {
protected:
    void SetUp() override {
        // Only these three ids belong to the network; a line on another id, such as 9 further
        // down, is not part of it. The tests use 1 and 2 as two-channel loggers and 3 as the
        // eight-channel one.
        network.addCanID(1, 1);
        network.addCanID(2, 1);
        network.addCanID(3, 10);
        ft::rlm().Set_GMD(kTime);
    }
    void cycle() {
        rig.lines.MesseAlleIxon(network);
        rig.lines.BerechnungenNachZyklus();
    }
    // Family 0 stands for a two-channel logger, and 1 is used for an eight-channel one.
    TestChannel& channel(std::uint8_t logging, std::uint8_t mode, int family = 0) {
        TestChannel& c = rig.channel();
        c.logging = logging;
        c.storageMode = mode;
        c.family = family;
        return c;
    }

    ListRig rig;
    logger::tables::tIxonArray network;
};

// Samples count from 1, so the index of the newest equals the count. Check that the line has a
// sample before calling this, since an empty line would ask for index 0.
TWertRecord newest(const TDLine& line) {
    TWertRecord r;
    line.getDaten(line.getAnzahl(), r);
    return r;
}

using foundation::time::kNoValue;

TEST_F(Cycle, EachLineTakesItsValuesFromTheReply) {
    struct Expect {
        double value;
        double minimum;
        double maximum;
        std::uint8_t kind;
    };
    // In the storage mode, bit 4 keeps the minimum, bit 2 the maximum and bit 1 the actual value,
    // and the reply holds them in that order without gaps. With modes 7 and 5, channel 1 takes
    // words 1000, 2000 and 3000 as minimum, maximum and actual value, and channel 2 goes on with
    // 4000 as minimum and 5000 as actual value. A channel that does not log takes up no words, so
    // its partner starts at the first one.
    struct Case {
        const char* name;
        int family;
        std::uint8_t log1, mode1, log2, mode2;
        std::vector<std::uint16_t> words;
        ReplyFailure failure;
        Expect first;   // the line of channel 1 (only when channel 1 logs)
        Expect second;  // the line of channel 2
    };
    // The words all differ, so a value read from the wrong place cannot pass by chance.
    const std::uint16_t w[] = {1000, 2000, 3000, 4000, 5000, 6000};
    const std::vector<std::uint16_t> words(std::begin(w), std::end(w));
    const Case cases[] = {
        {"modes 7 and 5: offsets 7, 9, 11 and 13, 19",
         0,
         1,
         7,
         1,
         5,
         words,
         ReplyFailure::None,
         {scaled(3000), scaled(1000), scaled(2000), 0},
         {scaled(5000), scaled(4000), kNoValue, 0}},
        {"first not logging, second mode 1 reads offset 7",
         0,
         0,
         7,
         1,
         1,
         words,
         ReplyFailure::None,
         {},
         {scaled(1000), kNoValue, kNoValue, 0}},
        {"words 0, 65520 and 0xFFF3",
         0,
         1,
         7,
         0,
         1,
         {0, 65520, 0xFFF3},
         ReplyFailure::None,
         {kNoValue, -50.0, 150.0, 0},
         {}},
        {"eight-channel logger, mode 2: only the maximum",
         1,
         1,
         2,
         0,
         0,
         words,
         ReplyFailure::None,
         {kNoValue, kNoValue, scaled(1000), 0},
         {}},
        {"time-out: markers of kind 1",
         0,
         1,
         7,
         1,
         5,
         words,
         ReplyFailure::Timeout,
         {kNoValue, kNoValue, kNoValue, 1},
         {kNoValue, kNoValue, kNoValue, 1}},
        {"checksum error: markers of kind 1",
         1,
         1,
         1,
         0,
         0,
         words,
         ReplyFailure::Checksum,
         {kNoValue, kNoValue, kNoValue, 1},
         {}},
        {"first mode 9 gives nothing; the second skips its one word",
         0,
         1,
         9,
         1,
         1,
         words,
         ReplyFailure::None,
         {kNoValue, kNoValue, kNoValue, 0},
         {scaled(2000), kNoValue, kNoValue, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        rig.lines.FreeListe();
        TestChannel& c1 = channel(k.log1, k.mode1, k.family);
        TestChannel& c2 = channel(k.log2, k.mode2, k.family);
        const bool eight = k.family != 0;
        const std::int16_t id = eight ? 3 : 1;
        // Three lines share channel 1: number 1 takes the actual value, 101 the minimum and 201
        // the maximum.
        TDLine& one = rig.add(id, 1, c1);
        TDLine& minOfOne = rig.add(id, 101, c1);
        TDLine& maxOfOne = rig.add(id, 201, c1);
        TDLine* two = eight ? nullptr : &rig.add(id, 2, c2);
        rig.engine.queries.clear();
        rig.engine.words[id] = k.words;
        // Set anew for each case, because the engine outlives the loop and the failure of the
        // time-out case would otherwise stay on id 1.
        rig.engine.failures[id] = k.failure;
        cycle();
        EXPECT_EQ(rig.engine.queries.size(), 1u);
        if (k.log1 != 0) {
            // A primary line takes values only when its channel keeps an actual value.
            ASSERT_EQ(one.getAnzahl(), (k.mode1 & 9) != 0 ? 1 : 0);
        }
        // Mode 9 passes this test too: its line gets a sample, but one without a value.
        if (k.log1 != 0 && (k.mode1 & 9) != 0) {
            const TWertRecord r = newest(one);
            EXPECT_NEAR(r.Wert, k.first.value, 1e-3);
            EXPECT_EQ(r.Art, k.first.kind);
            EXPECT_EQ(r.Zeit, kTime);
            if ((k.mode1 & 4) != 0) {
                ASSERT_EQ(minOfOne.getAnzahl(), 1);
                EXPECT_NEAR(newest(minOfOne).Wert, k.first.minimum, 1e-3);
            }
            if ((k.mode1 & 2) != 0) {
                ASSERT_EQ(maxOfOne.getAnzahl(), 1);
                EXPECT_NEAR(newest(maxOfOne).Wert, k.first.maximum, 1e-3);
            }
        }
        // With mode 2 alone the primary line stays empty, yet the maximum line must still get its
        // sample.
        if (k.log1 != 0 && (k.mode1 & 2) != 0 && (k.mode1 & 9) == 0) {
            ASSERT_EQ(maxOfOne.getAnzahl(), 1);
            EXPECT_NEAR(newest(maxOfOne).Wert, k.first.maximum, 1e-3);
        }
        if (k.log1 == 0) {
            EXPECT_EQ(one.getAnzahl(), 0);
        }
        if (two != nullptr && k.log2 != 0) {
            ASSERT_EQ(two->getAnzahl(), 1);
            const TWertRecord r = newest(*two);
            EXPECT_NEAR(r.Wert, k.second.value, 1e-3);
            EXPECT_NEAR(r.Min, k.second.minimum, 1e-3);
            EXPECT_EQ(r.Art, k.second.kind);
        }
    }
}

TEST_F(Cycle, LinesOfOneLoggerShareAQueryOnlyWhenTheyFollowEachOther) {
    TestChannel& c = channel(1, 1);
    struct Case {
        std::vector<std::pair<std::int16_t, std::int16_t>> lines;
        // Only neighbours share a query: in the order 1, 2, 1 logger 1 is asked twice, which makes
        // 3 queries, while 1, 1, 2 needs 2.
        std::size_t queries;
    } cases[] = {{{{1, 1}, {2, 1}, {1, 2}}, 3}, {{{1, 1}, {1, 2}, {2, 1}}, 2}};
    for (const Case& k : cases) {
        rig.lines.FreeListe();
        rig.engine.queries.clear();
        for (const auto& [id, ch] : k.lines) {
            rig.add(id, ch, c);
        }
        rig.lines.MesseAlleIxon(network);
        EXPECT_EQ(rig.engine.queries.size(), k.queries);
    }
}

TEST_F(Cycle, ALoneChannelOfATwoChannelLoggerTakesItsPartnerFromTheDeviceImage) {
    std::shared_ptr<logger::images::TIxon200> image = logger::images::createImageForTypeCode(1);
    // Channel 1 has no line in the list, so only the device image can tell that it logs with mode
    // 7. Its three words come first in the reply, which puts the value of channel 2 in the fourth
    // word, 4000. Without the image the line would have no way to know how many words to skip.
    image->getKanal(1)->setLoggingModus(1);
    image->getKanal(1)->setSpeicherModus(7);
    list::cycleHooks().deviceImage = [&](std::int32_t) { return image; };
    TDLine& two = rig.add(1, 2, channel(1, 1));
    rig.engine.words[1] = {1, 2, 3, 4000};
    cycle();
    ASSERT_EQ(rig.engine.queries.size(), 1u);
    EXPECT_EQ(rig.engine.queries[0].first, image->getKanal(1));
    EXPECT_NEAR(newest(two).Wert, scaled(4000), 1e-3);
}

TEST_F(Cycle, AStopRequestLeavesTheRestWithoutValueAndTheLockPaired) {
    TestChannel& c = channel(1, 1);
    TDLine& a = rig.add(1, 1, c);
    TDLine& b = rig.add(2, 1, c);
    TDLine& d = rig.add(3, 1, channel(1, 1, 1));
    // The stop arrives during the second query, so B's reply is dropped although it was asked for,
    // and the third logger is not asked at all. A keeps its value, since it was answered before
    // the stop.
    rig.engine.before = [&](const ScriptedEngine::Query& q) {
        if (q.canId == 2) {
            rig.engine.stop = true;  // the user stops while B is asked
        }
    };
    cycle();
    EXPECT_EQ(a.getAnzahl(), 1);
    EXPECT_EQ(b.getAnzahl(), 0);
    EXPECT_EQ(d.getAnzahl(), 0);
    EXPECT_EQ(rig.engine.queries.size(), 2u);
    EXPECT_EQ(rig.lock.locks, 2);
    EXPECT_EQ(rig.lock.unlocks, 2);
}

TEST_F(Cycle, TheLockIsReleasedWhenTheEngineThrows) {
    TestChannel& c = channel(1, 1);
    rig.add(1, 1, c);
    rig.add(2, 1, c);
    rig.engine.before = [](const ScriptedEngine::Query& q) {
        if (q.canId == 2) {
            throw std::runtime_error("port gone");
        }
    };
    // Calls the query step directly, as the exception ends the cycle before any commit. Equal
    // counts of locks and unlocks show that unwinding gave the lock back.
    EXPECT_THROW(rig.lines.MesseAlleIxon(network), std::runtime_error);
    EXPECT_EQ(rig.lock.locks, 1);
    EXPECT_EQ(rig.lock.unlocks, 1);
}

TEST_F(Cycle, AnUnreachableNetworkGivesItsLinesTheMarkerOfKindZero) {
    TestChannel& c = channel(1, 7);
    TDLine& mine = rig.add(1, 1, c);
    TDLine& minimum = rig.add(1, 101, c);
    TDLine& other = rig.add(9, 1, c);  // a device of another network
    // Replaces the query step: the markers are handed out without asking a logger, and the commit
    // below turns them into samples. Kind 0 tells them apart from the kind 1 of a time-out or
    // checksum error.
    rig.lines.AllSensBroken(network);
    rig.lines.BerechnungenNachZyklus();
    ASSERT_EQ(mine.getAnzahl(), 1);
    EXPECT_EQ(newest(mine).Wert, kNoValue);
    EXPECT_EQ(newest(mine).Art, 0);
    EXPECT_EQ(minimum.getAnzahl(), 1);
    EXPECT_EQ(other.getAnzahl(), 0);
    EXPECT_TRUE(rig.engine.queries.empty());
}

TEST_F(Cycle, TheCommitFollowsTheCalculationsAndTellsTheDiagrams) {
    std::string order;
    services().formulas.runVariables = [&] { order += 'V'; };
    services().formulas.runRules = [&] { order += 'R'; };
    int allAdded = 0;
    rig.lines.SetOnAllAdded([&] { ++allAdded; });
    TDLine& a = rig.add(1, 1, channel(1, 1));
    services().formulas.onlineCalc = [&](TDLine&) {
        // A capital F means that the formula ran while line A was still without a sample, so
        // before the commit; a small f would show the reverse order.
        order += a.getAnzahl() == 0 ? 'F' : 'f';
        return true;
    };
    TKanalRecord& formula = rig.record(-1, -1);
    rig.lines.Add(&formula);
    cycle();
    EXPECT_EQ(order, "VF");  // no rules without isHalvorSpec; formulas before the commit
    EXPECT_EQ(a.getAnzahl(), 1);
    EXPECT_EQ(allAdded, 1);
}

TEST_F(Cycle, PumpMarkersGoToEveryLineOfTheDeviceWhileMeasuring) {
    std::shared_ptr<logger::images::TIxon200> image = logger::images::createImageForTypeCode(1);
    list::cycleHooks().deviceImage = [&](std::int32_t) { return image; };
    TDLine& a = rig.add(1, 1, channel(1, 1));
    TDLine& b = rig.add(1, 2, channel(1, 1));
    // Outside a measurement the marker is dropped and not kept for later: after the start, the
    // second call leaves exactly one sample on each line. The markers need no commit step to show
    // up.
    rig.lines.AddPumpenStartStopDaten(1, 0);
    EXPECT_EQ(a.getAnzahl(), 0);  // not measuring
    rig.lines.StartMessung();
    rig.lines.AddPumpenStartStopDaten(1, 0);
    ASSERT_EQ(a.getAnzahl(), 1);
    ASSERT_EQ(b.getAnzahl(), 1);
    EXPECT_EQ(newest(a).Wert, ft::kPumpStop);
    rig.lines.BeendeMessung();
}

}  // namespace
