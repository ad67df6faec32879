#include "measuring/line/sample_store.h"

#include "measuring/line/sample_store_block.h"

#include "foundation/time/markers.h"
#include "foundation/util/le_bytes.h"
#include "foundation/util/saved_image.h"
#include "measuring/line/value_record.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ft = foundation::time;
namespace fu = foundation::util;

namespace measuring::line {

using namespace store_parts;

SampleStore::SampleStore(Encoding encoding) : encoding_(encoding) {}

SampleStore::~SampleStore() = default;

SampleStore::Block* SampleStore::block(int blockNo) const {
    if (blockNo == curBlockNo_ && curBlock_ != nullptr) {
        return curBlock_;
    }
    if (blockNo < 0 || blockNo >= static_cast<int>(blocks_.size())) {
        return nullptr;
    }
    curBlock_ = blocks_[blockNo].get();
    curBlockNo_ = blockNo;
    return curBlock_;
}

SampleStore::BlockStamp SampleStore::newStamp() {
    const std::uint64_t id = fu::nextChangeSerial();
    return {id, id};
}

SampleStore::Block* SampleStore::appendBlock() {
    blocks_.push_back(std::make_unique<Block>(encoding_));
    stamps_.push_back(newStamp());
    curBlock_ = blocks_.back().get();
    curBlockNo_ = static_cast<int>(blocks_.size()) - 1;
    return curBlock_;
}

std::int32_t SampleStore::countLocked() const {
    return blocks_.empty() ? 0 : blocks_.back()->highest();
}

std::int32_t SampleStore::count() const {
    std::lock_guard guard(lock_);
    return countLocked();
}

int SampleStore::blockCount() const {
    std::lock_guard guard(lock_);
    return static_cast<int>(blocks_.size());
}

namespace {

// The stored quantity of an entry as a summary keeps it; false for markers (and what no writer
// stores). Inline: the summaries call it for every entry at the ends of a run.
inline bool quantityOf(SampleStore::Encoding encoding, const SampleEntry& entry, float& value) {
    if (encoding == SampleStore::Encoding::Words) {
        const std::uint16_t w = entry.word();
        if (w > ft::kRawFullScale) {
            return false;
        }
        value = w;
        return true;
    }
    const float f = entry.floatValue();
    if (!std::isfinite(f) || f >= ft::kSingleMarker) {
        return false;
    }
    value = f;
    return true;
}

inline std::uint8_t flagsOf(SampleStore::Encoding encoding, const SampleEntry& e) {
    namespace f = entry_flags;
    std::uint8_t flags = 0;
    if (e.Flag2() == 0 || e.Zeit() == ft::kInvalidTime) {
        flags |= f::kGap;
    }
    if (e.ZeitTag() == kZeitTagMilliseconds) {
        flags |= f::kMillis;
    } else if (e.ZeitTag() == kZeitTagIntervalEnd) {
        flags |= f::kIntervalEnd;
    }
    float v = 0;
    if (!quantityOf(encoding, e, v)) {
        flags |= f::kValueSpecial;
    }
    if (encoding == SampleStore::Encoding::Floats) {
        flags |= f::kMinSpecial | f::kMaxSpecial;
    } else {
        if (e.minWord() > ft::kRawFullScale) {
            flags |= f::kMinSpecial;
        }
        if (e.maxWord() > ft::kRawFullScale) {
            flags |= f::kMaxSpecial;
        }
    }
    return flags;
}

}  // namespace

std::uint8_t SampleStore::entryFlags(const SampleEntry& e) const {
    return flagsOf(encoding_, e);
}

namespace {

// Adds one entry to a summary in place (the painters' hot path over the ends of a run).
void addEntry(RunSummary& out, const SampleStore& store, const SampleEntry& e) {
    const std::uint8_t flags = flagsOf(store.encoding(), e);
    out.flags |= flags;
    if ((flags & entry_flags::kValueSpecial) == 0) {
        out.take(0, store.encoding() == SampleStore::Encoding::Words ? float(e.word()) : e.floatValue());
    }
    if ((flags & entry_flags::kMinSpecial) == 0) {
        out.take(1, e.minWord());
    }
    if ((flags & entry_flags::kMaxSpecial) == 0) {
        out.take(2, e.maxWord());
    }
}

// The summary of one entry.
RunSummary entrySummary(const SampleStore& store, const SampleEntry& e) {
    RunSummary s;
    addEntry(s, store, e);
    return s;
}

}  // namespace

void SampleStore::widen(Block& b, const SampleEntry& entry) const {
    widenAt(b, (b.highest() - 1) % kEntriesPerBlock, entry);
}

void SampleStore::widenAt(Block& b, int slot, const SampleEntry& entry) const {
    const RunSummary s = entrySummary(*this, entry);
    b.whole.merge(s);
    b.groups.widen(slot / kGroupEntries, encoding_, s);
    b.cells.widen(slot / kCellEntries, encoding_, s);
    if ((s.flags & kNotPlain) == 0) {
        const auto g = static_cast<std::size_t>(slot / kGroupEntries);
        ++b.plainCounts[g];
        b.plainSums[g] += s.low[0];
    }
}

void SampleStore::rescan(Block& b) const {
    b.resetSummaries(encoding_);
    const std::int32_t filled = b.highest() - (b.highest() - 1) / kEntriesPerBlock * kEntriesPerBlock;
    for (int n = 0; n < filled && b.highest() > 0; ++n) {
        widenAt(b, n, SampleEntry(b.slot(n)));
    }
}

bool SampleStore::put(std::int32_t index, const SampleEntry& entry) {
    std::lock_guard guard(lock_);
    const std::int32_t count = countLocked();
    if (index < 1 || index > count + 1) {
        return false;
    }
    const BlockSlot at = KalkulierePufferIndizies(index);
    Block* b = block(at.block);
    if (b == nullptr) {
        b = appendBlock();  // index == count + 1 and the last block is full
    }
    std::copy(entry.bytes.begin(), entry.bytes.end(), b->slot(at.slot).begin());
    stamps_[static_cast<std::size_t>(at.block)].changedAt = fu::nextChangeSerial();
    if (index > count) {
        b->setHighest(index);
        widen(*b, entry);
    } else {
        rescan(*b);  // an overwritten sample may have been the block's smallest or largest
    }
    return true;
}

SampleStore::HeldReads::HeldReads(const SampleStore& store, const std::lock_guard<std::recursive_mutex>&)
    : store_(store) {}

SampleEntry SampleStore::get(std::int32_t index) const {
    std::lock_guard guard(lock_);
    return getLocked(index);
}

SampleEntry SampleStore::getLocked(std::int32_t index) const {
    if (index < 1 || index > countLocked()) {
        return SampleEntry::missing();
    }
    const BlockSlot at = KalkulierePufferIndizies(index);
    const Block* b = block(at.block);
    if (b == nullptr || b->highest() < index) {
        return SampleEntry::missing();
    }
    return SampleEntry(b->slot(at.slot));
}

std::int32_t SampleStore::getRunLocked(std::int32_t first, std::span<SampleEntry> out) const {
    const std::int32_t count = countLocked();
    if (first < 1 || first > count) {
        return 0;
    }
    const auto n =
        static_cast<std::int32_t>(std::min<std::int64_t>(std::ssize(out), std::int64_t{count} - first + 1));
    for (std::int32_t done = 0; done < n;) {
        const BlockSlot at = KalkulierePufferIndizies(first + done);
        const Block* b = block(at.block);
        const std::int32_t inBlock = std::min(n - done, kEntriesPerBlock - at.slot);
        for (std::int32_t k = 0; k < inBlock; ++k) {
            // As getLocked: an index beyond its block's highest reads as missing.
            out[static_cast<std::size_t>(done + k)] = b == nullptr || b->highest() < first + done + k
                                                          ? SampleEntry::missing()
                                                          : SampleEntry(b->slot(at.slot + k));
        }
        done += inBlock;
    }
    return n;
}

std::int32_t SampleStore::timeLocked(std::int32_t index) const {
    const BlockSlot at = KalkulierePufferIndizies(index);
    const Block* b = block(at.block);
    return b == nullptr ? ft::kInvalidTime : b->timeOf(at.slot);
}

std::int32_t SampleStore::timeAt(std::int32_t index) const {
    std::lock_guard guard(lock_);
    return timeAtLocked(index);
}

std::int32_t SampleStore::timeAtLocked(std::int32_t index) const {
    if (index < 1 || index > countLocked()) {
        return ft::kInvalidTime;
    }
    return timeLocked(index);
}

std::int32_t SampleStore::findFirstAtOrAfter(std::int32_t time) const {
    std::lock_guard guard(lock_);
    return halveLocked(time, 1, countLocked() + 1);
}

std::int32_t SampleStore::findFirstAtOrAfter(std::int32_t time, std::int32_t from) const {
    std::lock_guard guard(lock_);
    return gallopFrom(time, std::max(from, 1));
}

std::int32_t SampleStore::findFirstAtOrAfter(std::int32_t time, std::int32_t from, std::int32_t guess) const {
    std::lock_guard guard(lock_);
    return guessLocked(time, from, guess);
}

std::int32_t SampleStore::guessLocked(std::int32_t time, std::int32_t from, std::int32_t guess) const {
    const std::int32_t count = countLocked();
    from = std::max(from, 1);
    guess = std::clamp(guess, from, count + 1);
    if (guess <= count && timeLocked(guess) < time) {
        return gallopFrom(time, guess + 1);
    }
    // The answer lies in from..guess: gallop back from the guess, then halve.
    std::int32_t high = guess;
    std::int32_t step = 1;
    std::int32_t probe = guess - 1;
    while (probe >= from && timeLocked(probe) >= time) {
        high = probe;
        probe = static_cast<std::int32_t>(std::max<std::int64_t>(std::int64_t(probe) - step, from - 1));
        step *= 2;
    }
    return halveLocked(time, std::max(probe + 1, from), high);
}

std::int32_t SampleStore::gallopFrom(std::int32_t time, std::int32_t from) const {
    const std::int32_t count = countLocked();
    std::int32_t low = from;
    std::int32_t step = 1;
    std::int32_t high = low;
    // Gallop until a time at or after `time` (or the end) is passed, then halve.
    while (high <= count && timeLocked(high) < time) {
        low = high + 1;
        high = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t(high) + step, count + 1));
        step *= 2;
    }
    return halveLocked(time, low, std::min(high, count + 1));
}

