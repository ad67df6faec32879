#pragma once
// The sample store of a data line: samples in blocks of 1000 entries, addressed by a 1-based index
// that grows without gaps. A block is 20020 bytes, laid out as it is written to measurement documents:
//
//       0  1000 entries of 20 bytes (sample_entry.h), slot 0 to 999
//   20000  2 bytes, unused (zero)
//   20002  int32 highest sample index held in this block, counted over the whole line; 0 when empty
//   20006  14 bytes, unused (zero)
//
// Sample i lies in block (i - 1) / 1000, slot (i - 1) % 1000; the number of samples is the highest
// index of the last block. Blocks are allocated whole and only appended.
//
// Threads: the cycle thread appends while the main thread, the web server's threads and painters
// read. Every operation takes the store's lock (the line's `Lock`); a caller that needs several
// operations to see one state holds mutex() around them (it is re-entrant).
//
// Beside each block the store keeps the smallest and largest stored quantity of the block (the word
// of a word line, the float of a float line; markers left out), so that a painter can skip or
// summarise a whole block. A finer summary (run_summary below) keeps, per block and per 256 and 16
// entries, what a painter needs to treat a run of samples as one pixel column: which entries break a
// curve or need a closer look, and the lowest and highest value, minimum and maximum word. Below the
// whole block the summaries are packed (13 bytes each), so that all of them cost under one byte a
// sample beside the block's 20.02. They live in memory only; the block bytes do not change.

#include "measuring/line/sample_block_check.h"
#include "measuring/line/sample_entry.h"

#include <QIODevice>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace measuring::line {

inline constexpr int kEntriesPerBlock = 1000;
inline constexpr int kBlockSize = 20020;
inline constexpr std::size_t kHighestIndexOffset = 20002;

// Block number and slot of a 1-based sample index.
struct BlockSlot {
    int block;
    int slot;
};
constexpr BlockSlot KalkulierePufferIndizies(std::int32_t index) {
    return {(index - 1) / kEntriesPerBlock, (index - 1) % kEntriesPerBlock};
}

// Smallest and largest stored quantity of a block; `any` is false when the block holds only markers.
struct BlockRange {
    bool any = false;
    float low = 0;
    float high = 0;
};

// What an entry carries, as flags of the summary.
namespace entry_flags {
inline constexpr std::uint8_t kGap = 1;           // Flag2 clear, or the no-time value
inline constexpr std::uint8_t kValueSpecial = 2;  // the value is a marker (or a word above full scale)
inline constexpr std::uint8_t kMinSpecial = 4;    // the same for the minimum (always on float lines)
inline constexpr std::uint8_t kMaxSpecial = 8;    // the same for the maximum (always on float lines)
inline constexpr std::uint8_t kMillis = 16;       // carries a millisecond part
inline constexpr std::uint8_t kIntervalEnd = 32;  // carries the end time of an interval
}  // namespace entry_flags

// The stored quantities a summary keeps ranges of.
enum class Quantity { Value = 0, Min = 1, Max = 2 };

// Flags of a run of entries, OR'ed, and per quantity the lowest and highest stored quantity (word
// or float) over the entries where it is not special. Where `any` is false low and high stay at
// +infinity and -infinity, so that merging is a plain minimum and maximum.
struct RunSummary {
    static constexpr float kNone = std::numeric_limits<float>::infinity();
    std::uint8_t flags = 0;
    std::array<bool, 3> any{};
    std::array<float, 3> low{kNone, kNone, kNone};
    std::array<float, 3> high{-kNone, -kNone, -kNone};
    void merge(const RunSummary& other) {
        flags |= other.flags;
        for (std::size_t q = 0; q < 3; ++q) {
            any[q] = any[q] || other.any[q];
            low[q] = std::min(low[q], other.low[q]);
            high[q] = std::max(high[q], other.high[q]);
        }
    }
    // Takes one stored quantity q into the summary.
    void take(std::size_t q, float v) {
        any[q] = true;
        low[q] = std::min(low[q], v);
        high[q] = std::max(high[q], v);
    }
};

// The plain entries of a run (no gap, a value that is no marker): how many, the sum of their stored
// quantities (words or floats) and the lowest and highest of them (kNone and -kNone when none).
struct PlainTotals {
    std::int32_t count = 0;
    double sum = 0;
    float low = RunSummary::kNone;
    float high = -RunSummary::kNone;
};

