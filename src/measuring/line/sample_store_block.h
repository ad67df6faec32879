#pragma once
// The sample store's block with its summaries, for the store's own sources only (sample_store.cpp,
// sample_store_totals.cpp): nothing outside the store reaches a block.

#include "foundation/util/le_bytes.h"
#include "measuring/line/sample_store.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>

namespace measuring::line {

namespace store_parts {
// The summary levels inside a block, coarsest first: a run reads whole blocks, then groups of 256
// and cells of 16 entries, and entry by entry only what is left at its ends. Below the whole block
// a summary is packed into 13 bytes, so that the levels cost under one byte a sample.
constexpr int kGroupEntries = 256;
constexpr int levelCount(int entries) {
    return (kEntriesPerBlock + entries - 1) / entries;
}
constexpr int kGroups = levelCount(kGroupEntries);
// The flags of an entry that is no plain sample: a gap, or a value that is a marker.
constexpr std::uint8_t kNotPlain = entry_flags::kGap | entry_flags::kValueSpecial;
constexpr int kCells = levelCount(SampleStore::kCellEntries);

// The lowest and highest stored quantities of a packed summary. Word lines keep the words of value,
// minimum and maximum (low, high, in that order); none is a low above the high, as no quantity
// reaches 0xFFFF. Float lines keep the value only (their minimum and maximum are never summarised),
// as two floats in the first eight bytes, +infinity and -infinity when none.
using PackedBounds = std::array<std::uint16_t, 6>;

inline PackedBounds noBounds(SampleStore::Encoding encoding) {
    if (encoding == SampleStore::Encoding::Words) {
        return {0xFFFF, 0, 0xFFFF, 0, 0xFFFF, 0};
    }
    PackedBounds b{};
    const std::array<float, 2> none{RunSummary::kNone, -RunSummary::kNone};
    std::memcpy(b.data(), none.data(), sizeof none);
    return b;
}

// Widens packed bounds by a summary (of one entry, as the store is filled).
inline void widenBounds(PackedBounds& b, SampleStore::Encoding encoding, const RunSummary& s) {
    if (encoding == SampleStore::Encoding::Words) {
        for (std::size_t q = 0; q < 3; ++q) {
            if (s.any[q]) {
                b[2 * q] = std::min(b[2 * q], static_cast<std::uint16_t>(s.low[q]));
                b[2 * q + 1] = std::max(b[2 * q + 1], static_cast<std::uint16_t>(s.high[q]));
            }
        }
        return;
    }
    if (s.any[0]) {
        std::array<float, 2> range{};
        std::memcpy(range.data(), b.data(), sizeof range);
        range = {std::min(range[0], s.low[0]), std::max(range[1], s.high[0])};
        std::memcpy(b.data(), range.data(), sizeof range);
    }
}

// Merges packed bounds into a summary.
inline void mergeBounds(RunSummary& out, SampleStore::Encoding encoding, const PackedBounds& b) {
    if (encoding == SampleStore::Encoding::Words) {
        for (std::size_t q = 0; q < 3; ++q) {
            if (b[2 * q] <= b[2 * q + 1]) {
                out.any[q] = true;
                out.low[q] = std::min(out.low[q], float(b[2 * q]));
                out.high[q] = std::max(out.high[q], float(b[2 * q + 1]));
            }
        }
        return;
    }
    std::array<float, 2> range{};
    std::memcpy(range.data(), b.data(), sizeof range);
    if (range[0] <= range[1]) {
        out.any[0] = true;
        out.low[0] = std::min(out.low[0], range[0]);
        out.high[0] = std::max(out.high[0], range[1]);
    }
}

// One level of packed summaries: the flags apart from the bounds, so that nothing is padded.
template <int N>
struct SummaryLevel {
    std::array<std::uint8_t, N> flags{};
    std::array<PackedBounds, N> bounds{};

    void reset(SampleStore::Encoding encoding) {
        flags.fill(0);
        bounds.fill(noBounds(encoding));
    }
    void widen(int n, SampleStore::Encoding encoding, const RunSummary& s) {
        flags[static_cast<std::size_t>(n)] |= s.flags;
        widenBounds(bounds[static_cast<std::size_t>(n)], encoding, s);
    }
};

}  // namespace store_parts

struct SampleStore::Block {
    explicit Block(Encoding encoding) { resetSummaries(encoding); }

    std::array<std::uint8_t, kBlockSize> bytes{};
    RunSummary whole;                                        // the finer summary of the filled entries
    store_parts::SummaryLevel<store_parts::kGroups> groups;  // ... per 256 entries
    store_parts::SummaryLevel<store_parts::kCells> cells;    // ... per 16 entries
    // Per group, the number and the sum of the stored quantities of its plain entries (no gap, a
    // value that is no marker): the statistics between two times add whole groups.
    std::array<std::int32_t, store_parts::kGroups> plainCounts{};
    std::array<double, store_parts::kGroups> plainSums{};

    void resetSummaries(Encoding encoding) {
        whole = {};
        groups.reset(encoding);
        cells.reset(encoding);
        plainCounts.fill(0);
        plainSums.fill(0);
    }
    std::int32_t highest() const { return foundation::util::getLE<std::int32_t>(bytes, kHighestIndexOffset); }
    void setHighest(std::int32_t index) {
        foundation::util::putLE<std::int32_t>(bytes, kHighestIndexOffset, index);
    }
    std::span<std::uint8_t, kEntrySize> slot(int n) {
        return std::span<std::uint8_t, kEntrySize>(bytes.data() + n * kEntrySize, kEntrySize);
    }
    std::span<const std::uint8_t, kEntrySize> slot(int n) const {
        return std::span<const std::uint8_t, kEntrySize>(bytes.data() + n * kEntrySize, kEntrySize);
    }
    std::int32_t timeOf(int n) const {
        return foundation::util::getLE<std::int32_t>(bytes, n * kEntrySize + SampleEntry::kZeit);
    }
};

}  // namespace measuring::line
