// The store's run summaries agree with a walk over the entries, for every range.
#include "measuring/line/sample_store.h"
#include "measuring/line/value_record.h"

#include <gtest/gtest.h>

#include <limits>
#include <mutex>
#include <random>

using namespace measuring::line;
namespace ef = measuring::line::entry_flags;

namespace {

// The plain reference to check the store against: each entry becomes a summary of its own, and
// merge joins them one after another. With last below first the loop does not run and an untouched
// RunSummary comes back.
RunSummary walk(const SampleStore& store, std::int32_t first, std::int32_t last) {
    RunSummary out;
    for (std::int32_t i = first; i <= last; ++i) {
        const SampleEntry e = store.get(i);
        RunSummary s;
        s.flags = store.entryFlags(e);
        // The order value, minimum, maximum is shared by q, special and the bounds of RunSummary.
        // A 16-bit word fits a float exactly, so nothing is rounded here.
        const float q[3] = {
            store.encoding() == SampleStore::Encoding::Words ? float(e.word()) : e.floatValue(),
            float(e.minWord()), float(e.maxWord())};
        const std::uint8_t special[3] = {ef::kValueSpecial, ef::kMinSpecial, ef::kMaxSpecial};
        for (int k = 0; k < 3; ++k) {
            // A special quantity leaves its flag but no bounds; otherwise a marker word such as
            // 0xFFF3 would pass as a high of 65523.
            if ((s.flags & special[k]) == 0) {
                s.any[k] = true;
                s.low[k] = s.high[k] = q[k];
            }
        }
        out.merge(s);
    }
    return out;
}

// Draws mostly plain entries with a few rare cases: pick(n) gives 0 to n - 1, so pick(400) == 0 is
// true about once in 400 calls. All draws come from the caller's generator, whose fixed seed makes
// a failing run repeatable.
SampleEntry randomEntry(std::mt19937& rng, std::int32_t time, SampleStore::Encoding encoding) {
    SampleEntry e;
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    e.setZeit(pick(400) == 0 ? foundation::time::kInvalidTime : time);
    e.setFlag2(pick(300) == 0 ? 0 : 1);
    // pick(65521) ends at 65520, so a plain draw never meets the marker words set here, the lowest
    // of which is 0xFFF3 = 65523.
    e.setWord(pick(250) == 0 ? 0xFFF3 : static_cast<std::uint16_t>(pick(65521)));
    e.setMinWord(pick(250) == 0 ? 0xFFF4 : static_cast<std::uint16_t>(pick(65521)));
    e.setMaxWord(pick(250) == 0 ? 0xFFFD : static_cast<std::uint16_t>(pick(65521)));
    if (pick(200) == 0) {
        e.setZeitTag(kZeitTagMilliseconds);
        e.setZeit2(pick(1000));
    } else if (pick(500) == 0) {
        // An entry has one ZeitTag, so it carries either milliseconds or an interval end, not
        // both.
        e.setZeitTag(kZeitTagIntervalEnd);
    }
    if (encoding == SampleStore::Encoding::Floats) {
        // The float lies over the minimum and maximum words; markers and what no writer stores.
        const float specials[] = {3.4e38f, std::numeric_limits<float>::quiet_NaN(),
                                  -std::numeric_limits<float>::infinity()};
        // Set last, because it overwrites the minimum and maximum words drawn above.
        e.setFloatValue(pick(250) == 0 ? specials[pick(3)]
                                       : std::uniform_real_distribution<float>(-1e6f, 1e6f)(rng));
    }
    return e;
}

}  // namespace

class SampleSummary : public ::testing::TestWithParam<SampleStore::Encoding> {};

