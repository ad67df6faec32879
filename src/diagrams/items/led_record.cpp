/*
 * Packs a trend window's settings into a fixed 270-byte record and reads them back. A record
 * starts zeroed with its digit counts; putTrendSettings then fills the block from the tag onwards
 * and leaves the counts alone. Both directions use the same offsets, so moving one makes records
 * stored earlier unreadable.
 */
#include "diagrams/items/led_record.h"

#include "foundation/util/ansi.h"
#include "foundation/util/le_bytes.h"

#include <algorithm>
#include <span>

namespace diagrams::items {

namespace {

using foundation::util::getLE;
using foundation::util::putLE;

constexpr std::size_t kTagAt = 14;
// The encoded axis set is 51 bytes long, so it ends at 18 + 51 = 69, exactly where its valid flag
// sits.
constexpr std::size_t kValueAxisAt = 18;
constexpr std::size_t kValueAxisValidAt = 69;
constexpr std::size_t kMainIndexAt = 70;
constexpr std::size_t kAuxIndexAt = 72;
constexpr std::size_t kRelativeAt = 74;
constexpr std::size_t kTimeAxisValidAt = 75;
constexpr std::size_t kFormatAt = 76;
// One length byte and 30 characters: the block ends before byte 107, and the rest of the record is
// never written here.
constexpr std::size_t kFormatSize = 31;

}  // namespace

LedRecord ledRecord(std::uint8_t vk, std::uint8_t nk) {
    // The braces zero every byte, so the tag reads as 0 and takeTrendSettings reports no settings.
    LedRecord record{};
    record[0] = vk;
    record[1] = nk;
    return record;
}

void putTrendSettings(LedRecord& record, const TrendSettings& settings) {
    const std::span<std::uint8_t> bytes(record);
    putLE<std::uint32_t>(bytes, kTagAt, kTrendSettingsTag);
    const auto axis = encodeYAxisSet(settings.valueAxis);
    std::copy(axis.begin(), axis.end(), record.begin() + kValueAxisAt);
    record[kValueAxisValidAt] = settings.valueAxisValid ? 1 : 0;
    putLE<std::int16_t>(bytes, kMainIndexAt, settings.mainIndex);
    putLE<std::int16_t>(bytes, kAuxIndexAt, settings.auxIndex);
    record[kRelativeAt] = settings.relative ? 1 : 0;
    record[kTimeAxisValidAt] = settings.timeAxisValid ? 1 : 0;
    foundation::util::writeShortString(bytes.subspan(kFormatAt, kFormatSize), settings.format);
}

std::optional<TrendSettings> takeTrendSettings(const LedRecord& record) {
    const std::span<const std::uint8_t> bytes(record);
    // This must come first: a record without the tag would otherwise decode its zeros as real
    // settings.
    if (getLE<std::uint32_t>(bytes, kTagAt) != kTrendSettingsTag) return std::nullopt;
    TrendSettings s;
    s.valueAxis = decodeYAxisSet(bytes.subspan<kValueAxisAt, kYAxisSetSize>());
    // Any nonzero byte counts as true, although putTrendSettings writes only 0 or 1.
    s.valueAxisValid = record[kValueAxisValidAt] != 0;
    s.mainIndex = getLE<std::int16_t>(bytes, kMainIndexAt);
    s.auxIndex = getLE<std::int16_t>(bytes, kAuxIndexAt);
    s.relative = record[kRelativeAt] != 0;
    s.timeAxisValid = record[kTimeAxisValidAt] != 0;
    s.format = foundation::util::readShortString(bytes.subspan(kFormatAt, kFormatSize));
    return s;
}

}  // namespace diagrams::items
