/*
 * Turns the bytes of device replies into verdicts and numbers by looking at fixed offsets. The
 * functions keep no state and can be called in any order. The judges with a fixed-length span need
 * the whole reply, while refusedSoFar and isScanEnd accept however many bytes have arrived. Both
 * longer judges, for the CRC and the presence reply, ask refusedSoFar first, so a refusal
 * outweighs a valid beginning.
 */
#include "logger/protocol/replies.h"

#include "foundation/util/crc16.h"
#include "foundation/util/le_bytes.h"
#include "logger/protocol/telegrams.h"

namespace logger::protocol {

using foundation::util::getLE;

namespace {
Verdict verdictOfFirstByte(std::uint8_t first) {
    if (first == kAcceptByte)
        return Verdict::Accepted;
    if (first == kRefuseByte)
        return Verdict::Refused;
    return Verdict::Unknown;
}
}  // namespace

ShortReply judgeShortReply(std::span<const std::uint8_t, kShortReplyLength> reply) {
    return {verdictOfFirstByte(reply[0]), checksumMatches(reply)};
}

ScanRecord readScanRecord(std::span<const std::uint8_t, kScanRecordLength> record) {
    return {getLE<std::uint16_t>(record, 2), record[4]};
}

bool isScanEnd(std::span<const std::uint8_t> firstFiveBytes) {
    return !firstFiveBytes.empty() && firstFiveBytes[0] == kAcceptByte;
}

// Each offset is guarded by the size, so this can run while a reply is still arriving: with three
// bytes only offset 0 is tested, from six on offset 5 counts too.
bool refusedSoFar(std::span<const std::uint8_t> reply) {
    return (reply.size() > 0 && reply[0] == kRefuseByte) || (reply.size() > 5 && reply[5] == kRefuseByte);
}

CrcReply judgeCrcReply(std::span<const std::uint8_t, kCrcReplyLength> reply) {
    CrcReply r;
    // The number is filled in whatever the verdict, so callers must check for Accepted before
    // using it.
    r.crc = getLE<std::uint16_t>(reply, 7);
    if (refusedSoFar(reply))
        r.verdict = Verdict::Refused;
    else if (reply[0] == '$' && reply[1] == '?' && reply[2] == 'C')
        r.verdict = Verdict::Accepted;
    return r;
}

Verdict judgePresenceReply(std::span<const std::uint8_t, kPresenceReplyLength> reply) {
    if (refusedSoFar(reply))
        return Verdict::Refused;
    if (reply[0] == '$' && reply[1] == '?' && reply[2] == 'Z')
        return Verdict::Accepted;
    return Verdict::Unknown;
}

PumpState judgePumpState(std::span<const std::uint8_t, kPumpStateLength> reply) {
    PumpState s;
    if (reply[0] == '?') {
        s.verdict = Verdict::Accepted;
        s.running = reply[3] == 0;
    } else if (reply[0] == kRefuseByte) {
        s.verdict = Verdict::Refused;
    }
    return s;
}

std::uint16_t blockCountOfHead(std::span<const std::uint8_t, kTransferHeadLength> head) {
    return getLE<std::uint16_t>(head, 3);
}

std::uint16_t blockCrc(std::span<const std::uint8_t> data) {
    std::uint16_t crc = 0;
    for (std::uint8_t b : data)
        crc = foundation::util::UpdateCRC16(crc, b);
    return crc;
}

// The CRC is stored low byte first. An empty data part has CRC 0, so a two-byte block matches only
// when both bytes are 0.
bool blockCrcMatches(std::span<const std::uint8_t> block) {
    if (block.size() < 2)
        return false;
    const std::size_t n = block.size() - 2;
    return getLE<std::uint16_t>(block, n) == blockCrc(block.first(n));
}

}  // namespace logger::protocol