// Why blocks read from a document were not taken.
enum class BlockLoadError {
    None,
    NotEmpty,         // the store already holds samples
    NegativeCount,    // the document names a negative number of blocks
    Truncated,        // the document ends inside a block
    BadHighestIndex,  // a block's highest index does not belong to its place, or an earlier block is not full
};

struct BlockLoadResult {
    int blocksLoaded = 0;
    BlockLoadError error = BlockLoadError::None;
    int badBlock = -1;  // 0-based number of the block that was refused
    // Entries of loaded blocks that broke the entry layout and were brought within it.
    std::vector<SampleRepair> repairs;
    bool ok() const { return error == BlockLoadError::None; }
};

class SampleStore {
public:
    // How a line keeps its values: scaled words (device channels) or floats (every other line).
    enum class Encoding { Words, Floats };

    explicit SampleStore(Encoding encoding);
    ~SampleStore();
    SampleStore(const SampleStore&) = delete;
    SampleStore& operator=(const SampleStore&) = delete;

    Encoding encoding() const { return encoding_; }
    std::recursive_mutex& mutex() const { return lock_; }

    // Number of samples (`getAnzahl`).
    std::int32_t count() const;
    int blockCount() const;

    // Copies an entry to an index and raises its block's highest index. Index count + 1 appends
    // (opening the next block when the last one is full); an index at or below the count overwrites.
    // Any other index stores nothing and answers false: below 1, or beyond count + 1, which would
    // leave samples of time 0 in the gap.
    bool put(std::int32_t index, const SampleEntry& entry);
    // The entry at an index; SampleEntry::missing() outside 1..count.
    SampleEntry get(std::int32_t index) const;
    // The time of a sample; kInvalidTime outside 1..count.
    std::int32_t timeAt(std::int32_t index) const;

    // First index whose stored time is at or after `time`; count + 1 when there is none. Needs the
    // samples in time order, as the cycle stores them.
    std::int32_t findFirstAtOrAfter(std::int32_t time) const;
    // The same, searching onward from index `from` (whose time is earlier): cheap when the answer is
    // near, as it is for a painter stepping through pixel columns.
    std::int32_t findFirstAtOrAfter(std::int32_t time, std::int32_t from) const;
    // The same, starting at a guess of the answer (clamped into from..count + 1), as a painter
    // guesses from the length of the run before: a few reads when the guess is close.
    std::int32_t findFirstAtOrAfter(std::int32_t time, std::int32_t from, std::int32_t guess) const;

    // The data line's search by time over indices 0..count, index 0 reading as kInvalidTime: halving
    // towards the first index whose time is not before `time`, probe by probe as the line's own
    // search goes (samples without time may stand anywhere); found when a probed time equals it.
    bool halveByTime(std::int32_t time, std::int32_t& index) const;

    // Summary of block blockNo (0-based); empty for a block that does not exist.
    BlockRange blockRange(int blockNo) const;

    // Entries per cell of the finer summary.
    static constexpr int kCellEntries = 16;
    // The summary flags of one entry.
    std::uint8_t entryFlags(const SampleEntry& entry) const;
    // The summary of indices first..last (clamped to 1..count), read from whole blocks and cells
    // where they fit, else entry by entry.
    RunSummary summarize(std::int32_t first, std::int32_t last) const;
    // The first index in first..last (clamped) whose flags meet mask; last + 1 when none does.
    std::int32_t firstFlagged(std::int32_t first, std::int32_t last, std::uint8_t mask) const;

