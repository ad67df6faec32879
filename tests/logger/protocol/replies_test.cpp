// Judges of device replies.
#include "logger/protocol/replies.h"

#include "logger/protocol/telegrams.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace logger::protocol {
namespace {

// Places not listed stay zero, so a short list stands for a reply whose later bytes are all zero.
// The list must not hold more than N values, because the index is not checked.
template <std::size_t N>
std::array<std::uint8_t, N> bytes(std::initializer_list<int> list) {
    std::array<std::uint8_t, N> a{};
    std::size_t i = 0;
    for (int v : list)
        a[i++] = static_cast<std::uint8_t>(v);
    return a;
}

TEST(Replies, ShortReplyIsJudgedByItsFirstByteAndItsChecksumOnlyNoted) {
    struct Case {
        std::array<std::uint8_t, 5> reply;
        Verdict verdict;
        bool checksumOk;
    };
    // The sum is that of the first three bytes, low byte first: 0x24 + 0x26 + 0x48 = 0x92 for the
    // first case.
    const std::vector<Case> cases = {
        {bytes<5>({'$', '&', 'H', 0x92, 0x00}), Verdict::Accepted, true},
        {bytes<5>({'#', '&', 'H', 0x91, 0x00}), Verdict::Refused, true},
        {bytes<5>({'$', '&', 'H', 0x00, 0x00}), Verdict::Accepted, false},  // accepted all the same
        {bytes<5>({'+', '&', 'H', 0x99, 0x00}), Verdict::Unknown, true},
    };
    for (const Case& c : cases) {
        const ShortReply r = judgeShortReply(c.reply);
        EXPECT_EQ(r.verdict, c.verdict);
        EXPECT_EQ(r.checksumOk, c.checksumOk);
    }
}

TEST(Replies, ScanRecordAndEnd) {
    // The id comes low byte first, so 0x23, 0x01 gives 0x123.
    const auto record = bytes<7>({'?', 'S', 0x23, 0x01, 10, 0, 0});
    const ScanRecord r = readScanRecord(record);
    EXPECT_EQ(r.canId, 0x123);
    EXPECT_EQ(r.typeCode, 10);
    EXPECT_FALSE(isScanEnd(record));
    EXPECT_TRUE(isScanEnd(bytes<5>({'$', 'S', 0, 0, 0})));
}

TEST(Replies, CrcPresenceAndPumpReplies) {
    // Two telegrams in one buffer: a refusal may stand at byte 0 or, after an accepted first part,
    // at byte 5. The sums are left zero here and the verdict is still Accepted.
    const CrcReply ok = judgeCrcReply(bytes<11>({'$', '?', 'C', 0, 0, '?', 'C', 0x34, 0x12, 0, 0}));
    EXPECT_EQ(ok.verdict, Verdict::Accepted);
    EXPECT_EQ(ok.crc, 0x1234);
    EXPECT_EQ(judgeCrcReply(bytes<11>({'$', '?', 'C', 0, 0, '#'})).verdict, Verdict::Refused);
    EXPECT_EQ(judgeCrcReply(bytes<11>({'#', '?', 'C'})).verdict, Verdict::Refused);

    EXPECT_EQ(judgePresenceReply(bytes<10>({'$', '?', 'Z', 0, 0, '?', 'Z'})), Verdict::Accepted);
    EXPECT_EQ(judgePresenceReply(bytes<10>({'$', '?', 'Z', 0, 0, '#'})), Verdict::Refused);
    // No "#" in either place, so this is Unknown and not Refused.
    EXPECT_EQ(judgePresenceReply(bytes<10>({'$', '?', 'N'})), Verdict::Unknown);

    // The fourth byte decides: 0 is running, 1 is not, and both are valid answers.
    const PumpState running = judgePumpState(bytes<6>({'?', 'P', 3, 0, 0, 0}));
    EXPECT_EQ(running.verdict, Verdict::Accepted);
    EXPECT_TRUE(running.running);
    EXPECT_FALSE(judgePumpState(bytes<6>({'?', 'P', 3, 1, 0, 0})).running);
    EXPECT_EQ(judgePumpState(bytes<6>({'#', 'P'})).verdict, Verdict::Refused);
}

TEST(Replies, TransferHeadAndBlockCrc) {
    EXPECT_EQ(blockCountOfHead(bytes<7>({'?', 'T', 0, 0x2C, 0x01, 0, 0})), 300);
    // 0x2189 is the well-known check value of CRC-16/KERMIT for the digits 1 to 9, stored low byte
    // first behind the data.
    std::array<std::uint8_t, 11> block = {'1', '2', '3', '4', '5', '6', '7', '8', '9', 0x89, 0x21};
    EXPECT_EQ(blockCrc(std::span(block).first(9)), 0x2189);
    EXPECT_TRUE(blockCrcMatches(block));
    block[4] ^= 0x40;
    EXPECT_FALSE(blockCrcMatches(block));
}

}  // namespace
}  // namespace logger::protocol