// The first index in low..high whose time is at or after `time`, the answer known to lie in [low, high].
std::int32_t SampleStore::halveLocked(std::int32_t time, std::int32_t low, std::int32_t high) const {
    while (low < high) {
        const std::int32_t middle = low + (high - low) / 2;
        if (timeLocked(middle) < time) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

bool SampleStore::halveByTime(std::int32_t time, std::int32_t& index) const {
    std::lock_guard guard(lock_);
    std::int32_t lo = 0;
    std::int32_t hi = countLocked();
    bool found = false;
    while (hi >= lo) {
        const std::int32_t mid = lo + (hi - lo) / 2;
        const std::int32_t t = mid < 1 ? ft::kInvalidTime : timeLocked(mid);
        if (t < time) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            found = found || t == time;
        }
    }
    index = lo;
    return found;
}

BlockRange SampleStore::blockRange(int blockNo) const {
    std::lock_guard guard(lock_);
    if (blockNo < 0 || blockNo >= static_cast<int>(blocks_.size())) {
        return {};
    }
    // The value quantity of the block's summary: the word of a word line, the float of a float line.
    const RunSummary& whole = blocks_[blockNo]->whole;
    if (!whole.any[0]) {
        return {};
    }
    return {true, whole.low[0], whole.high[0]};
}

namespace {

// Which stored quantities a summary gathers bounds of: a bit per Quantity. The painter of a curve
// needs one (a third of the work on a word line); the full summary takes all three.
using QuantitySet = unsigned;
constexpr QuantitySet kAllQuantities = 7;
constexpr bool has(QuantitySet set, std::size_t q) {
    return (set & (1U << q)) != 0;
}

// Widens packed bounds by others (a level's summary): a plain minimum and maximum per bound, as
// "none" is a low above the high. Written out, as a painter calls it for every cell of a run.
template <QuantitySet Set>
[[gnu::always_inline]] inline void widenPacked(PackedBounds& acc, SampleStore::Encoding encoding,
                                               const PackedBounds& b) {
    if (encoding == SampleStore::Encoding::Words) {
        for (std::size_t q = 0; q < 3; ++q) {
            if (has(Set, q)) {
                acc[2 * q] = std::min(acc[2 * q], b[2 * q]);
                acc[2 * q + 1] = std::max(acc[2 * q + 1], b[2 * q + 1]);
            }
        }
        return;
    }
    if (!has(Set, 0)) {
        return;
    }
    std::array<float, 2> range{};
    std::array<float, 2> other{};
    std::memcpy(range.data(), acc.data(), sizeof range);
    std::memcpy(other.data(), b.data(), sizeof other);
    range = {std::min(range[0], other[0]), std::max(range[1], other[1])};
    std::memcpy(acc.data(), range.data(), sizeof range);
}

// Widens packed bounds by a block's whole summary, in the quantities of the set.
template <QuantitySet Set>
void widenByWhole(PackedBounds& acc, SampleStore::Encoding encoding, const RunSummary& whole) {
    RunSummary s = whole;
    for (std::size_t q = 0; q < 3; ++q) {
        s.any[q] = s.any[q] && has(Set, q);
    }
    widenBounds(acc, encoding, s);
}

// Widens packed bounds by one stored word (low at acc[at], high at acc[at + 1]).
[[gnu::always_inline]] inline void widenByWord(PackedBounds& acc, std::size_t at, std::uint16_t word) {
    acc[at] = std::min(acc[at], word);
    acc[at + 1] = std::max(acc[at + 1], word);
}

// Widens the packed bounds of a float line by one stored float.
[[gnu::always_inline]] inline void widenByFloat(PackedBounds& acc, float v) {
    std::array<float, 2> range{};
    std::memcpy(range.data(), acc.data(), sizeof range);
    range = {std::min(range[0], v), std::max(range[1], v)};
    std::memcpy(acc.data(), range.data(), sizeof range);
}

// Widens packed bounds by one stored entry (the ends of a run); its flags go into flags.
template <QuantitySet Set>
[[gnu::always_inline]] inline void widenByEntry(PackedBounds& acc, std::uint8_t& flags,
                                                SampleStore::Encoding encoding, const SampleEntry& e) {
    namespace f = entry_flags;
    const std::uint8_t own = flagsOf(encoding, e);
    flags |= own;
    if (encoding == SampleStore::Encoding::Words) {
        if (has(Set, 0) && (own & f::kValueSpecial) == 0) {
            widenByWord(acc, 0, e.word());
        }
        if (has(Set, 1) && (own & f::kMinSpecial) == 0) {
            widenByWord(acc, 2, e.minWord());
        }
        if (has(Set, 2) && (own & f::kMaxSpecial) == 0) {
            widenByWord(acc, 4, e.maxWord());
        }
        return;
    }
    if (has(Set, 0) && (own & f::kValueSpecial) == 0) {
        widenByFloat(acc, e.floatValue());
    }
}

// The flags every entry of a line carries: the minimum and maximum of a float line are never kept.
std::uint8_t flagsOfEveryEntry(SampleStore::Encoding encoding) {
    return encoding == SampleStore::Encoding::Floats ? entry_flags::kMinSpecial | entry_flags::kMaxSpecial
                                                     : 0;
}

// Where each quantity of a word line lies in an entry.
constexpr std::array<std::size_t, 3> kWordOffsets{SampleEntry::kWord, SampleEntry::kMinWord,
                                                  SampleEntry::kMaxWord};

// Widens packed bounds by the stored quantities of an entry that carries no other flag (raw: its
// 20 bytes in the block).
template <QuantitySet Set>
[[gnu::always_inline]] inline void widenByQuantities(PackedBounds& acc, SampleStore::Encoding encoding,
                                                     const std::uint8_t* raw) {
    const std::span<const std::uint8_t, kEntrySize> entry(raw, kEntrySize);
    if (encoding == SampleStore::Encoding::Words) {
        for (std::size_t q = 0; q < 3; ++q) {
            if (has(Set, q)) {
                widenByWord(acc, 2 * q, fu::getLE<std::uint16_t>(entry, kWordOffsets[q]));
            }
        }
        return;
    }
    if (has(Set, 0)) {
        widenByFloat(acc, fu::getLE<float>(entry, SampleEntry::kFloat));
    }
}

// The flags that only say a stored quantity is a marker.
constexpr std::uint8_t kQuantityFlags =
    entry_flags::kValueSpecial | entry_flags::kMinSpecial | entry_flags::kMaxSpecial;

// Widens packed bounds by the stored quantities of the set of an entry that carries no flag but
// markers among its quantities (raw: its 20 bytes in the block); a marker adds its flag instead, as
// flagsOf tells.
template <QuantitySet Set>
[[gnu::always_inline]] inline void widenByPlainQuantities(PackedBounds& acc, std::uint8_t& flags,
                                                          SampleStore::Encoding encoding,
                                                          const std::uint8_t* raw) {
    namespace f = entry_flags;
    const std::span<const std::uint8_t, kEntrySize> entry(raw, kEntrySize);
    if (encoding == SampleStore::Encoding::Words) {
        const std::array<std::uint8_t, 3> special{f::kValueSpecial, f::kMinSpecial, f::kMaxSpecial};
        for (std::size_t q = 0; q < 3; ++q) {
            if (!has(Set, q)) {
                continue;
            }
            const auto word = fu::getLE<std::uint16_t>(entry, kWordOffsets[q]);
            if (word > ft::kRawFullScale) {
                flags |= special[q];
            } else {
                widenByWord(acc, 2 * q, word);
            }
        }
        return;
    }
    if (!has(Set, 0)) {
        return;
    }
    const auto value = fu::getLE<float>(entry, SampleEntry::kFloat);
    if (!std::isfinite(value) || value >= ft::kSingleMarker) {
        flags |= f::kValueSpecial;
    } else {
        widenByFloat(acc, value);
    }
}

// The flags a summary of the set keeps: those of every entry, and the marker flags of its quantities.
constexpr std::uint8_t flagsOfSet(QuantitySet set) {
    namespace f = entry_flags;
    return f::kGap | f::kMillis | f::kIntervalEnd | (has(set, 0) ? f::kValueSpecial : 0) |
           (has(set, 1) ? f::kMinSpecial : 0) | (has(set, 2) ? f::kMaxSpecial : 0);
}

}  // namespace

RunSummary SampleStore::summarize(std::int32_t first, std::int32_t last) const {
    std::lock_guard guard(lock_);
    return summarizeLocked<kAllQuantities>(first, last);
}

RunSummary SampleStore::HeldReads::summarize(std::int32_t first, std::int32_t last) const {
    return store_.summarizeLocked<kAllQuantities>(first, last);
}

RunSummary SampleStore::HeldReads::summarize(std::int32_t first, std::int32_t last, Quantity only) const {
    switch (only) {
        case Quantity::Min:
            return store_.summarizeLocked<1U << 1>(first, last);
        case Quantity::Max:
            return store_.summarizeLocked<1U << 2>(first, last);
        default:
            return store_.summarizeLocked<1U << 0>(first, last);
    }
}

template <unsigned Quantities>
RunSummary SampleStore::summarizeLocked(std::int32_t first, std::int32_t last) const {
    // Gathered as packed bounds (plain integer minimum and maximum on word lines), and only turned
    // into a summary at the end: a painter asks for one run per pixel column.
    std::uint8_t flags = 0;
    PackedBounds bounds = noBounds(encoding_);
    first = std::max(first, 1);
    last = std::min(last, countLocked());
    std::int32_t i = first;
    while (i <= last) {
        const BlockSlot at = KalkulierePufferIndizies(i);
        const Block& b = *blocks_[at.block];
        const std::int32_t base = at.block * kEntriesPerBlock;
        // Slots at..end of this block belong to the run (end exclusive: the run's end or the block's
        // filled end); at least the first one.
        const int end = std::max(std::min(std::min(last, b.highest()) - base, kEntriesPerBlock), at.slot + 1);
        int slot = at.slot;
        // Entries slot..limit - 1, inside one cell. Where the cell carries no flag beyond those every
        // entry of the line carries, each entry only widens the bounds by its stored quantities; where
        // it carries no more than markers among its quantities (a device channel without minimum and
        // maximum), each entry widens the bounds by the quantities that are no marker.
        // Flags of quantities outside the set are no concern here.
        const auto entriesUpTo = [this, &flags, &bounds, &b, &slot](int limit) {
            if (slot >= limit) {
                return;
            }
            constexpr std::uint8_t kKept = flagsOfSet(Quantities);
            const std::uint8_t cellFlags =
                b.cells.flags[static_cast<std::size_t>(slot / kCellEntries)] & kKept;
            const std::uint8_t every = flagsOfEveryEntry(encoding_) & kKept;
            if ((cellFlags & ~(every | kQuantityFlags)) != 0) {
                while (slot < limit) {
                    widenByEntry<Quantities>(bounds, flags, encoding_, SampleEntry(b.slot(slot++)));
                }
                return;
            }
            flags |= cellFlags & every;
            if ((cellFlags & ~every) == 0) {
                for (; slot < limit; ++slot) {
                    widenByQuantities<Quantities>(bounds, encoding_, b.bytes.data() + slot * kEntrySize);
                }
                return;
            }
            for (; slot < limit; ++slot) {
                widenByPlainQuantities<Quantities>(bounds, flags, encoding_,
                                                   b.bytes.data() + slot * kEntrySize);
            }
        };
        if (slot == 0 && end == kEntriesPerBlock) {
            flags |= b.whole.flags;
            widenByWhole<Quantities>(bounds, encoding_, b.whole);
        } else {
            // The cells wholly inside the run, cellFrom..cellTo - 1 (the block's last cell is shorter),
            // entry by entry before and after them; a whole group of cells in one step.
            const int cellFrom = (slot + kCellEntries - 1) / kCellEntries;
            const int cellTo = end == kEntriesPerBlock ? kCells : end / kCellEntries;
            constexpr int kCellsPerGroup = kGroupEntries / kCellEntries;
            entriesUpTo(std::min(end, cellFrom * kCellEntries));
            for (int c = cellFrom; c < cellTo;) {
                if (c % kCellsPerGroup == 0 && std::min(c + kCellsPerGroup, kCells) <= cellTo) {
                    const auto g = static_cast<std::size_t>(c / kCellsPerGroup);
                    flags |= b.groups.flags[g];
                    widenPacked<Quantities>(bounds, encoding_, b.groups.bounds[g]);
                    c += kCellsPerGroup;
                } else {
                    flags |= b.cells.flags[static_cast<std::size_t>(c)];
                    widenPacked<Quantities>(bounds, encoding_, b.cells.bounds[static_cast<std::size_t>(c)]);
                    ++c;
                }
            }
            slot = std::max(slot, std::min(cellTo * kCellEntries, kEntriesPerBlock));
            entriesUpTo(end);
        }
        i = base + end + 1;
    }
    RunSummary out;
    out.flags = flags & flagsOfSet(Quantities);
    mergeBounds(out, encoding_, bounds);
    return out;
}

std::int32_t SampleStore::firstFlagged(std::int32_t first, std::int32_t last, std::uint8_t mask) const {
    std::lock_guard guard(lock_);
    return firstFlaggedLocked(first, last, mask);
}

std::int32_t SampleStore::firstFlaggedLocked(std::int32_t first, std::int32_t last, std::uint8_t mask) const {
    first = std::max(first, 1);
    last = std::min(last, countLocked());
    std::int32_t i = first;
    while (i <= last) {
        const BlockSlot at = KalkulierePufferIndizies(i);
        const Block& b = *blocks_[at.block];
        if (at.slot == 0 && (b.whole.flags & mask) == 0) {
            i = (at.block + 1) * kEntriesPerBlock + 1;
            continue;
        }
        const int group = at.slot / kGroupEntries;
        if (at.slot % kGroupEntries == 0 && (b.groups.flags[group] & mask) == 0) {
            i = at.block * kEntriesPerBlock + std::min((group + 1) * kGroupEntries, kEntriesPerBlock) + 1;
            continue;
        }
        const int cell = at.slot / kCellEntries;
        if (at.slot % kCellEntries == 0 && (b.cells.flags[cell] & mask) == 0) {
            i = at.block * kEntriesPerBlock + std::min((cell + 1) * kCellEntries, kEntriesPerBlock) + 1;
            continue;
        }
        if ((entryFlags(SampleEntry(b.slot(at.slot))) & mask) != 0) {
            return i;
        }
        ++i;
    }
    return last + 1;
}

void SampleStore::clear() {
    std::lock_guard guard(lock_);
    blocks_.clear();
    stamps_.clear();
    curBlock_ = nullptr;
    curBlockNo_ = -10;
}

bool SampleStore::swapBlocks(SampleStore& other) {
    if (other.encoding_ != encoding_) {
        return false;
    }
    std::scoped_lock guard(lock_, other.lock_);
    blocks_.swap(other.blocks_);
    stamps_.swap(other.stamps_);
    curBlock_ = other.curBlock_ = nullptr;
    curBlockNo_ = other.curBlockNo_ = -10;
    return true;
}

QByteArray SampleStore::blockBytes(int blockNo) const {
    std::lock_guard guard(lock_);
    if (blockNo < 0 || blockNo >= static_cast<int>(blocks_.size())) {
        return {};
    }
    const auto& bytes = blocks_[blockNo]->bytes;
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), kBlockSize);
}