    // The reads above for a caller that holds mutex() over many of them (a painter holds it for a
    // chunk of pixel columns): the same answers, without taking the lock again for every read. Made
    // only from a lock of this store's mutex(), and used only while that lock is held.
    class HeldReads {
    public:
        HeldReads(const SampleStore& store, const std::lock_guard<std::recursive_mutex>& held);
        SampleEntry get(std::int32_t index) const { return store_.getLocked(index); }
        // The entries from index `first` on into out, as get answers them, as many as out holds and
        // the store has, a block at a time; answers how many (0 when first lies outside 1..count).
        std::int32_t getRun(std::int32_t first, std::span<SampleEntry> out) const {
            return store_.getRunLocked(first, out);
        }
        std::int32_t timeAt(std::int32_t index) const { return store_.timeAtLocked(index); }
        std::int32_t findFirstAtOrAfter(std::int32_t time, std::int32_t from, std::int32_t guess) const {
            return store_.guessLocked(time, from, guess);
        }
        RunSummary summarize(std::int32_t first, std::int32_t last) const;
        // The same for one quantity only: its bounds (the others none), and of the flags those that
        // concern it (gap, milliseconds, interval end and its own marker flag).
        RunSummary summarize(std::int32_t first, std::int32_t last, Quantity only) const;
        std::int32_t firstFlagged(std::int32_t first, std::int32_t last, std::uint8_t mask) const {
            return store_.firstFlaggedLocked(first, last, mask);
        }
        // The plain entries of first..last (clamped) from whole groups of 256 where every entry is
        // plain, else entry by entry; every entry that is not plain goes to `other`, in order.
        PlainTotals plainTotals(std::int32_t first, std::int32_t last,
                                const std::function<void(const SampleEntry&)>& other) const;

    private:
        const SampleStore& store_;
    };

    // Frees every block (`Deldaten`).
    void clear();
    // Exchanges the blocks of two stores of one encoding; false (nothing changes) for two encodings.
    bool swapBlocks(SampleStore& other);

    // A copy of block blockNo's 20020 bytes, as they go into a document; empty when it does not exist.
    QByteArray blockBytes(int blockNo) const;
    // Writes every block, in order, in few large writes; false when the device refuses. To a saved
    // image stream block by block, skipping those the file holds already.
    bool writeBlocks(QIODevice& out) const;
    // Reads `declaredCount` blocks from a document into an empty store. Each block is checked before
    // it is taken: block k must hold the indices up to k * 1000 + 1..1000 and every block before the
    // last must be full. The blocks read before a bad or missing one stay; the result names the fault.
    // Memory is only taken for blocks that were actually read.
    BlockLoadResult readBlocks(QIODevice& in, int declaredCount);

private:
    struct Block;

    // The block of that number, or nullptr; remembers it for the next call (`pDaten_einblenden`).
    Block* block(int blockNo) const;
    // Appends a zero-filled block and makes it the remembered one.
    Block* appendBlock();
    std::int32_t countLocked() const;
    // The public reads of the same names, the lock held.
    SampleEntry getLocked(std::int32_t index) const;
    std::int32_t getRunLocked(std::int32_t first, std::span<SampleEntry> out) const;
    std::int32_t timeAtLocked(std::int32_t index) const;
    std::int32_t guessLocked(std::int32_t time, std::int32_t from, std::int32_t guess) const;
    // The bounds of the quantities of the set (a bit per Quantity) only.
    template <unsigned Quantities>
    RunSummary summarizeLocked(std::int32_t first, std::int32_t last) const;
    std::int32_t firstFlaggedLocked(std::int32_t first, std::int32_t last, std::uint8_t mask) const;
    // The time at an index in 1..count.
    std::int32_t timeLocked(std::int32_t index) const;
    // findFirstAtOrAfter from an index at or after 1, the lock held.
    std::int32_t gallopFrom(std::int32_t time, std::int32_t from) const;
    std::int32_t halveLocked(std::int32_t time, std::int32_t low, std::int32_t high) const;
    void widen(Block& b, const SampleEntry& entry) const;
    void widenAt(Block& b, int slot, const SampleEntry& entry) const;
    void rescan(Block& b) const;

    // Each block's own id and the serial of its last change, beside the blocks so that a save reads
    // them without touching the blocks: a save of changes skips a block that the file holds unchanged
    // (foundation/util/saved_image.h).
    struct BlockStamp {
        std::uint64_t id = 0;
        std::uint64_t changedAt = 0;
    };
    static BlockStamp newStamp();

    const Encoding encoding_;
    mutable std::recursive_mutex lock_;
    std::vector<std::unique_ptr<Block>> blocks_;
    std::vector<BlockStamp> stamps_;  // one for each block
    mutable Block* curBlock_ = nullptr;  // `CurBlock`
    mutable int curBlockNo_ = -10;       // `CurBlockNo`, -10 when none
};

}  // namespace measuring::line
