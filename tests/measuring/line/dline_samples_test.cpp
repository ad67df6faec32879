/*
 * Puts samples into a data line with AddDaten and checks what comes back from single reads, range
 * reads, searches by time, statistics, limits, filtering and merging. The TKanalRecord given to
 * the line decides the storage: a device record leads to 16-bit words scaled over the channel's
 * range, with the top words kept for markers, while a derived record keeps floats. Samples are
 * numbered from 1, and a new one must take the next free index. The line holds a pointer to its
 * record, so the record has to outlive it, and some tests switch a global service option that
 * changes how times are read.
 */
#include "measuring/line/dline.h"

#include "line_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace ft = foundation::time;
using namespace measuring;
using namespace measuring::line;
using measuring::testing::FakeChannel;

namespace {

using measuring::testing::sample;

// The order of the members matters: the record is built from the channel and the line points at
// the record, so they are constructed in this order and destroyed in reverse.
class DeviceLine : public ::testing::Test {
protected:
    measuring::testing::ScopedServices scoped;
    FakeChannel channel;  // range -50..150
    TKanalRecord record = measuring::testing::deviceRecord(channel, 5, 1);
    TDLine line{&record};
};

TEST_F(DeviceLine, MarkerValuesRoundTripThroughTheStore) {
    const double values[] = {ft::kNoValue,      ft::kDeviceErrorK, ft::kDeviceErrorD,
                             ft::kDeviceErrorX, ft::kPumpStart,    ft::kPumpStop};
    std::int32_t i = 0;
    for (double v : values) {
        ++i;
        line.AddDaten(i, sample(v, 1000 + i));
    }
    // The words stand in the order of values[], not in rising order: kDeviceErrorD is 0xFFF6 and
    // kDeviceErrorX is 0xFFF5.
    const std::uint16_t words[] = {0xFFF3, 0xFFF4, 0xFFF6, 0xFFF5, 0xFFF7, 0xFFF8};
    for (i = 1; i <= 6; ++i) {
        TWertRecord r;
        line.getDaten(i, r);
        EXPECT_EQ(r.Wert, values[i - 1]) << i;
        EXPECT_EQ(line.GetIxonDaten(i).word(), words[i - 1]) << i;
        EXPECT_EQ(r.Zeit, 1000 + i);
    }
    EXPECT_EQ(line.getBrokenSeen(), 1);
    EXPECT_EQ(line.getOnlineCount(), 0);  // markers are not counted
}

TEST_F(DeviceLine, MeasuredValuesAreScaledOverTheDisplayRange) {
    TWertRecord r = sample(50.0, 100);
    r.Min = -50.0;
    r.Max = 150.0;
    line.AddDaten(1, r);
    const SampleEntry e = line.GetIxonDaten(1);
    // The range -50..150 is divided into 65520 steps: (50 + 50) / 200 * 65520 = 32760, and the
    // ends give 0 and 65520.
    EXPECT_EQ(e.word(), 32760);
    EXPECT_EQ(e.minWord(), 0);
    EXPECT_EQ(e.maxWord(), 65520);
    TWertRecord back;
    line.getDaten(1, back);
    EXPECT_NEAR(back.Wert, 50.0, 1e-9);
    EXPECT_NEAR(back.Max, 150.0, 1e-9);

    // A value outside the range is held at its end, never stored as "sensor broken".
    line.AddDaten(2, sample(150.0 + 200.0 / 65520 * 3, 101));  // would be step 0xFFF3
    // Step 65523 is 0xFFF3, the word of kNoValue. Holding the value at 65520 keeps measured values
    // apart from the marker words above it.
    EXPECT_EQ(line.GetIxonDaten(2).word(), 65520);
    line.getDaten(2, back);
    EXPECT_NEAR(back.Wert, 150.0, 1e-9);
}

TEST_F(DeviceLine, ReadsOutsideTheStoreAreTheMissingValueWithTheErrorFlag) {
    line.AddDaten(1, sample(20.0, 100));
    // With one sample stored, 0 and 2 are the indexes just outside on either side.
    for (std::int32_t index : {0, 2}) {
        TWertRecord r;
        line.getDaten(index, r);
        EXPECT_EQ(r.Wert, ft::kNoValue);
        EXPECT_EQ(r.Min, ft::kNoValue);
        EXPECT_EQ(r.Max, ft::kNoValue);
        EXPECT_EQ(r.Zeit, ft::kInvalidTime);
        // The value alone cannot tell a missing sample from a stored kNoValue; the error flag and
        // the invalid time can.
        EXPECT_EQ(r.Fehler, 1);
    }
}

TEST_F(DeviceLine, AddingBeyondTheNextIndexStoresNothingButMarksTheLineChanged) {
    line.AddDaten(1, sample(20.0, 100));
    // The flag is cleared first, so that NeedToSave below can only come from the refused call.
    line.SetNTS(0);
    // The next free index is 2. Index 3 would leave a gap, so nothing is stored and the last value
    // stays 20, yet the line counts as changed.
    line.AddDaten(3, sample(30.0, 102));
    EXPECT_EQ(line.getAnzahl(), 1);
    EXPECT_TRUE(line.NeedToSave());
    EXPECT_EQ(line.getLastValue(), 20.0);
}

TEST_F(DeviceLine, RunningStatisticsAndTheLastValueFollowTheStoredSamples) {
    std::vector<std::pair<QString, double>> varTab;
    // Collects what the line reports for the variables table; the vector must outlive the calls to
    // AddDaten, as the handler refers to it.
    line.setOnVarTab([&](TDLine&, const QString& name, double v) { varTab.emplace_back(name, v); });
    line.AddDaten(1, sample(10.0, 100));
    // The marker is left out of the count and of the statistics, but it is still reported to the
    // handler, which is why three reports arrive for two counted samples.
    line.AddDaten(2, sample(ft::kNoValue, 101));
    line.AddDaten(3, sample(20.0, 102));
    TStatistics stat;
    line.getOnlinestat(stat);
    EXPECT_EQ(line.getOnlineCount(), 2);
    // Entry 0 is the minimum, 1 the maximum and 2 the mean of 10 and 20; entry 5 follows as 2 / 1
    // * 15 = 30.
    EXPECT_NEAR(stat[0], 10.0, 1e-9);
    EXPECT_NEAR(stat[1], 20.0, 1e-9);
    EXPECT_NEAR(stat[2], 15.0, 1e-9);
    EXPECT_NEAR(stat[5], 30.0, 1e-9);  // Count / (Count - 1) * mean
    EXPECT_NEAR(line.getLastValue(), 20.0, 1e-9);
    ASSERT_EQ(varTab.size(), 3u);
    EXPECT_EQ(varTab[0].first, QStringLiteral("IX05M01"));
    EXPECT_NE(line.getAlarmAblaufStart(), ft::kInvalidTime);

    // Read-out samples touch neither the statistics nor the last value.
    line.samples()->ReadOutMode = 1;
    line.AddDaten(4, sample(99.0, 103));
    EXPECT_EQ(line.getOnlineCount(), 2);
    EXPECT_NEAR(line.getLastValue(), 20.0, 1e-9);
}

TEST(DataLineSamples, FormulaLinesKeepFloatPrecision) {
    measuring::testing::ScopedServices scoped;
    TKanalRecord record = measuring::testing::derivedRecord(-1, -1);
    TDLine line(&record);
    line.AddDaten(1, sample(12.3456789, 100));
    line.AddDaten(2, sample(ft::kPumpStart, 101));
    TWertRecord r;
    line.getDaten(1, r);
    // The expected value goes through float as well, so the comparison can be exact: the store
    // keeps about seven digits of 12.3456789.
    EXPECT_EQ(r.Wert, static_cast<double>(12.3456789f));
    EXPECT_EQ(r.Min, ft::kNoValue);
    line.getDaten(2, r);
    EXPECT_EQ(r.Wert, ft::kNoValue);  // every marker reads back as "no value"
    // The sample has a real value, yet its word is the one of kNoValue. On a float line the value
    // must be read through getDaten, not from the word.
    EXPECT_EQ(line.GetIxonDaten(1).word(), 0xFFF3);
}

TEST(DataLineSamples, IntervalSamplesAreStampedWithTheMiddleOfTheirInterval) {
    measuring::testing::ScopedServices scoped;
    TKanalRecord record = measuring::testing::derivedRecord(-3, -1);
    TDLine line(&record);
    struct Case {
        std::int32_t time;
        std::int32_t end;
        std::int32_t read;
    };
    // The middles are 101.5, 100.5 and 205. The two halves read as 102 and 100, which fits
    // rounding to the even second, so do not expect halves to go up.
    const Case cases[] = {{100, 103, 102}, {100, 101, 100}, {200, 210, 205}};
    std::int32_t i = 0;
    for (const Case& c : cases) {
        TWertRecord r = sample(1.0, c.time);
        BelegeWertRecordEx(r, c.time, c.end);
        line.AddDaten(++i, r);
    }
    line.AddDaten(++i, sample(ft::kNoValue, 300));
    // The middle of this interval would be 405, but without a value the sample keeps its start.
    TWertRecord gap = sample(ft::kNoValue, 400);
    BelegeWertRecordEx(gap, 400, 410);
    line.AddDaten(++i, gap);
    EXPECT_EQ(line.getHasIntervalSamples(), 1);
    for (i = 1; i <= 3; ++i) {
        EXPECT_EQ(line.getDatenTime(i), cases[i - 1].read) << i;
    }
    EXPECT_EQ(line.getDatenTime(5), 400);  // an interval without a value keeps its own time
    // The search by time goes by the same times.
    EXPECT_EQ(line.FindIndex(205, 0), 3);
    // One second before the middle of sample 3, a search with 1 as second argument falls back to
    // sample 2, though the stored start of sample 3 is 200.
    EXPECT_EQ(line.FindIndex(204, 1), 2);
    // With this option on, the middles are no longer used: reading and searching both return to
    // the stored start times, so 200 now finds sample 3.
    services().options.isHalvorSpec = true;
    EXPECT_EQ(line.getDatenTime(1), 100);
    EXPECT_EQ(line.FindIndex(200, 0), 3);
}

// A chunk read by getDatenRange is read as getDaten reads each sample: scaled words, markers,
// milliseconds and interval samples at the middle of their interval, across block ends, and a
// missing sample outside 1..count.
TEST(DataLineSamples, AChunkReadsEachSampleAsGetDatenDoes) {
    measuring::testing::ScopedServices scoped;
    FakeChannel channel;
    TKanalRecord deviceRecord = measuring::testing::deviceRecord(channel, 5, 1);
    TDLine device(&deviceRecord);
    TKanalRecord derivedRecord = measuring::testing::derivedRecord(-3, -1);
    TDLine derived(&derivedRecord);
    // 2500 samples fill two blocks of 1000 and part of a third, so the chunks below can cross
    // block ends.
    for (std::int32_t i = 1; i <= 2500; ++i) {
        // The values run from -40 to 99.3, inside the channel's range, so none is held at an end.
        // Every 97th sample is a marker.
        TWertRecord r = sample(i % 97 == 0 ? ft::kNoValue : (i % 200) * 0.7 - 40, 1000 + 2 * i);
        if (i % 3 == 0)
            BelegeWertRecordMilliSec(r, (i * 37) % 1000);
        device.AddDaten(i, r);
        TWertRecord interval = sample(i % 89 == 0 ? ft::kNoValue : i * 0.25, 1000 + 10 * i);
        // Only every second sample gets an interval, of 0 to 6 seconds, so interval samples and
        // plain ones alternate within a chunk.
        if (i % 2 == 0)
            BelegeWertRecordEx(interval, interval.Zeit, interval.Zeit + i % 7);
        derived.AddDaten(i, interval);
    }
    ASSERT_EQ(derived.getHasIntervalSamples(), 1);
    for (const TDLine* line : {&device, &derived}) {
        // The starts are chosen for the edges: 0 lies before the store, 999 to 1001 surround a
        // block end, 2400 and 2500 run past the last sample, and 2501 lies wholly behind it.
        for (const std::int32_t first : {0, 1, 700, 999, 1000, 1001, 2400, 2500, 2501}) {
            SCOPED_TRACE(::testing::Message() << "from " << first);
            std::vector<TWertRecord> chunk(300);
            // The size of the vector tells how many samples are wanted.
            line->getDatenRange(first, chunk);
            for (std::int32_t k = 0; k < 300; ++k) {
                const std::int32_t index = first + k;
                const TWertRecord& r = chunk[static_cast<std::size_t>(k)];
                const bool stored = index >= 1 && index <= 2500;
                // A missing record must appear exactly where no sample is stored. A stored marker
                // has kNoValue too, but it keeps its own time and so does not match.
                EXPECT_EQ(r.Fehler == 1 && r.Zeit == ft::kInvalidTime && r.Wert == ft::kNoValue, !stored)
                    << "sample " << index;
                TWertRecord one;
                // The single read serves as the reference, so the expected values need not be
                // worked out a second time here.
                line->getDaten(index, one);
                EXPECT_TRUE(r.Wert == one.Wert && r.Zeit == one.Zeit && r.Min == one.Min &&
                            r.Max == one.Max && r.Flag1 == one.Flag1 && r.Flag2 == one.Flag2 &&
                            r.Fehler == one.Fehler && r.ZeitTag == one.ZeitTag && r.Zeit2 == one.Zeit2 &&
                            r.Art == one.Art)
                    << "sample " << index;
            }
        }
    }
}

TEST(DataLineSamples, ATextLineStoresNothingAndStaysUnchanged) {
    measuring::testing::ScopedServices scoped;
    TKanalRecord record = measuring::testing::derivedRecord(-12, -1);
    TDLine line(&record);
    // The text flag makes AddDaten return without storing and without marking the line changed,
    // unlike an index beyond the next one, which does mark it.
    line.composition().IsTextLine = 1;
    line.SetNTS(0);
    line.AddDaten(1, sample(1.0, 100));
    EXPECT_EQ(line.getAnzahl(), 0);
    EXPECT_FALSE(line.NeedToSave());
}

TEST_F(DeviceLine, LimitStatesOfValues) {
    record.setLowerLimit(0.0);
    record.setUpperLimit(100.0);
    // The channel holds its pre-alarm limits as scaled words, whereas the record takes limits as
    // values, so these two are converted first.
    channel.preMin = line.berechneWordValue(10.0);
    channel.preMax = line.berechneWordValue(90.0);
    struct Case {
        double value;
        std::uint8_t state;
    };
    // State 1 is above the upper limit, 2 below the lower, 3 above the upper pre-alarm, 4 below
    // the lower one and 0 everything else. The limits are tested before the pre-alarms: -1 is
    // below 10 as well but gives 2. A value equal to the pre-alarm limit, such as 10, is still in
    // order.
    const Case cases[] = {{50, 0}, {10, 0}, {9.9, 4}, {90.1, 3}, {-1, 2}, {100.5, 1}, {ft::kNoValue, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(line.limitState(c.value), c.state) << c.value;
    }
    channel.preMin = 0xFFFD;  // no pre-alarm
    EXPECT_EQ(line.GetPreMin(), ft::kNoValue);
    // 5 lies below the former pre-alarm limit of 10 and would have given 4; with the limit
    // switched off it is 0.
    EXPECT_EQ(line.limitState(5), 0);

    line.AddDaten(1, sample(50, 100));
    EXPECT_FALSE(line.ErrorsOccured());
    // 120 is above the upper limit of 100, so this one sample turns ErrorsOccured on.
    line.AddDaten(2, sample(120, 101));
    TDisplayRecord d;
    line.getLastReceived(d);
    EXPECT_EQ(d.limitState, 1);
    EXPECT_EQ(d.index, 2);
    EXPECT_TRUE(line.ErrorsOccured());
    double v = 0;
    EXPECT_EQ(line.getInjuredDatenWert(1, v), 0);

    {
        // The braces end the view, and with it the lock, before the line is questioned again.
        const auto pending = line.samples();  // one view: one lock for both fields
        pending->PendingSample = sample(7.5, 102);
        pending->PendingValid = 1;
    }
    // The pending sample is shown as number 3, the index it would get, although only two are
    // stored. Its limit state still comes from 120, the last received value, since 7.5 alone would
    // give 0.
    line.getPardeckLastReceived(d);
    EXPECT_EQ(d.value, 7.5);
    EXPECT_EQ(d.index, 3);
    EXPECT_EQ(d.limitState, 1);  // tested on the last received value
    EXPECT_EQ(line.GetLastTime(), 102);
}

TEST_F(DeviceLine, TimesMillisecondsAndOffsets) {
    TWertRecord r = sample(1.0, 100);
    BelegeWertRecordMilliSec(r, 250);
    line.AddDaten(1, r);
    line.AddDaten(2, sample(2.0, 110));
    EXPECT_EQ(line.getMSecTime(1), 250);
    // A sample without milliseconds answers with the invalid time and not with 0, which would be a
    // valid fraction.
    EXPECT_EQ(line.getMSecTime(2), ft::kInvalidTime);
    EXPECT_TRUE(line.getMSecUsed());
    // Argument 1 gives the time of the first sample as offset and 0 gives none. The calls below
    // take the same switch, so 110 is returned as 10.
    EXPECT_EQ(line.GetOffset(1), 100);
    EXPECT_EQ(line.GetOffset(0), 0);
    EXPECT_EQ(line.getDatenTimeZB(1, 2), 10);
    std::int32_t first = 0;
    std::int32_t last = 0;
    line.GetErsteUndLetzteZeit(1, first, last);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 10);
    // With no samples left there is no first or last time, so both come back invalid instead of
    // keeping the earlier 0 and 10.
    line.Deldaten();
    line.GetErsteUndLetzteZeit(0, first, last);
    EXPECT_EQ(first, ft::kInvalidTime);
    EXPECT_EQ(last, ft::kInvalidTime);
    EXPECT_EQ(line.GetLastTime(), ft::kInvalidTime);
}

TEST_F(DeviceLine, BlockRangesAreGivenAsValues) {
    for (std::int32_t i = 1; i <= 1500; ++i) {
        // The first 1000 samples run from -10 to -4 and fill block 0; the others are 100, so the
        // two blocks have clearly different ranges.
        line.AddDaten(i, sample(i <= 1000 ? -10.0 + i % 7 : 100.0, i));
    }
    // The marker falls into block 1 and must not widen its range, which stays at 100 to 100.
    line.AddDaten(1501, sample(ft::kNoValue, 1501));
    double low = 0;
    double high = 0;
    ASSERT_TRUE(line.blockValueRange(0, low, high));
    // The tolerance allows for scaling: one step is 200 / 65520, about 0.003.
    EXPECT_NEAR(low, -10.0, 1e-2);
    EXPECT_NEAR(high, -4.0, 1e-2);
    ASSERT_TRUE(line.blockValueRange(1, low, high));
    EXPECT_NEAR(low, 100.0, 1e-2);
    EXPECT_NEAR(high, 100.0, 1e-2);
    // Blocks count from 0, and 1501 samples need only two, so block 2 does not exist and the call
    // returns false.
    EXPECT_FALSE(line.blockValueRange(2, low, high));
    // Time and index are equal here, so the result can be compared with the time sought; the two
    // searches lie on either side of the block end.
    EXPECT_EQ(line.findIndexAtOrAfter(1000), 1000);
    EXPECT_EQ(line.findIndexAtOrAfter(1001), 1001);
}

TEST_F(DeviceLine, RemovingMarkersAndFilteringByDateKeepTheOtherSamplesInOrder) {
    const double values[] = {1, ft::kNoValue, 2, ft::kPumpStart, 3};
    std::int32_t i = 0;
    for (double v : values) {
        ++i;
        line.AddDaten(i, sample(v, 100 * i));
    }
    std::int32_t progress = 0;
    // Takes out the samples holding markers and closes the gaps, so the third sample, with time
    // 300, becomes number 2.
    line.DelAllFB(progress);
    EXPECT_EQ(progress, 5 + 3);
    ASSERT_EQ(line.getAnzahl(), 3);
    EXPECT_EQ(line.getDatenTime(2), 300);
    EXPECT_NEAR(line.getDatenWert(3), 3.0, 200.0 / 65520);  // one step of the range

    // The remaining times are 100, 300 and 500. The upper bound is inclusive, so the one at 300 is
    // kept.
    line.FilterToDates(150, 300);
    ASSERT_EQ(line.getAnzahl(), 1);
    EXPECT_EQ(line.getDatenTime(1), 300);
    // After filtering, the merge range equals the channel's range, the scale by which the stored
    // words have to be read.
    EXPECT_EQ(line.samples()->MergeDarstMin, -50.0f);
    EXPECT_EQ(line.samples()->MergeDarstMax, 150.0f);
}

TEST_F(DeviceLine, MergingAFileKeepsTimeOrderAndTheLinesOwnSampleAtEqualTimes) {
    line.AddDaten(1, sample(1.0, 100));
    line.AddDaten(2, sample(2.0, 200));
    TWertRecord withMs = sample(3.0, 300);
    BelegeWertRecordMilliSec(withMs, 500);
    line.AddDaten(3, withMs);

    // The file side, as the document reader leaves it in MergeBlocks.
    TKanalRecord fileRecord = measuring::testing::deviceRecord(channel, 5, 1);
    TDLine file(&fileRecord);
    file.AddDaten(1, sample(9.0, 50));
    file.AddDaten(2, sample(9.0, 200));  // same time as the line's: dropped
    TWertRecord earlierMs = sample(9.0, 300);
    BelegeWertRecordMilliSec(earlierMs, 100);
    file.AddDaten(3, earlierMs);  // same second, earlier milliseconds
    file.AddDaten(4, sample(9.0, 400));
    for (std::int32_t i = 1; i <= 4; ++i) {
        // The entries are handed over as scaled words without conversion. This works because both
        // lines use the same channel and therefore the same range.
        line.MergeBlocks().put(i, file.GetIxonDaten(i));
    }
    EXPECT_EQ(line.GetMergeAnzahl(), 4);
    // The merge entries carry no range of their own, so it has to be set before GetMergeDaten or
    // the merge can turn their words into values.
    line.SetMergeDarstMin(-50.0f);
    line.SetMergeDarstMax(150.0f);
    TWertRecord m;
    line.GetMergeDaten(1, m);
    EXPECT_NEAR(m.Wert, 9.0, 1e-2);

    // Joins both sets by time and then by milliseconds; afterwards the line itself holds the
    // result and the working stores are empty.
    line.IxonMergeIt();
    std::vector<std::pair<std::int32_t, int>> merged;
    for (std::int32_t i = 1; i <= line.getAnzahl(); ++i) {
        // Scaled values come back slightly off, so they are rounded before they are compared as
        // whole numbers.
        merged.emplace_back(line.getDatenTime(i), static_cast<int>(std::lround(line.getDatenWert(i))));
    }
    // Three samples of the line and four of the file give six, as the file's sample at 200 is
    // dropped. At 300 both stay, because 100 ms and 500 ms are different times, and the file's
    // comes first.
    const std::vector<std::pair<std::int32_t, int>> expected = {{50, 9},  {100, 1}, {200, 2},
                                                                {300, 9}, {300, 3}, {400, 9}};
    EXPECT_EQ(merged, expected);
    EXPECT_EQ(line.GetMergeAnzahl(), 0);
    EXPECT_EQ(line.GetSourceAnzahl(), 0);

    SampleEntry a;
    SampleEntry b;
    a.setZeit(10);
    b.setZeit(10);
    EXPECT_EQ(TDLine::IxonDupsCompare(a, b), 0);
    a.setZeitTag(kZeitTagMilliseconds);
    b.setZeitTag(kZeitTagMilliseconds);
    // Both entries are marked as having milliseconds, so these now decide: the invalid one counts
    // as 0 and sorts before 1. Swapping the arguments must swap the sign.
    a.setZeit2(ft::kInvalidTime);  // counts as 0
    b.setZeit2(1);
    EXPECT_EQ(TDLine::IxonDupsCompare(a, b), -1);
    EXPECT_EQ(TDLine::IxonDupsCompare(b, a), 1);
}

}  // namespace

