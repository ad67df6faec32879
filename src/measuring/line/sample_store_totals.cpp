/*
 * Gathers count, sum, lowest and highest value of the plain entries in a run of indexes and passes
 * gaps and markers to the caller's function instead. The run is walked block by block: stored
 * summaries serve where it covers a whole block or a whole group, and single entries are read
 * elsewhere.
 */
#include "measuring/line/sample_store.h"
#include "measuring/line/sample_store_block.h"

#include <algorithm>

namespace measuring::line {

namespace {

void addPlain(PlainTotals& t, float quantity) {
    ++t.count;
    t.sum += quantity;
    t.low = std::min(t.low, quantity);
    t.high = std::max(t.high, quantity);
}

}  // namespace

PlainTotals SampleStore::HeldReads::plainTotals(std::int32_t first, std::int32_t last,
                                                const std::function<void(const SampleEntry&)>& other) const {
    using namespace store_parts;
    const SampleStore& s = store_;
    PlainTotals t;
    // Indexes start at 1, so the run is cut to the stored entries; an empty one returns the totals
    // as initialised.
    first = std::max(first, 1);
    last = std::min(last, s.countLocked());
    const bool words = s.encoding_ == Encoding::Words;
    std::int32_t i = first;
    while (i <= last) {
        const BlockSlot at = KalkulierePufferIndizies(i);
        const Block& b = *s.blocks_[static_cast<std::size_t>(at.block)];
        const std::int32_t base = at.block * kEntriesPerBlock;
        // Slots at.slot..end - 1 of this block belong to the run.
        const int end = std::min(std::min(last, b.highest()) - base, kEntriesPerBlock);
        int slot = at.slot;
        // A single gap or marker rules this shortcut out, as `other` has to see that entry itself.
        if (slot == 0 && end == kEntriesPerBlock && (b.whole.flags & kNotPlain) == 0) {
            for (std::size_t g = 0; g < kGroups; ++g) {
                t.count += b.plainCounts[g];
                t.sum += b.plainSums[g];
            }
            t.low = std::min(t.low, b.whole.low[0]);
            t.high = std::max(t.high, b.whole.high[0]);
            slot = end;
        }
        while (slot < end) {
            const int group = slot / kGroupEntries;
            const int groupEnd = std::min((group + 1) * kGroupEntries, kEntriesPerBlock);
            const auto g = static_cast<std::size_t>(group);
            // A run from slot 10 reads slots 10 to 255 singly and can take group 1 whole from slot
            // 256.
            if (slot == group * kGroupEntries && groupEnd <= end && (b.groups.flags[g] & kNotPlain) == 0) {
                RunSummary bounds;
                mergeBounds(bounds, s.encoding_, b.groups.bounds[g]);
                t.count += b.plainCounts[g];
                t.sum += b.plainSums[g];
                t.low = std::min(t.low, bounds.low[0]);
                t.high = std::max(t.high, bounds.high[0]);
                slot = groupEnd;
                continue;
            }
            for (const int stop = std::min(groupEnd, end); slot < stop; ++slot) {
                const SampleEntry e(b.slot(slot));
                if ((s.entryFlags(e) & kNotPlain) != 0)
                    other(e);
                else
                    addPlain(t, words ? float(e.word()) : e.floatValue());
            }
        }
        // Advances by at least one index even when the block's highest index lies below i, so the
        // loop cannot stall.
        i = base + std::max(end, at.slot + 1) + 1;
    }
    return t;
}

}  // namespace measuring::line
