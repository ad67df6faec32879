#pragma once
// Judges of the device telegrams that answer the program: pure functions over the bytes received,
// apart from the engine that collects them. Which bytes a judge looks at is fixed by the devices'
// conventions; everything else in a reply is not examined (measurement replies: measurement_reply.h).

#include <cstdint>
#include <span>

namespace logger::protocol {

inline constexpr std::size_t kShortReplyLength = 5;
inline constexpr std::size_t kScanRecordLength = 7;
inline constexpr std::size_t kCrcReplyLength = 11;
inline constexpr std::size_t kPresenceReplyLength = 10;
inline constexpr std::size_t kPumpStateLength = 6;
inline constexpr std::size_t kTransferHeadLength = 7;

enum class Verdict { Accepted, Refused, Unknown };

struct ShortReply {
    Verdict verdict = Verdict::Unknown;
    // Whether the reply's own checksum is right. The devices' short replies have always been judged by
    // their first byte alone, and still are; a wrong checksum is only counted and traced, because
    // whether every device fills it in correctly is not known.
    bool checksumOk = false;
};

// A 5-byte short reply: "$" at offset 0 accepted, "#" refused, anything else neither.
ShortReply judgeShortReply(std::span<const std::uint8_t, kShortReplyLength> reply);

// One device found by the bus scan: CAN id at offsets 2-3, device type code at offset 4.
struct ScanRecord {
    std::uint16_t canId = 0;
    std::uint8_t typeCode = 0;
};
ScanRecord readScanRecord(std::span<const std::uint8_t, kScanRecordLength> record);
// The scan ends with a 5-byte telegram whose first byte is "$" (device records never start with it).
bool isScanEnd(std::span<const std::uint8_t> firstFiveBytes);

// Reply to "?C": "$?C" at 0-2 accepted, "#" at offset 0 or 5 refused, CRC at 7-8.
struct CrcReply {
    Verdict verdict = Verdict::Unknown;
    std::uint16_t crc = 0;
};
CrcReply judgeCrcReply(std::span<const std::uint8_t, kCrcReplyLength> reply);

// Reply to "?Z": "$?Z" at 0-2 present, "#" at offset 0 or 5 refused.
Verdict judgePresenceReply(std::span<const std::uint8_t, kPresenceReplyLength> reply);
// "#" at offset 0 or 5 of the bytes received so far (the presence and CRC replies are refused by
// either of their two telegrams).
bool refusedSoFar(std::span<const std::uint8_t> reply);

// Second part of the reply to "?P": "?" at 0 valid, "#" refused; state at 3 (0 = running).
struct PumpState {
    Verdict verdict = Verdict::Unknown;
    bool running = false;
};
PumpState judgePumpState(std::span<const std::uint8_t, kPumpStateLength> reply);

// Number of blocks announced by the 7-byte head of an image or memory read-out (offsets 3-4).
std::uint16_t blockCountOfHead(std::span<const std::uint8_t, kTransferHeadLength> head);

// Whether the last two bytes of a transfer block hold the CRC-16 of the bytes before them.
bool blockCrcMatches(std::span<const std::uint8_t> block);
std::uint16_t blockCrc(std::span<const std::uint8_t> data);

}  // namespace logger::protocol