namespace {

// Compares field by field and not the whole record at once, since padding bytes between fields
// could differ without meaning anything.
bool sameRecord(const TWertRecord& a, const TWertRecord& b) {
    // Bitwise for the values, so that markers and the scaled words compare exactly.
    return std::memcmp(&a.Wert, &b.Wert, sizeof a.Wert) == 0 &&
           std::memcmp(&a.Min, &b.Min, sizeof a.Min) == 0 && std::memcmp(&a.Max, &b.Max, sizeof a.Max) == 0 &&
           a.Zeit == b.Zeit && a.Flag1 == b.Flag1 && a.Flag2 == b.Flag2 && a.Fehler == b.Fehler &&
           a.ZeitTag == b.ZeitTag && a.Zeit2 == b.Zeit2 && a.Art == b.Art;
}

// A reader of many samples gets each as getDaten (with stored times: LowGetDaten) gives it, also
// outside the store, on word and float lines with markers, minimum and maximum words of their own,
// interval samples and milliseconds, and with the interval middles switched off.
void expectRangeReadsAsSingleReads(const TDLine& line) {
    const std::int32_t count = line.getAnzahl();
    for (const bool storedTimes : {false, true}) {
        // The pairs are start and size: the whole store, two indexes before it followed by the
        // first two samples, the last two followed by one past the end, and an empty request,
        // which must be accepted.
        for (const auto& [first, size] :
             {std::pair{1, count}, std::pair{-1, 4}, std::pair{count - 1, 3}, std::pair{3, 0}}) {
            std::vector<TWertRecord> bulk(static_cast<std::size_t>(size));
            line.getDatenRange(first, bulk, storedTimes);
            for (std::int32_t k = 0; k < size; ++k) {
                TWertRecord single;
                // LowGetDaten gives the time as stored, without moving interval samples to their
                // middle, so it is the counterpart of a range read with storedTimes set.
                if (storedTimes)
                    line.LowGetDaten(first + k, single);
                else
                    line.getDaten(first + k, single);
                EXPECT_TRUE(sameRecord(bulk[static_cast<std::size_t>(k)], single))
                    << "index " << first + k << (storedTimes ? " stored times" : "");
            }
        }
    }
}

// Fills an empty line with eight samples that mix markers, both ends of the channel's range and
// ordinary values, so that one short line covers the different kinds of record.
void fillMixed(TDLine& line) {
    const double values[] = {12.5, ft::kNoValue, -50.0, 150.0, ft::kPumpStart, 33.3, ft::kDeviceErrorD, 0.1};
    std::int32_t i = 0;
    for (const double v : values) {
        // Here i counts from 0, and the increment in AddDaten below turns it into the index from
        // 1. The remainder of i by 3 selects a plain sample, one with a 7-second interval or one
        // with 250 ms.
        TWertRecord r = sample(v, 1000 + 10 * i);
        // Minimum and maximum sometimes equal the value and sometimes differ from it, so both
        // forms of entry are stored. For the values at the ends of the range, they can also fall
        // outside it.
        r.Min = i % 3 == 0 ? v : v - 1;
        r.Max = i % 2 == 0 ? r.Min : v + 2;
        if (i % 3 == 1)
            BelegeWertRecordEx(r, r.Zeit, r.Zeit + 7);
        else if (i % 3 == 2)
            BelegeWertRecordMilliSec(r, 250);
        line.AddDaten(++i, r);
    }
}

}  // namespace

TEST(DataLineSamples, ARangeReadGivesEverySampleAsAReadOfItsOwn) {
    measuring::testing::ScopedServices scoped;
    FakeChannel channel;
    TKanalRecord deviceRecord = measuring::testing::deviceRecord(channel, 5, 1);
    TDLine device(&deviceRecord);
    TKanalRecord derived = measuring::testing::derivedRecord(-3, -1);
    TDLine floats(&derived);
    for (TDLine* line : {&device, &floats}) {
        fillMixed(*line);
        // Without interval samples the two ways of reading times would agree anyway, so this makes
        // sure the comparison tests something.
        ASSERT_EQ(line->getHasIntervalSamples(), 1);
        expectRangeReadsAsSingleReads(*line);
    }
    // Repeats the comparison with the interval middles off; range reads and single reads must
    // follow the option alike.
    services().options.isHalvorSpec = true;
    expectRangeReadsAsSingleReads(device);
}
