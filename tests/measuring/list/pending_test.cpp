// How values become a line's pending sample and are committed: the local cycle with and without
// averaging, the storage rate, the pump, partner lines, the gap sample and the read-out merge.
#include "foundation/settings/program_dir_fixture.h"
#include "list_fixture.h"

#include <gtest/gtest.h>

namespace ft = foundation::time;
using namespace measuring;
using namespace measuring::testing;
using measuring::line::IxonValueRecord;
using measuring::line::TWertRecord;

namespace {

using foundation::time::kNoValue;

// A missing sample marks the test as failed but does not end it, so the caller then gets the
// record as pendingSample left it.
TWertRecord pending(const TDLine& line) {
    TWertRecord r;
    EXPECT_TRUE(line.pendingSample(r));
    return r;
}

// Each row runs on both input paths, which must thin alike. A sample becomes pending when as many
// values as the local cycle have come in. Markers count towards the cycle but stay out of the
// average: 1, marker, 5 completes a cycle of 3 and gives (1 + 5) / 2 = 3. Without averaging the
// last value wins, even if it is a marker.
TEST(PendingSample, TheLocalCycleThinsOutAndAverages) {
    struct Case {
        const char* name;
        std::int32_t localCycle;
        std::uint8_t average;
        std::vector<double> values;
        bool made;
        double value;
    } cases[] = {
        {"cycle 3, averaging 1, marker, 5", 3, 1, {1, kNoValue, 5}, true, 3},
        {"cycle 3, last of 1, 2, marker", 3, 0, {1, 2, kNoValue}, true, kNoValue},
        {"cycle 3, two values are not enough", 3, 1, {1, 2}, false, 0},
        {"cycle 2, averaging only markers", 2, 1, {kNoValue, kNoValue}, true, kNoValue},
        {"cycle -1 takes nothing", -1, 0, {1, 2, 3}, false, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        for (const bool ixonPath : {false, true}) {
            // A new rig for each run, so that values counted towards a cycle in one run cannot
            // complete the cycle of the next.
            ListRig rig;
            TestChannel& c = rig.channel();
            TDLine& line = rig.add(1, 1, c);
            line.setLocalCycle(k.localCycle);
            line.setCalcMittel(k.average);
            // Set before the values arrive, because the pending sample must carry this time.
            line.setMesszeit(600);
            for (double v : k.values) {
                if (ixonPath) {
                    line.IxonOnlineAddDatenWert(IxonValueRecord{v, kNoValue, kNoValue, 0});
                } else {
                    line.OnlineAddDatenWert(v);
                }
            }
            TWertRecord r;
            // ASSERT, because the checks below would otherwise read a record that was not filled.
            ASSERT_EQ(line.pendingSample(r), k.made) << ixonPath;
            if (k.made) {
                EXPECT_DOUBLE_EQ(r.Wert, k.value) << ixonPath;
                EXPECT_EQ(r.Zeit, 600);
            }
        }
    }
}

// The rate is in milliseconds and the line's time in seconds. At 60000 ms, 600 s is ten whole
// steps, while 630 s is ten and a half and is dropped. At 500 ms, 601 s is step 1202 and is taken;
// at 2000 ms, the odd 603 s falls between two steps.
TEST(PendingSample, TheStorageRateTakesWholeMultiplesOnly) {
    struct Case {
        std::uint32_t rateMs;
        std::int32_t time;
        bool taken;
    } cases[] = {
        {60000, 600, true}, {60000, 630, false}, {60000, 601, false}, {500, 601, true}, {2000, 603, false}};
    for (const Case& k : cases) {
        ListRig rig;
        TestChannel& c = rig.channel();
        c.rate = k.rateMs;
        TDLine& line = rig.add(1, 1, c);
        line.setMesszeit(k.time);
        line.IxonOnlineAddDatenWert(IxonValueRecord{20, kNoValue, kNoValue, 0});
        TWertRecord r;
        EXPECT_EQ(line.pendingSample(r), k.taken) << k.rateMs << " " << k.time;
    }
}

TEST(PendingSample, PumpOffFeedsOnlyThePartnerLines) {
    ListRig rig;
    TestChannel& c = rig.channel();
    c.storageMode = 7;
    c.pump = false;
    TDLine& line = rig.add(1, 1, c);
    // The partner lines sit at the value's channel number plus 100 for the minimum and plus 200
    // for the maximum, and share its channel object.
    TDLine& minimum = rig.add(1, 101, c);
    TDLine& maximum = rig.add(1, 201, c);
    for (TDLine* l : {&line, &minimum, &maximum}) {
        l->setMesszeit(600);
    }
    // Value, minimum, maximum and kind. With the pump off the 20 is dropped, while 10 and 30 still
    // reach the partners and the kind 1 arrives as Art.
    line.IxonOnlineAddDatenWert(IxonValueRecord{20, 10, 30, 1});
    TWertRecord r;
    EXPECT_FALSE(line.pendingSample(r));
    EXPECT_DOUBLE_EQ(pending(minimum).Wert, 10);
    EXPECT_EQ(pending(minimum).Art, 1);
    EXPECT_DOUBLE_EQ(pending(maximum).Wert, 30);
}

// A commit at time 0 stores nothing. After a commit that stores, the pending sample is used up, so
// a repeated NowAddIt must not add a duplicate.
TEST(PendingSample, CommitStoresOnceAndNotAtTimeZero) {
    ListRig rig;
    TDLine& line = rig.add(1, 1, rig.channel());
    line.setMesszeit(0);
    line.AddDatenWertTemporaer(1, 5);
    line.NowAddIt();
    EXPECT_EQ(line.getAnzahl(), 0);
    line.setMesszeit(600);
    line.AddDatenWertTemporaer(1, 5);
    line.NowAddIt();
    line.NowAddIt();
    EXPECT_EQ(line.getAnzahl(), 1);
}

// The gap sample is a marker with the error flag set, one second after the newest sample: 600
// gives 601. An empty line has no time to follow and gets none, and a line that already ends in a
// marker gets no second one, so repeated calls do not pile up.
TEST(PendingSample, TheGapSampleFollowsTheNewestValueOnly) {
    ListRig rig;
    TDLine& line = rig.add(1, 1, rig.channel());
    line.AddWrong();
    EXPECT_EQ(line.getAnzahl(), 0);  // empty line
    line.setMesszeit(600);
    line.AddDatenWertTemporaer(1, 5);
    line.NowAddIt();
    line.AddWrong();
    ASSERT_EQ(line.getAnzahl(), 2);
    TWertRecord gap;
    line.getDaten(2, gap);
    EXPECT_EQ(gap.Zeit, 601);
    EXPECT_EQ(gap.Wert, kNoValue);
    EXPECT_EQ(gap.Fehler, 1);
    line.AddWrong();  // the newest sample is a marker already
    EXPECT_EQ(line.getAnzahl(), 2);
}

class ReadOut : public ProgramDirTest {};

// Three held and six read samples end as six: 100 and 300 meet a held time and the second 200
// meets a read one, so 9 - 3 = 6.
TEST_F(ReadOut, TheMergeLeavesTheStoreInTimeOrder) {
    ListRig rig;
    TDLine& line = rig.add(1, 1, rig.channel());
    for (const auto& [time, value] :
         std::vector<std::pair<std::int32_t, double>>{{100, 1}, {300, kNoValue}, {500, 5}}) {
        line.setMesszeit(time);
        // Positions count from 1, so the count plus one appends.
        line.AddDatenWertTemporaer(line.getAnzahl() + 1, value);
        line.NowAddIt();
    }
    line.IxonStartSpLesen();
    // The values arrive out of time order, and 200 comes twice, first with 2 and then with 8.
    for (const auto& [time, value] : std::vector<std::pair<std::int32_t, double>>{
             {700, 7}, {200, 2}, {100, 9}, {300, 3}, {200, 8}, {400, 4}}) {
        line.setMesszeit(time);
        line.SpIxonOnlineAddDatenWert(IxonValueRecord{value, kNoValue, kNoValue, 0});
    }
    line.IxonBeendeSpLesen();
    std::vector<std::pair<std::int32_t, double>> stored;
    for (std::int32_t i = 1; i <= line.getAnzahl(); ++i) {
        TWertRecord r;
        line.getDaten(i, r);
        // Rounding to two decimals lets the pairs be compared with ==, even if a value comes back
        // from the store slightly off.
        stored.emplace_back(r.Zeit, std::round(r.Wert * 100) / 100);
    }
    // 100 keeps its value, 300 takes the read value, the second 200 is refused.
    const std::vector<std::pair<std::int32_t, double>> expected = {{100, 1}, {200, 2}, {300, 3},
                                                                   {400, 4}, {500, 5}, {700, 7}};
    EXPECT_EQ(stored, expected);
    // The last value belongs to the latest time, 700, although 400 was the last one read.
    EXPECT_NEAR(line.getLastValue(), 7, 1e-2);
}

}  // namespace
