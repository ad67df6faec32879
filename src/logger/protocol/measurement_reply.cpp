/*
 * Derives a reply's length from the channel modes, takes and recomputes its sums, and turns its
 * bytes into a record. The length has to be known first, because it decides where the sums lie.
 * The sums are zeroed in the buffer as they are read, so a second pass over the same buffer would
 * find zeros in their place.
 */
#include "logger/protocol/measurement_reply.h"

#include "foundation/util/le_bytes.h"

#include <cassert>

namespace logger::protocol {

using foundation::util::getLE;
using foundation::util::putLE;

int storedValueCount(const ChannelModes& channel) {
    if (channel.loggingMode == 0)
        return 0;
    const std::uint8_t m = channel.storageMode;
    // Mean and sum share one value: storage mode 9 counts 1, mode 15 counts 3.
    return ((m & (1 | 8)) ? 1 : 0) + ((m & 2) ? 1 : 0) + ((m & 4) ? 1 : 0);
}

int expectedReplyLength(const ChannelModes& first, const ChannelModes* second) {
    int v = 2 * storedValueCount(first);
    if (second)
        v += 2 * storedValueCount(*second);
    if (v == 0)
        return 0;
    // Three values on one channel give 6 + 9 = 15; three on each of two give 12 + 13 = 25, the
    // longest reply.
    return v > 8 ? v + 13 : v + 9;
}

namespace {

// Sum of the 1-based bytes from..to, bytes past E counted as zero.
std::uint16_t sumOfBytes(const ReplyBuffer& buffer, int from, int to, int expectedLength) {
    std::uint32_t sum = 0;
    for (int i = from; i <= to && i <= expectedLength; ++i)
        sum += buffer[i - 1];
    return static_cast<std::uint16_t>(sum);
}

// Reads and zeroes the little-endian word at 1-based bytes at, at+1.
std::uint16_t takeWord(ReplyBuffer& buffer, int at) {
    std::span<std::uint8_t> bytes(buffer);
    const auto word = getLE<std::uint16_t>(bytes, at - 1);
    putLE<std::uint16_t>(bytes, at - 1, 0);
    return word;
}

}  // namespace

MeasurementSums takeMeasurementSums(ReplyBuffer& buffer, int e) {
    assert(e >= 11 && e <= kMaxReplyLength);
    MeasurementSums s;
    // Short replies end at 8 + 9 = 17 and long ones start at 10 + 13 = 23.
    s.longForm = e > 17;
    if (s.longForm) {
        s.q1 = takeWord(buffer, 16);
        s.q2 = takeWord(buffer, e - 1);
        s.q2Computed = sumOfBytes(buffer, 18, 23, e);
    } else {
        // With E = 11 these are bytes 10-11, inside the summed range 6-15, so they must be zeroed
        // before Q1 is computed. Both Q2 fields stay 0, which leaves match() to Q1 alone.
        s.q1 = takeWord(buffer, e - 1);
    }
    s.q1Computed = sumOfBytes(buffer, 6, 15, e);
    return s;
}

std::optional<std::uint16_t> MeasurementRecord::valueWord(int slot) const {
    if (!measured())
        return std::nullopt;
    // at() throws for a slot outside 0 to 5.
    return getLE<std::uint16_t>(std::span<const std::uint8_t>(bytes_), kValueWordOffsets.at(slot));
}

void markMeasurementFailed(MeasurementRecord& record, ReplyFailure failure) {
    // Lets makeMeasurementRecord call this for good replies too, whose values must stay.
    if (failure == ReplyFailure::None)
        return;
    for (int offset : kValueWordOffsets)
        putLE<std::uint16_t>(std::span<std::uint8_t>(record.bytes_), offset, kNoValueWord);
    record.bytes_[failure == ReplyFailure::Timeout ? kTimeoutFlagOffset : kChecksumFlagOffset] = 1;
    // The query ran and failed: the no-value words are what it gave.
    record.state_ = MeasurementState::Measured;
}

MeasurementRecord makeMeasurementRecord(const ReplyBuffer& reply, ReplyFailure failure) {
    MeasurementRecord record;
    // Reply bytes 1-25; the two places behind them are the flags.
    for (int i = 0; i < kTimeoutFlagOffset; ++i)
        record.bytes_[i] = reply[i];
    record.state_ = MeasurementState::Measured;
    markMeasurementFailed(record, failure);
    return record;
}

}  // namespace logger::protocol
