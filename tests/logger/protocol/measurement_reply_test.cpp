// Length rule of the measurement reply, the two in-reply sums and the record handed to the decoding.
#include "logger/protocol/measurement_reply.h"

#include <gtest/gtest.h>

#include <vector>

namespace logger::protocol {
namespace {

TEST(MeasurementReply, LengthForEachStorageModeCombination) {
    struct Case {
        ChannelModes first;
        std::optional<ChannelModes> second;
        int length;
    };
    const std::vector<Case> cases = {
        {{1, 1}, std::nullopt, 11},        // one mean
        {{1, 8}, std::nullopt, 11},        // one sum
        {{1, 9}, std::nullopt, 11},        // mean and sum flags together still make one value
        {{2, 6}, std::nullopt, 13},        // minimum and maximum, offline logging counts too
        {{1, 7}, std::nullopt, 15},        // all three kinds of one channel
        {{1, 3}, ChannelModes{1, 6}, 17},  // four values: the longest short form
        {{1, 7}, ChannelModes{1, 6}, 23},  // five values: long form
        {{1, 7}, ChannelModes{1, 7}, 25},  // both channels, all kinds
        {{1, 6}, ChannelModes{0, 7}, 13},  // second channel not logging
        {{0, 7}, ChannelModes{1, 1}, 11},  // first channel not logging
        {{0, 7}, ChannelModes{0, 7}, 0},   // nothing to ask: no query
        {{1, 0}, std::nullopt, 0},         // logging but storing nothing
    };
    for (const Case& c : cases) {
        const ChannelModes* second = c.second ? &*c.second : nullptr;
        EXPECT_EQ(expectedReplyLength(c.first, second), c.length)
            << int(c.first.loggingMode) << "/" << int(c.first.storageMode);
    }
}

// Builds a reply of length e with the given value words the way the devices frame it.
ReplyBuffer reply(int e, std::vector<std::uint16_t> values) {
    ReplyBuffer b{};
    const char head[] = {'$', '?', 'N', 0x11, 0x22};
    for (int i = 0; i < 5; ++i)
        b[i] = static_cast<std::uint8_t>(head[i]);
    b[5] = 0xA5;  // word at bytes 6-7
    b[6] = 0x01;
    std::vector<int> at = {8, 10, 12, 14, 20, 22};
    if (e > 17) {
        b[17] = 0x07;  // word at bytes 18-19
        b[18] = 0x80;
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        b[at[i] - 1] = values[i] & 0xFF;
        b[at[i]] = values[i] >> 8;
    }
    auto sum = [&](int from, int to) {
        unsigned s = 0;
        for (int i = from; i <= to; ++i)
            s += b[i - 1];
        return s & 0xFFFF;
    };
    const int q1At = e > 17 ? 16 : e - 1;
    const unsigned q1 = sum(6, std::min(15, q1At - 1));
    b[q1At - 1] = q1 & 0xFF;
    b[q1At] = q1 >> 8;
    if (e > 17) {
        const unsigned q2 = sum(18, e - 2);
        b[e - 2] = q2 & 0xFF;
        b[e - 1] = q2 >> 8;
    }
    return b;
}

TEST(MeasurementReply, SumsOfCorrectRepliesMatchAndAreZeroed) {
    struct Case {
        int e;
        std::vector<std::uint16_t> values;
    };
    const std::vector<Case> cases = {
        {11, {0xFFEE}},
        {15, {100, 65520, 30000}},
        {17, {1, 2, 3, 0xFFFF}},
        {23, {10, 20, 30, 40, 50}},
        {25, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}},  // sums far beyond 16 bits
    };
    for (const Case& c : cases) {
        ReplyBuffer b = reply(c.e, c.values);
        const MeasurementSums s = takeMeasurementSums(b, c.e);
        EXPECT_TRUE(s.match()) << c.e;
        EXPECT_EQ(s.longForm, c.e > 17);
        EXPECT_EQ(b[c.e - 1], 0);
        EXPECT_EQ(b[c.e - 2], 0);
        if (c.e > 17) {
            EXPECT_EQ(b[15] | b[16], 0);
        }
        const MeasurementRecord r = makeMeasurementRecord(b, ReplyFailure::None);
        for (std::size_t i = 0; i < c.values.size(); ++i)
            EXPECT_EQ(r.valueWord(int(i)), c.values[i]);
        EXPECT_FALSE(r.timedOut());
        EXPECT_FALSE(r.checksumFailed());
    }
}

TEST(MeasurementReply, DamageIsFoundInTheDataGroupsButNotInTheHead) {
    for (int e : {11, 17, 23, 25}) {
        for (int byte = 1; byte <= e; ++byte) {
            ReplyBuffer b = reply(e, {1000, 2000, 3000, 4000, 5000, 6000});
            b[byte - 1] ^= 0x10;
            const bool inHead = byte <= 5;
            EXPECT_EQ(takeMeasurementSums(b, e).match(), inHead) << "E " << e << " byte " << byte;
        }
    }
}

TEST(MeasurementReply, SurplusBytesPastTheLengthAreKeptButNotSummed) {
    ReplyBuffer b = reply(13, {7, 8});
    b[13] = 0x55;  // byte 14 and 15: a longer reply than asked for
    b[14] = 0x66;
    EXPECT_TRUE(takeMeasurementSums(b, 13).match());
    EXPECT_EQ(b[13], 0x55);
}

TEST(MeasurementReply, FailedRecordCarriesNoValueWordsAndOneFlag) {
    ReplyBuffer b = reply(25, {1, 2, 3, 4, 5, 6});
    for (ReplyFailure f : {ReplyFailure::Timeout, ReplyFailure::Checksum}) {
        const MeasurementRecord r = makeMeasurementRecord(b, f);
        for (int slot = 0; slot < 6; ++slot)
            EXPECT_EQ(r.valueWord(slot), kNoValueWord);
        EXPECT_EQ(r.timedOut(), f == ReplyFailure::Timeout);
        EXPECT_EQ(r.checksumFailed(), f == ReplyFailure::Checksum);
        EXPECT_EQ(r.bytes()[0], '$');  // the rest of the reply is passed on
    }
}

// A record that no query filled is all zero; its word 0 would read as the low end of the display
// range, so it gives out no value word at all until a reply (or a failed query) made it measured.
TEST(MeasurementReply, OnlyAMeasuredRecordGivesOutValueWords) {
    MeasurementRecord r;
    EXPECT_EQ(r.state(), MeasurementState::NotMeasured);
    for (int slot = 0; slot < 6; ++slot)
        EXPECT_EQ(r.valueWord(slot), std::nullopt) << slot;
    EXPECT_EQ(r.bytes(), (std::array<std::uint8_t, kReplyBufferSize>{}));

    ReplyBuffer zero{};
    struct Case {
        ReplyFailure failure;
        std::uint16_t word;
    };
    for (const Case& c : {Case{ReplyFailure::None, 0}, Case{ReplyFailure::Timeout, kNoValueWord},
                          Case{ReplyFailure::Checksum, kNoValueWord}}) {
        MeasurementRecord m = makeMeasurementRecord(zero, c.failure);
        EXPECT_TRUE(m.measured());
        EXPECT_EQ(m.valueWord(0), c.word);  // a real word 0 is a value once a reply gave it
        m.clear();
        EXPECT_FALSE(m.measured());
        EXPECT_EQ(m.valueWord(0), std::nullopt);
        EXPECT_FALSE(m.timedOut() || m.checksumFailed());
    }
    // A record cleared and then marked failed (the engine's time-out path) is measured.
    r.clear();
    markMeasurementFailed(r, ReplyFailure::None);
    EXPECT_FALSE(r.measured());
    markMeasurementFailed(r, ReplyFailure::Timeout);
    EXPECT_TRUE(r.measured());
    EXPECT_EQ(r.valueWord(5), kNoValueWord);
}

TEST(MeasurementReply, RecordTakesReplyBytesOneToTwentyFive) {
    ReplyBuffer b{};
    for (int i = 0; i < kReplyBufferSize; ++i)
        b[i] = static_cast<std::uint8_t>(i + 1);
    const MeasurementRecord r = makeMeasurementRecord(b, ReplyFailure::None);
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(r.bytes()[i], i + 1);
    EXPECT_EQ(r.bytes()[25], 0);
    EXPECT_EQ(r.bytes()[26], 0);
}

}  // namespace
}  // namespace logger::protocol