TEST_P(SampleSummary, AgreesWithAWalkOverTheEntries) {
    std::mt19937 rng(11);
    SampleStore store(GetParam());
    // Indexes start at 1, and the count is no multiple of 1000, so ranges near the end also meet a
    // block that is only partly filled.
    const std::int32_t n = 5321;
    for (std::int32_t i = 1; i <= n; ++i) {
        ASSERT_TRUE(store.put(i, randomEntry(rng, 1000 + i, GetParam())));
    }
    // Overwriting rescans the block's summaries.
    SampleEntry calm;
    // Every calm entry has the same time, later than that of the entries following the run (index
    // 3001 has 4001), so the summaries must not rely on ascending times.
    calm.setZeit(5000);
    calm.setFlag2(1);
    for (std::int32_t i = 2001; i <= 3000; ++i) {
        ASSERT_TRUE(store.put(i, calm));
    }
    const std::uint8_t masks[] = {ef::kGap, ef::kMillis | ef::kIntervalEnd, ef::kValueSpecial, 0x3F};
    for (int k = 0; k < 400; ++k) {
        std::int32_t a = std::uniform_int_distribution<std::int32_t>(1, n)(rng);
        std::int32_t b = std::uniform_int_distribution<std::int32_t>(1, n)(rng);
        // Every fourth range spans at most 71 entries. Its end can pass the last entry, for
        // example 5300 + 70 = 5370, and is cut to 5321 below.
        if (k % 4 == 0) {
            b = a + std::uniform_int_distribution<std::int32_t>(0, 70)(rng);  // short runs inside cells
        }
        if (a > b) {
            std::swap(a, b);
        }
        b = std::min(b, n);
        const RunSummary fast = store.summarize(a, b);
        const RunSummary slow = walk(store, a, b);
        ASSERT_EQ(fast.flags, slow.flags) << a << ".." << b;
        for (int q = 0; q < 3; ++q) {
            ASSERT_EQ(fast.any[q], slow.any[q]);
            // Bounds mean something only when at least one entry had a plain value. They are
            // compared exactly, since both sides pick from the same floats and calculate nothing.
            if (slow.any[q]) {
                ASSERT_EQ(fast.low[q], slow.low[q]) << a << ".." << b << " q" << q;
                ASSERT_EQ(fast.high[q], slow.high[q]) << a << ".." << b << " q" << q;
            }
        }
        // The reads under one held lock, as a painter makes them, answer the same.
        const std::lock_guard guard(store.mutex());
        // The guard lives until the end of this pass, so the calls on the store further down, such
        // as get and firstFlagged, run while this thread already holds the mutex.
        const SampleStore::HeldReads held(store, guard);
        const RunSummary heldSummary = held.summarize(a, b);
        ASSERT_EQ(heldSummary.flags, fast.flags);
        ASSERT_EQ(heldSummary.any, fast.any);
        ASSERT_EQ(heldSummary.low, fast.low);
        ASSERT_EQ(heldSummary.high, fast.high);
        // A painter's summary of one quantity: its bounds, and the flags that concern it.
        const std::uint8_t special[3] = {ef::kValueSpecial, ef::kMinSpecial, ef::kMaxSpecial};
        for (int q = 0; q < 3; ++q) {
            const RunSummary one = held.summarize(a, b, static_cast<Quantity>(q));
            // Gap, milliseconds and interval end concern the whole entry and stay for every
            // quantity; the special flags of the other two quantities are dropped.
            const std::uint8_t kept = ef::kGap | ef::kMillis | ef::kIntervalEnd | special[q];
            ASSERT_EQ(one.flags, fast.flags & kept) << a << ".." << b << " q" << q;
            for (int other = 0; other < 3; ++other) {
                // The quantities not asked for must report no bounds at all, even where the full
                // summary has some.
                ASSERT_EQ(one.any[other], other == q && fast.any[q]) << a << ".." << b << " q" << q;
            }
            if (fast.any[q]) {
                ASSERT_EQ(one.low[q], fast.low[q]) << a << ".." << b << " q" << q;
                ASSERT_EQ(one.high[q], fast.high[q]) << a << ".." << b << " q" << q;
            }
        }
        for (std::uint8_t mask : masks) {
            // One past the range is the answer for "none flagged": for 10..20 without a hit it is
            // 21. A mask of several flags matches an entry that has at least one of them.
            std::int32_t expected = b + 1;
            for (std::int32_t i = a; i <= b; ++i) {
                if ((store.entryFlags(store.get(i)) & mask) != 0) {
                    expected = i;
                    break;
                }
            }
            ASSERT_EQ(store.firstFlagged(a, b, mask), expected) << a << ".." << b;
            ASSERT_EQ(held.firstFlagged(a, b, mask), expected) << a << ".." << b;
        }
    }
    // The whole calm block has no flags (beside the minimum and maximum a float line never keeps)
    // and one value.
    const RunSummary calmBlock = store.summarize(2001, 3000);
    // Masking these two out lets the same check serve both encodings.
    EXPECT_EQ(calmBlock.flags & ~(ef::kMinSpecial | ef::kMaxSpecial), 0);
    EXPECT_EQ(calmBlock.low[0], 0.0f);
    EXPECT_EQ(calmBlock.high[0], 0.0f);
    // Blocks count from 0 here, so block 2 is the run 2001..3000 overwritten above.
    const BlockRange calmRange = store.blockRange(2);
    EXPECT_TRUE(calmRange.any);
    EXPECT_EQ(calmRange.low, 0.0f);
    EXPECT_EQ(calmRange.high, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(BothEncodings, SampleSummary,
                         ::testing::Values(SampleStore::Encoding::Words, SampleStore::Encoding::Floats));

// Entry 1 is plain and entry 2 a marker, so the value's bounds come from entry 1 alone, while its
// special flag comes from entry 2.
TEST(SampleSummaryFloats, KeepNoMinimumOrMaximum) {
    SampleStore store(SampleStore::Encoding::Floats);
    SampleEntry e;
    e.setZeit(10);
    e.setFlag2(1);
    e.setFloatValue(-2.5f);
    store.put(1, e);
    e.setFloatValue(3.4e38f);  // the marker of float lines
    store.put(2, e);
    const RunSummary s = store.summarize(1, 2);
    EXPECT_EQ(s.flags, ef::kValueSpecial | ef::kMinSpecial | ef::kMaxSpecial);
    EXPECT_TRUE(s.any[0]);
    EXPECT_EQ(s.low[0], -2.5f);
    EXPECT_FALSE(s.any[1]);
    EXPECT_EQ(store.firstFlagged(1, 2, ef::kValueSpecial), 2);
}
