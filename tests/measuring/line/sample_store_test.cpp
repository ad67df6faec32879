/*
 * Checks a sample store that keeps 20-byte entries in blocks of 1000, each followed by a 20-byte
 * trailer holding the block's highest index. Samples are numbered from 1 and go in through put,
 * which takes an existing index or the next free one; they come out through get, timeAt, a search
 * by time and a range summary per block. Small builders make entries, filled stores and document
 * bytes, and the loading tests push those bytes back through readBlocks, whole or with chosen
 * bytes overwritten. The expected numbers therefore rest on the block layout: entry slot s of
 * block b is sample b * 1000 + s + 1, and its bytes begin at b * 20020 + s * 20.
 */
#include "measuring/line/sample_store.h"
#include "measuring/line/word_scale.h"

#include "foundation/time/markers.h"
#include "foundation/time/time_scale.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cstring>

namespace ft = foundation::time;
using namespace measuring::line;

namespace {

// Minimum and maximum carry the "no value" word 0xFFF3 so that an entry holds one real quantity,
// its word. Flag2 = 1 marks the sample as valid.
SampleEntry wordEntry(std::uint16_t word, std::int32_t time) {
    SampleEntry e;
    e.setWord(word);
    e.setZeit(time);
    e.setFlag2(1);
    e.setMinWord(0xFFF3);
    e.setMaxWord(0xFFF3);
    return e;
}

// A store with n samples, one per second from time 1000, word = index.
void fill(SampleStore& store, int n, std::int32_t firstTime = 1000) {
    // The modulo keeps words below full scale (65520), so a large n could not run into marker
    // words. A failed ASSERT leaves this helper but not the test that called it.
    for (int i = 1; i <= n; ++i) {
        ASSERT_TRUE(store.put(i, wordEntry(static_cast<std::uint16_t>(i % 60000), firstTime + i - 1)));
    }
}

// Nearly every field gets its own byte pattern, so a field that moves, changes width or turns its
// byte order shows up in the comparison. Storing the same entry twice also pins the distance
// between entries to 20 bytes.
TEST(SampleStore, BlockBytesAreLaidOutAsInTheDocument) {
    SampleStore store(SampleStore::Encoding::Words);
    SampleEntry e;
    e.setWord(0x1234);
    e.setZeit(-1130493171);  // 0xBC9E0B0D
    e.setFlag1(0x11);
    e.setFlag2(1);
    e.setFehler(0);
    e.setZeitTag(static_cast<std::int16_t>(0xCDF0));
    e.setZeit2(250);
    e.setArt(7);
    e.setMinWord(0x0102);
    e.setMaxWord(0xFFF3);
    ASSERT_TRUE(store.put(1, e));
    ASSERT_TRUE(store.put(2, e));

    const QByteArray block = store.blockBytes(0);
    ASSERT_EQ(block.size(), 20020);
    // One field per row, little-endian and without padding: word at 0, Zeit at 2, Flag1 at 6,
    // Flag2 at 7, Fehler at 8, ZeitTag at 9, Zeit2 at 11 (250 is fa 00 00 00), Art at 15, MinWord
    // at 16, MaxWord at 18.
    const QByteArray firstEntry = QByteArray::fromHex(
        "3412"
        "0d0b9ebc"
        "11"
        "01"
        "00"
        "f0cd"
        "fa000000"
        "07"
        "0201"
        "f3ff");
    EXPECT_EQ(block.mid(0, 20), firstEntry);
    EXPECT_EQ(block.mid(20, 20), firstEntry);
    // Slots not yet used must be written as zeros, and a block has its full size even with two
    // samples in it.
    EXPECT_EQ(block.mid(40, 20000 - 40), QByteArray(20000 - 40, '\0'));
    EXPECT_EQ(block.mid(20000, 2), QByteArray(2, '\0'));
    EXPECT_EQ(block.mid(20002, 4), QByteArray::fromHex("02000000"));  // highest index 2
    EXPECT_EQ(block.mid(20006, 14), QByteArray(14, '\0'));
}

// Covers the rule for put at a block boundary: an index is accepted from 1 to count + 1, so the
// samples never have holes.
TEST(SampleStore, SampleOneThousandAndOneOpensTheSecondBlock) {
    SampleStore store(SampleStore::Encoding::Words);
    fill(store, 1000);
    EXPECT_EQ(store.blockCount(), 1);
    EXPECT_EQ(store.count(), 1000);

    // Beyond count + 1 nothing is stored: no block, no gap of empty samples.
    EXPECT_FALSE(store.put(2001, wordEntry(5, 5000)));
    // 1002 is just one too far with 1000 samples stored, which catches a limit that is off by one;
    // 2001 would fall into a third block.
    EXPECT_FALSE(store.put(1002, wordEntry(5, 5000)));
    EXPECT_EQ(store.blockCount(), 1);

    ASSERT_TRUE(store.put(1001, wordEntry(77, 2000)));
    EXPECT_EQ(store.blockCount(), 2);
    EXPECT_EQ(store.count(), 1001);
    // The trailer counts through the whole store, not within its block: the second block holds one
    // sample but names 1001 (0x03E9).
    EXPECT_EQ(store.blockBytes(1).mid(20002, 4), QByteArray::fromHex("e9030000"));  // 1001
    EXPECT_EQ(store.blockBytes(0).mid(20002, 4), QByteArray::fromHex("e8030000"));  // 1000
    EXPECT_EQ(store.get(1001).word(), 77);
    EXPECT_EQ(store.get(1000).word(), 1000);

    // Overwriting keeps the count.
    ASSERT_TRUE(store.put(500, wordEntry(9, 1499)));
    EXPECT_EQ(store.count(), 1001);
    EXPECT_EQ(store.get(500).word(), 9);
}

// A bad index is answered with a recognisable entry instead of a failure: no-value words, an
// invalid time and Fehler = 1. Callers can thus read past the end without checking first.
TEST(SampleStore, ReadsOutsideTheStoreGiveTheMissingEntry) {
    SampleStore store(SampleStore::Encoding::Words);
    // In an empty store index 1 is missing as well, so there is no block to read from.
    for (std::int32_t index : {0, 1, -5}) {
        const SampleEntry e = store.get(index);
        EXPECT_EQ(e.word(), 0xFFF3);
        EXPECT_EQ(e.Zeit(), ft::kInvalidTime);
        EXPECT_EQ(e.Fehler(), 1);
    }
    fill(store, 3);
    // The neighbours on both sides of the valid range 1..3.
    for (std::int32_t index : {0, 4}) {
        const SampleEntry e = store.get(index);
        EXPECT_EQ(e.word(), 0xFFF3);
        EXPECT_EQ(e.minWord(), 0xFFF3);
        EXPECT_EQ(e.maxWord(), 0xFFF3);
        EXPECT_EQ(e.Zeit(), ft::kInvalidTime);
        EXPECT_EQ(e.Fehler(), 1);
    }
    EXPECT_EQ(store.timeAt(4), ft::kInvalidTime);
    // A stored sample has Fehler 0, so the 1 seen above does come from the missing entry.
    EXPECT_EQ(store.get(3).Fehler(), 0);
}

TEST(SampleStore, LookupByTimeFindsTheFirstSampleAtOrAfter) {
    SampleStore store(SampleStore::Encoding::Words);
    // Two samples at each even time 0, 2, 4, ... so that equal times meet the block boundaries too.
    for (int i = 1; i <= 2500; ++i) {
        // Integer division makes the pairs: i = 3 gives 2 / 2 * 2 = 2 and i = 4 gives 3 / 2 * 2 =
        // 2. The last pair, 2499 and 2500, holds time 2498.
        ASSERT_TRUE(store.put(i, wordEntry(1, (i - 1) / 2 * 2)));
    }
    struct Case {
        std::int32_t time;
        std::int32_t index;
    };
    // Among equal times the lower index wins, and a time after the last sample gives count + 1,
    // here 2501. Time 999 lies between the blocks: sample 1000 holds 998, so the answer is 1001.
    const Case cases[] = {
        {-100, 1},    {0, 1},         {1, 3},
        {2, 3},       {998, 999},    // index 999 and 1000 hold 998: the last slot of block 0
        {999, 1001},  {1000, 1001},  // first slot of block 1
        {1998, 1999}, {2000, 2001},   {2498, 2499},
        {2499, 2501}, {100000, 2501},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(store.findFirstAtOrAfter(c.time), c.index) << c.time;
        // Searching from a guess finds the same, whether the guess is right, near, far or outside.
        for (const std::int32_t guess :
             {c.index, c.index - 1, c.index + 1, c.index - 700, c.index + 700, -5, 1, 5000}) {
            // The guess may change how the search runs but never its result; -5 and 5000 lie
            // outside the store and must be tolerated.
            EXPECT_EQ(store.findFirstAtOrAfter(c.time, 1, guess), c.index) << c.time << " guess " << guess;
        }
    }
    SampleStore empty(SampleStore::Encoding::Words);
    // With no samples, count + 1 is 1, also when a guess is given.
    EXPECT_EQ(empty.findFirstAtOrAfter(0), 1);
    EXPECT_EQ(empty.findFirstAtOrAfter(0, 1, 7), 1);
}

TEST(SampleStore, KeepsTheSmallestAndLargestQuantityOfEachBlock) {
    SampleStore words(SampleStore::Encoding::Words);
    const std::uint16_t values[] = {500, 0xFFF3, 20, 900, 0xFFF8, 300};
    std::int32_t i = 0;
    for (std::uint16_t w : values) {
        ++i;
        ASSERT_TRUE(words.put(i, wordEntry(w, i)));
    }
    // The markers 0xFFF3 and 0xFFF8 must stay out of the summary; as plain numbers they would be
    // the largest words of the block.
    BlockRange r = words.blockRange(0);
    EXPECT_TRUE(r.any);
    EXPECT_EQ(r.low, 20);
    EXPECT_EQ(r.high, 900);
    // Overwriting the largest narrows the range again.
    ASSERT_TRUE(words.put(4, wordEntry(400, 4)));
    // The words left are 500, 20, 400 and 300, so the maximum has to fall from 900 to 500. A
    // summary that is only ever widened by new samples would fail here.
    r = words.blockRange(0);
    EXPECT_EQ(r.high, 500);
    // A block that does not exist reports an empty range.
    EXPECT_FALSE(words.blockRange(1).any);

    SampleStore floats(SampleStore::Encoding::Floats);
    // On a float line the quantity lies in the float value, and the word stays at 0xFFF3. The
    // entry is reused with the same time, which put accepts.
    SampleEntry e = wordEntry(0xFFF3, 1);
    e.setFloatValue(3.4e38f);
    ASSERT_TRUE(floats.put(1, e));
    EXPECT_FALSE(floats.blockRange(0).any);  // only a marker so far
    e.setFloatValue(-2.5f);
    ASSERT_TRUE(floats.put(2, e));
    e.setFloatValue(7.25f);
    ASSERT_TRUE(floats.put(3, e));
    r = floats.blockRange(0);
    EXPECT_TRUE(r.any);
    EXPECT_EQ(r.low, -2.5f);
    EXPECT_EQ(r.high, 7.25f);
}

// Document bytes of n blocks written by a store with `samples` samples.
QByteArray documentBlocks(int samples) {
    SampleStore store(SampleStore::Encoding::Words);
    fill(store, samples);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The blocks are written back to back with no count in front, so whoever reads them has to
    // supply the number of blocks.
    EXPECT_TRUE(store.writeBlocks(buffer));
    return bytes;
}

// The bytes are taken by value because QBuffer works on a modifiable array that must outlive the
// reading; the caller's copy stays as it was.
BlockLoadResult load(SampleStore& store, QByteArray bytes, int declared) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return store.readBlocks(buffer, declared);
}