bool SampleStore::writeBlocks(QIODevice& out) const {
    std::lock_guard guard(lock_);
    if (fu::SavedImageStream* image = fu::SavedImageStream::of(out)) {
        // The full blocks as one piece, the last block (the one that fills up further) as another: a save
        // between block boundaries looks at two pieces a line, however long the day.
        const std::size_t full = blocks_.empty() ? 0 : blocks_.size() - 1;
        if (full > 0) {
            std::uint64_t changedAt = 0;
            for (std::size_t k = 0; k < full; ++k) {
                changedAt = std::max(changedAt, stamps_[k].changedAt);
            }
            const fu::AnnouncedPiece run{static_cast<qint64>(full) * kBlockSize, stamps_.front().id,
                                         stamps_[full - 1].id, changedAt, false};
            if (!image->alreadyInFile(run)) {
                for (std::size_t k = 0; k < full; ++k) {
                    if (out.write(reinterpret_cast<const char*>(blocks_[k]->bytes.data()), kBlockSize) !=
                        kBlockSize) {
                        return false;
                    }
                }
            }
        }
        if (blocks_.empty()) {
            return true;
        }
        const BlockStamp& last = stamps_.back();
        if (image->alreadyInFile({kBlockSize, last.id, last.id, last.changedAt, true})) {
            return true;
        }
        return out.write(reinterpret_cast<const char*>(blocks_.back()->bytes.data()), kBlockSize) ==
               kBlockSize;
    }
    // The blocks go out in runs of just over a mebibyte, one write each instead of one per block
    // (a save stream that gathers up to a mebibyte hands such a run straight on).
    constexpr std::size_t kBlocksPerWrite = 53;
    std::vector<char> run;
    for (std::size_t k = 0; k < blocks_.size(); k += kBlocksPerWrite) {
        const std::size_t blocks = std::min(kBlocksPerWrite, blocks_.size() - k);
        run.resize(blocks * kBlockSize);
        for (std::size_t n = 0; n < blocks; ++n) {
            std::memcpy(run.data() + n * kBlockSize, blocks_[k + n]->bytes.data(), kBlockSize);
        }
        const auto length = static_cast<qint64>(run.size());
        if (out.write(run.data(), length) != length) {
            return false;
        }
    }
    return true;
}

