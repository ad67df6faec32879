#pragma once
// The measurement reply of a logger (answer to "?N") and the 27-byte record that the engine hands to
// the decoding of the data lines.
//
// Reply length E: V value bytes (2 per stored value kind of each counted channel), then E = V + 9
// when V <= 8 (one data group, sum Q1 in the last two bytes) or E = V + 13 (two data groups, Q1 at
// bytes 16-17 and Q2 in the last two). With 1-based byte numbers: head 1-5 (covered by no sum),
// first group 6-15, second group 18-23. Q1 is the sum of bytes 6-15, Q2 of 18-23, each taken with
// the sum bytes themselves zeroed and every byte past E counted as zero.

#include <array>
#include <cstdint>
#include <optional>

namespace logger::protocol {

inline constexpr int kReplyBufferSize = 27;
// Every measurement reply starts with the device's acknowledgement of "?N": "$", "?", "N" and the
// telegram sum of those three (0x00B1, little-endian). Bytes before it are stray (the tail of an
// earlier reply, line noise): the reply sums do not cover the head. A head damaged on the line is
// still a reply when nothing follows it (measurement_query.cpp).
inline constexpr std::array<std::uint8_t, 5> kMeasurementReplyHead = {'$', '?', 'N', 0xB1, 0x00};
inline constexpr int kMaxReplyLength = 25;
// Byte offsets of the six value words in the record (0-based).
inline constexpr std::array<int, 6> kValueWordOffsets = {7, 9, 11, 13, 19, 21};
inline constexpr int kTimeoutFlagOffset = 25;
inline constexpr int kChecksumFlagOffset = 26;
// Device word that the decoding turns into its no-value marker.
inline constexpr std::uint16_t kNoValueWord = 0xFFF3;

// Logging mode (0 inactive) and storage mode (value kinds: 1 mean, 2 maximum, 4 minimum, 8 sum) of
// one channel, as its channel record holds them.
struct ChannelModes {
    std::uint8_t loggingMode = 0;
    std::uint8_t storageMode = 0;
};

// Number of values a channel stores per interval: one for mean or sum, one for maximum, one for
// minimum. A channel with logging mode 0 reports none.
int storedValueCount(const ChannelModes& channel);

// E for a query: the first channel, plus the second when it is given (the engine gives it only for
// a two-channel logger). 0 when the channels report nothing: then no query goes out.
int expectedReplyLength(const ChannelModes& first, const ChannelModes* second = nullptr);

using ReplyBuffer = std::array<std::uint8_t, kReplyBufferSize>;

// Sums carried by a reply and the sums of its bytes, taken by takeMeasurementSums.
struct MeasurementSums {
    bool longForm = false;
    std::uint16_t q1 = 0;
    std::uint16_t q1Computed = 0;
    std::uint16_t q2 = 0;  // 0 in the short form
    std::uint16_t q2Computed = 0;

    bool match() const { return q1 == q1Computed && q2 == q2Computed; }
};

// Reads Q1 and Q2 of a reply of length E (11 .. 25) out of the buffer, zeroes their bytes there and
// computes both sums (`pruefeMessQuerSumme` compares them, `BildeMessQuerSumme` computes them).
// Surplus bytes past E stay in the buffer but count as zero.
MeasurementSums takeMeasurementSums(ReplyBuffer& buffer, int expectedLength);

enum class ReplyFailure { None, Timeout, Checksum };

// Whether a record holds what a query gave. The engine hands a record back untouched by any reply
// when its turn was refused (an exchange started inside another one's wait), when the measurement was
// stopped during the query, or when no channel of the query logs (nothing is asked). Such a record is
// all zero, and word 0 reads as the low end of the display range: its value words are therefore not
// given out. A query that failed (time-out, checksum) is measured: its words are the no-value word.
enum class MeasurementState : std::uint8_t { NotMeasured, Measured };

// The record handed to the line decoding: reply bytes 1-25 (sums zeroed) at offsets 0-24, the
// time-out flag at 25 and the checksum-error flag at 26, and whether a query filled it.
class MeasurementRecord {
public:
    MeasurementState state() const { return state_; }
    bool measured() const { return state_ == MeasurementState::Measured; }
    // The value word of slot 0 .. 5; nothing when the record was not measured.
    std::optional<std::uint16_t> valueWord(int slot) const;
    bool timedOut() const { return bytes_[kTimeoutFlagOffset] != 0; }
    bool checksumFailed() const { return bytes_[kChecksumFlagOffset] != 0; }
    // The 27 bytes as the engine handed them over; all zero when not measured.
    const std::array<std::uint8_t, kReplyBufferSize>& bytes() const { return bytes_; }
    // Not measured, all bytes zero.
    void clear() {
        bytes_.fill(0);
        state_ = MeasurementState::NotMeasured;
    }

private:
    friend MeasurementRecord makeMeasurementRecord(const ReplyBuffer& reply, ReplyFailure failure);
    friend void markMeasurementFailed(MeasurementRecord& record, ReplyFailure failure);

    std::array<std::uint8_t, kReplyBufferSize> bytes_{};
    MeasurementState state_ = MeasurementState::NotMeasured;
};

// A measured record from the reply bytes (sums already zeroed). On a failure the six value words
// carry the no-value word and the matching flag is set; markMeasurementFailed does that to a record
// and makes it measured.
MeasurementRecord makeMeasurementRecord(const ReplyBuffer& reply, ReplyFailure failure);
void markMeasurementFailed(MeasurementRecord& record, ReplyFailure failure);

}  // namespace logger::protocol