// 2500 samples make two full blocks and one with 500, so both kinds pass through writing and
// reading.
TEST(SampleStore, BlocksReadBackFromADocumentUnchanged) {
    const QByteArray bytes = documentBlocks(2500);
    ASSERT_EQ(bytes.size(), 3 * 20020);
    SampleStore store(SampleStore::Encoding::Words);
    const BlockLoadResult r = load(store, bytes, 3);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.blocksLoaded, 3);
    EXPECT_EQ(store.count(), 2500);
    EXPECT_EQ(store.get(2500).Zeit(), 1000 + 2499);
    EXPECT_EQ(store.blockBytes(2), bytes.mid(2 * 20020, 20020));
    // The range is not part of the block layout checked above, so loading has to work it out again
    // from the entries.
    EXPECT_TRUE(store.blockRange(2).any);
    // The loaded store goes on appending.
    EXPECT_TRUE(store.put(2501, wordEntry(1, 5000)));
}

// Loading stops at the first bad block and keeps the whole blocks before it, so a damaged document
// still yields its leading samples.
TEST(SampleStore, DamagedDocumentBlocksAreRefusedWithTheirFault) {
    const QByteArray good = documentBlocks(2500);
    // Overwrites the highest index in the trailer of one block, working on a copy so that the good
    // bytes serve every case. The value is copied in the host's byte order, which matches the
    // document on a little-endian machine.
    auto withHighest = [&](int block, std::int32_t highest) {
        QByteArray b = good;
        std::memcpy(b.data() + block * 20020 + 20002, &highest, 4);
        return b;
    };
    // The bad block is numbered from 0 and is -1 when the declared count itself is refused before
    // a block is read.
    struct Case {
        const char* what;
        QByteArray bytes;
        int declared;
        BlockLoadError error;
        int loaded;
        int badBlock;
        std::int32_t count;  // samples kept
    };
    // A highest index must fit its block: 900 in block 2 fails because that block holds 2001 to
    // 3000. A partly filled block is legal only at the end, so 999 in block 0 is accepted at first
    // and the fault is reported at block 1, leaving one block and 999 samples.
    const Case cases[] = {
        {"negative count", good, -3, BlockLoadError::NegativeCount, 0, -1, 0},
        {"cut inside block 3", good.left(2 * 20020 + 700), 3, BlockLoadError::Truncated, 2, 2, 2000},
        {"more blocks named than present", good, 30000, BlockLoadError::Truncated, 3, 3, 2500},
        {"huge highest index", withHighest(0, 0x7FFFFFFF), 3, BlockLoadError::BadHighestIndex, 0, 0, 0},
        {"negative highest index", withHighest(1, -1), 3, BlockLoadError::BadHighestIndex, 1, 1, 1000},
        {"highest index of another block", withHighest(2, 900), 3, BlockLoadError::BadHighestIndex, 2, 2,
         2000},
        {"earlier block not full", withHighest(0, 999), 3, BlockLoadError::BadHighestIndex, 1, 1, 999},
    };
    for (const Case& c : cases) {
        // A fresh store for each case, since readBlocks refuses one that already holds samples.
        SampleStore store(SampleStore::Encoding::Words);
        const BlockLoadResult r = load(store, c.bytes, c.declared);
        EXPECT_EQ(r.error, c.error) << c.what;
        EXPECT_EQ(r.blocksLoaded, c.loaded) << c.what;
        EXPECT_EQ(r.badBlock, c.badBlock) << c.what;
        EXPECT_EQ(store.blockCount(), c.loaded) << c.what;
        EXPECT_EQ(store.count(), c.count) << c.what;
    }

    // A refused load must leave the samples already there untouched.
    SampleStore notEmpty(SampleStore::Encoding::Words);
    fill(notEmpty, 1);
    EXPECT_EQ(load(notEmpty, good, 3).error, BlockLoadError::NotEmpty);
    EXPECT_EQ(notEmpty.count(), 1);
}