BlockLoadResult SampleStore::readBlocks(QIODevice& in, int declaredCount) {
    std::lock_guard guard(lock_);
    BlockLoadResult result;
    if (!blocks_.empty()) {
        result.error = BlockLoadError::NotEmpty;
        return result;
    }
    if (declaredCount < 0) {
        result.error = BlockLoadError::NegativeCount;
        return result;
    }
    for (int k = 0; k < declaredCount; ++k) {
        auto b = std::make_unique<Block>(encoding_);
        if (in.read(reinterpret_cast<char*>(b->bytes.data()), kBlockSize) != kBlockSize) {
            result.error = BlockLoadError::Truncated;
            result.badBlock = k;
            return result;
        }
        const std::int64_t first = static_cast<std::int64_t>(k) * kEntriesPerBlock + 1;
        const std::int64_t highest = b->highest();
        const bool previousFull = blocks_.empty() || blocks_.back()->highest() == first - 1;
        if (highest < first || highest > first + kEntriesPerBlock - 1 || !previousFull) {
            result.error = BlockLoadError::BadHighestIndex;
            result.badBlock = k;
            return result;
        }
        repairSampleBlock(b->bytes, k, static_cast<int>(highest - first + 1), encoding_ == Encoding::Floats,
                          result.repairs);
        rescan(*b);
        blocks_.push_back(std::move(b));
        stamps_.push_back(newStamp());
        ++result.blocksLoaded;
    }
    curBlock_ = nullptr;
    curBlockNo_ = -10;
    return result;
}

}  // namespace measuring::line
