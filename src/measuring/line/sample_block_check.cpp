/*
 * Walks the filled slots of one raw block, rewrites in place the fields whose stored values the
 * layout rules out, and tallies the changes per field in a small local table. After the walk the
 * table becomes at most one appended record per field, so the list grows with the kinds of damage
 * and not with the number of entries. The store's loader calls it before rescan, so the block's
 * summaries are built from the corrected bytes.
 */
#include "measuring/line/sample_block_check.h"

#include "foundation/time/markers.h"
#include "foundation/time/time_scale.h"
#include "foundation/util/le_bytes.h"
#include "measuring/line/sample_entry.h"
#include "measuring/line/value_record.h"
#include "measuring/line/word_scale.h"

#include <array>
#include <utility>

namespace measuring::line {

namespace {

using foundation::util::getLE;
using foundation::util::putLE;

// The order is shared with kFieldNames and with the tally indexed by it; kFieldCount stays last
// because it sizes both.
enum CheckedField { kTagField, kMillisField, kWordField, kMinWordField, kMaxWordField, kFieldCount };
constexpr std::array<const char*, kFieldCount> kFieldNames = {"ZeitTag", "Zeit2", "word", "MinWord",
                                                              "MaxWord"};

}  // namespace

void repairSampleBlock(std::span<std::uint8_t> block, int blockNumber, int used, bool floats,
                       std::vector<SampleRepair>& repairs) {
    std::array<SampleRepair, kFieldCount> found{};
    // The first hit fixes slot and values, later ones only raise the count: milliseconds 1200 in
    // slot 4 and -5 in slot 9 give entries 2, firstSlot 4, found 1200.
    auto note = [&](CheckedField f, int slot, std::int64_t was, std::int64_t now) {
        SampleRepair& r = found[f];
        if (r.entries++ == 0) {
            r.firstSlot = slot;
            r.found = was;
            r.readAs = now;
        }
    };
    for (int slot = 0; slot < used; ++slot) {
        const auto entry = block.subspan(static_cast<std::size_t>(slot) * kEntrySize, kEntrySize);
        const auto tag = getLE<std::int16_t>(entry, SampleEntry::kZeitTag);
        if (tag != 0 && tag != kZeitTagMilliseconds && tag != kZeitTagIntervalEnd) {
            // Through the unsigned cast a stored 0xFFFF is reported as 65535 and not as -1.
            note(kTagField, slot, static_cast<std::uint16_t>(tag), 0);
            putLE<std::int16_t>(entry, SampleEntry::kZeitTag, 0);
        } else if (tag == kZeitTagMilliseconds) {
            const auto millis = getLE<std::int32_t>(entry, SampleEntry::kZeit2);
            // The no-time value lies outside 0 to 999 and is excepted by name, otherwise an intact
            // entry would be reported as damaged.
            if ((millis < 0 || millis > 999) && millis != foundation::time::kInvalidTime) {
                note(kMillisField, slot, millis, foundation::time::kInvalidTime);
                putLE<std::int32_t>(entry, SampleEntry::kZeit2, foundation::time::kInvalidTime);
            }
        }
        // On a float line bytes 16 to 19 are the float itself, so the minimum and maximum words
        // must not be checked there: a repair would overwrite measured values.
        if (floats) {
            const auto word = getLE<std::uint16_t>(entry, SampleEntry::kWord);
            if (word != foundation::time::kWordNoValue) {
                note(kWordField, slot, word, foundation::time::kWordNoValue);
                putLE<std::uint16_t>(entry, SampleEntry::kWord, foundation::time::kWordNoValue);
            }
        } else {
            // A word that no value gives would read as a number beyond the range's ends.
            constexpr std::pair<CheckedField, std::size_t> kWords[] = {
                {kWordField, SampleEntry::kWord},
                {kMinWordField, SampleEntry::kMinWord},
                {kMaxWordField, SampleEntry::kMaxWord}};
            for (const auto& [field, offset] : kWords) {
                const auto word = getLE<std::uint16_t>(entry, offset);
                if (!isValueWord(word)) {
                    note(field, slot, word, foundation::time::kWordNoValue);
                    putLE<std::uint16_t>(entry, offset, foundation::time::kWordNoValue);
                }
            }
        }
    }
    for (int f = 0; f < kFieldCount; ++f) {
        if (found[f].entries > 0) {
            found[f].block = blockNumber;
            found[f].field = kFieldNames[static_cast<std::size_t>(f)];
            repairs.push_back(found[f]);
        }
    }
}

}  // namespace measuring::line