// Entries of a document whose fields hold values the entry layout does not allow are read within it,
// field by field, and named with their block, first entry and count; what the store then writes reads
// back without a fault. Slots above a block's highest index hold no entry and are not judged.
TEST(SampleStore, EntriesOutsideTheEntryLayoutAreReadWithinItAndNamed) {
    using Encoding = SampleStore::Encoding;
    // Builds undamaged bytes for either encoding. Float entries keep 0xFFF3 as their word, because
    // any measured word there would itself count as a fault.
    auto blocksOf = [](Encoding encoding) {
        SampleStore store(encoding);
        for (int i = 1; i <= 2500; ++i) {
            SampleEntry e = wordEntry(encoding == Encoding::Words ? std::uint16_t(i) : std::uint16_t(0xFFF3), i);
            if (encoding == Encoding::Floats)
                e.setFloatValue(float(i));
            // EXPECT rather than ASSERT, since a fatal assertion needs a function that returns
            // nothing and this lambda returns the bytes.
            EXPECT_TRUE(store.put(i, e));
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(store.writeBlocks(buffer));
        return bytes;
    };
    // Bytes to overwrite in one field, in document order; the slot counts from 0 within its block.
    struct Damage {
        int block;
        int slot;
        std::size_t offset;
        std::vector<std::uint8_t> bytes;
    };
    struct Case {
        const char* what;
        Encoding encoding;
        std::vector<Damage> damages;
        const char* field;  // nullptr: nothing to repair
        int block = 0;
        int firstSlot = 0;
        int entries = 0;
        // 64 bits hold unsigned words as well as negative 32-bit times without a change of sign.
        std::int64_t found = 0;
        std::int64_t readAs = 0;
    };
    const std::vector<std::uint8_t> badTag{0x34, 0x12};
    const std::vector<std::uint8_t> millisTag{0xF0, 0xCD};
    // Faults of one field in one block are gathered into one repair: slots 7 and 9 give firstSlot
    // 7 and entries 2. With the millisecond tag, Zeit2 = 1000 is out of range and reads as
    // -2145830400, which is 0x80193A00, the very bytes the later "no time" case stores and expects
    // to be accepted. Slot 700 of block 2 would be sample 2701, beyond the 2500 stored.
    const Case cases[] = {
        {"time tag of no kind", Encoding::Words, {{1, 7, SampleEntry::kZeitTag, badTag}, {1, 9, SampleEntry::kZeitTag, badTag}},
         "ZeitTag", 1, 7, 2, 0x1234, 0},
        {"milliseconds beyond a second", Encoding::Words,
         {{0, 3, SampleEntry::kZeitTag, millisTag}, {0, 3, SampleEntry::kZeit2, {0xE8, 0x03, 0, 0}}}, "Zeit2", 0, 3, 1,
         1000, -2145830400},
        {"a value word on a float line", Encoding::Floats, {{2, 499, SampleEntry::kWord, {0x00, 0x10}}}, "word", 2,
         499, 1, 0x1000, 0xFFF3},
        {"a word beyond the markers on a word line is no value", Encoding::Words,
         {{0, 0, SampleEntry::kWord, {0xF9, 0xFF}}}, "word", 0, 0, 1, 0xFFF9, 0xFFF3},
        {"a maximum word between full scale and the markers", Encoding::Words,
         {{1, 4, SampleEntry::kMaxWord, {0xF1, 0xFF}}}, "MaxWord", 1, 4, 1, 0xFFF1, 0xFFF3},
        {"milliseconds may be no time", Encoding::Words,
         {{0, 1, SampleEntry::kZeitTag, millisTag}, {0, 1, SampleEntry::kZeit2, {0x00, 0x3A, 0x19, 0x80}}}, nullptr},
        {"a slot above the highest index", Encoding::Floats, {{2, 700, SampleEntry::kZeitTag, badTag}}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = blocksOf(c.encoding);
        for (const Damage& d : c.damages) {
            // For block 1, slot 7, ZeitTag this is 20020 + 7 * 20 + 9 = 20169.
            std::memcpy(bytes.data() + d.block * 20020 + d.slot * kEntrySize + qsizetype(d.offset), d.bytes.data(),
                        d.bytes.size());
        }
        SampleStore store(c.encoding);
        const BlockLoadResult r = load(store, bytes, 3);
        // Repaired fields do not make the load fail; they are only listed in the result.
        ASSERT_TRUE(r.ok());
        if (c.field == nullptr) {
            EXPECT_TRUE(r.repairs.empty());
            // Without a repair every byte must survive, including the odd tag in the unused slot.
            EXPECT_EQ(store.blockBytes(0) + store.blockBytes(1) + store.blockBytes(2), bytes);
            continue;
        }
        ASSERT_EQ(r.repairs.size(), 1u);
        const SampleRepair& repair = r.repairs.front();
        EXPECT_STREQ(repair.field, c.field);
        EXPECT_EQ(repair.block, c.block);
        EXPECT_EQ(repair.firstSlot, c.firstSlot);
        EXPECT_EQ(repair.entries, c.entries);
        EXPECT_EQ(repair.found, c.found);
        EXPECT_EQ(repair.readAs, c.readAs);

        // Saving what was repaired must give a clean document, or each opening would report the
        // same entries again.
        SampleStore again(c.encoding);
        const BlockLoadResult reread =
            load(again, store.blockBytes(0) + store.blockBytes(1) + store.blockBytes(2), 3);
        EXPECT_TRUE(reread.ok());
        EXPECT_TRUE(reread.repairs.empty());
    }
}

// On a line that keeps words, every word the document format defines loads as it was stored: a
// measurement up to full scale (65520), a marker's reserved word, and 0xFFFD, the "no value" word of
// device lines. Only a word that no writer produces is repaired (and reported), and it reads as
// missing, never as a number beyond the range's ends.
TEST(SampleStore, AWordThatIsNoValueReadsAsMissing) {
    struct Case {
        std::uint16_t word;
        std::uint16_t loaded;
    };
    const Case cases[] = {
        {0, 0},           {32760, 32760},   {65520, 65520},   {0xFFF1, 0xFFF3}, {0xFFF2, 0xFFF3},
        {0xFFF3, 0xFFF3}, {0xFFF4, 0xFFF4}, {0xFFF5, 0xFFF5}, {0xFFF6, 0xFFF6}, {0xFFF7, 0xFFF7},
        {0xFFF8, 0xFFF8}, {0xFFF9, 0xFFF3}, {0xFFFA, 0xFFF3}, {0xFFFB, 0xFFF3}, {0xFFFC, 0xFFF3},
        {0xFFFD, 0xFFFD}, {0xFFFE, 0xFFF3}, {0xFFFF, 0xFFF3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        // put takes the word as it is, so the repairs counted below come from loading alone.
        SampleStore written(SampleStore::Encoding::Words);
        SampleEntry e = wordEntry(c.word, 1000);
        e.setMinWord(c.word);
        e.setMaxWord(c.word);
        ASSERT_TRUE(written.put(1, e));
        SampleStore store(SampleStore::Encoding::Words);
        const BlockLoadResult r = load(store, written.blockBytes(0), 1);
        ASSERT_TRUE(r.ok());
        const SampleEntry got = store.get(1);
        EXPECT_EQ(got.word(), c.loaded);
        EXPECT_EQ(got.minWord(), c.loaded);
        EXPECT_EQ(got.maxWord(), c.loaded);
        const bool kept = c.word == c.loaded;
        // One repair each for the word, the minimum and the maximum, as all three were given the
        // same word.
        EXPECT_EQ(r.repairs.size(), kept ? 0u : 3u);
        if (kept) {
            // Saved again, the block holds what the document held.
            EXPECT_EQ(store.blockBytes(0), written.blockBytes(0));
        }
        // Scaled like a measurement, 0xFFFF would give about 150.05, just above the range and easy
        // to mistake for a real value. Every word above 65520 must therefore come out as a marker,
        // including those such as 0xFFF7 that load unchanged.
        const double value = wordToValue(got.word(), -50.0f, 150.0f, true);
        if (c.word <= 65520) {
            EXPECT_LE(value, 150.0);
        } else {
            EXPECT_TRUE(ft::compWrongData(value)) << value;
        }
    }
}

// After clearing, the store must behave like a new one: nothing of the two old blocks can be read,
// and the next index to store is 1 again.
TEST(SampleStore, ClearFreesEveryBlock) {
    SampleStore store(SampleStore::Encoding::Words);
    fill(store, 1500);
    store.clear();
    EXPECT_EQ(store.count(), 0);
    EXPECT_EQ(store.blockCount(), 0);
    EXPECT_EQ(store.get(1).Fehler(), 1);
    EXPECT_TRUE(store.put(1, wordEntry(3, 3)));
    EXPECT_EQ(store.count(), 1);
}

TEST(SampleStore, SwappingExchangesTheBlocksOfStoresOfOneEncoding) {
    SampleStore line(SampleStore::Encoding::Words);
    SampleStore merged(SampleStore::Encoding::Words);
    fill(line, 1500);
    fill(merged, 10, 5000);
    // Reading the first sample makes each store remember its first block.
    EXPECT_EQ(line.get(1).Zeit(), 1000);
    EXPECT_EQ(merged.get(1).Zeit(), 5000);
    // The remembered block has to follow the exchange; otherwise get(1) would go on answering from
    // the block the store gave away.
    ASSERT_TRUE(line.swapBlocks(merged));
    EXPECT_EQ(line.count(), 10);
    EXPECT_EQ(line.get(1).Zeit(), 5000);
    // Sample 1200 lay in the second block, which now belongs to the other store.
    EXPECT_EQ(line.get(1200).Fehler(), 1);
    // The summary moves with its block: the ten swapped-in samples have the words 1 to 10.
    EXPECT_EQ(line.blockRange(0).high, 10.0f);
    EXPECT_EQ(merged.count(), 1500);
    EXPECT_EQ(merged.get(1).Zeit(), 1000);
    EXPECT_EQ(merged.get(1200).Zeit(), 1000 + 1199);

    // Word summaries mean nothing to a float store: stores of two encodings keep their blocks.
    SampleStore floats(SampleStore::Encoding::Floats);
    // The refusal is reported by the return value, and both stores keep their counts.
    EXPECT_FALSE(line.swapBlocks(floats));
    EXPECT_EQ(line.count(), 10);
    EXPECT_EQ(floats.count(), 0);
}

}  // namespace
