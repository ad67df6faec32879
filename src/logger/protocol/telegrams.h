#pragma once
// Builders of every telegram the program sends to an Ixon logger network. They are pure functions:
// they fill a small fixed buffer and compute the checksum, nothing else. The engine (transfer.h)
// decides when to send them and how long to wait; keeping the two apart lets the byte layouts be
// tested against hand-written bytes without any connection.
//
// Layout of a telegram: prefix ("&" whole network, "?" query, "%" write, "$" acknowledgement,
// "#" refusal), command character (letter or channel digit), little-endian payload, then the
// 16-bit additive checksum of every byte before it, low byte first. There are no framing bytes:
// the receiver knows each length from the command.

#include <QByteArray>

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace logger::protocol {

// Longest telegram of the program: "%R" with eight image bytes.
inline constexpr std::size_t kMaxTelegramLength = 12;

inline constexpr std::uint8_t kWakeUpByte = 0x2B;  // "+"
inline constexpr std::uint8_t kAcceptByte = '$';
inline constexpr std::uint8_t kRefuseByte = '#';

// One telegram built in place: no allocation, so the measurement query costs nothing per cycle.
struct Telegram {
    std::array<std::uint8_t, kMaxTelegramLength> data{};
    std::uint8_t length = 0;

    std::span<const std::uint8_t> bytes() const { return {data.data(), length}; }
    QByteArray toByteArray() const { return QByteArray(reinterpret_cast<const char*>(data.data()), length); }
};

// Sum modulo 65536 of the bytes.
std::uint16_t additiveSum(std::span<const std::uint8_t> bytes);

// Writes the checksum of a whole telegram (`bildeQuersumme`): the sum of bytes 0 .. L-3 into the
// last two bytes, low byte first.
void bildeQuersumme(std::span<std::uint8_t> telegram);

// Whether the last two bytes hold the sum of the bytes before them.
bool checksumMatches(std::span<const std::uint8_t> telegram);

// The channel digit of the channel-memory and eight-channel commands: the first character of the
// channel number's decimal text ("1" .. "8" for the channels that exist).
std::uint8_t channelDigit(int channel);

// Calendar fields of a clock setting or of the start of a memory read-out; year with four digits.
struct ClockFields {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Year byte of "&T": minus 2100 from 2100 on, else minus 2000 from 2000 on, else minus 1900.
std::uint8_t clockYearByte(int year);

namespace telegram {

Telegram scanBus();                                                        // "&S", 4 bytes
Telegram measurementQuery(std::int32_t canId);                             // "?N" id, 8 bytes
Telegram measurementQuery208(int channel, std::int32_t canId);             // "?N" digit id, 9 bytes
Telegram readImage(std::int32_t canId);                                    // "?E" id, 8 bytes
Telegram announceImageWrite(std::uint16_t imageSize, std::int32_t canId);  // "%E", 10 bytes
Telegram imageBytes(std::span<const std::uint8_t, 8> bytes);               // "%R", 12 bytes
Telegram queryImageCrc(std::int32_t canId);                                // "?C" id, 8 bytes
// "&T" with the fields as given; the engine passes its current time plus one second.
Telegram setClock(const ClockFields& time);  // 10 bytes
Telegram heartbeat();                        // "&H", 4 bytes
Telegram centralAlarm();                     // "&B", 4 bytes
Telegram groupAlarm(int group);              // "&G" group (low byte), 5 bytes
Telegram centralReset(bool resetFlag);       // "&R" 1/0, 5 bytes
Telegram groupReset(int group);              // "&L" group (low byte), 5 bytes
// "&Z" with the supervision time in milliseconds (seconds x 1000); a time beyond what 32 bits of
// milliseconds hold is sent as the largest (or smallest) such time instead of a wrapped one.
Telegram alarmSupervisionTime(std::int32_t seconds);  // 8 bytes
// "%P": output 3, state 0 run / 1 stop.
Telegram pumpSwitch(std::uint8_t state, std::int32_t canId);         // 10 bytes
Telegram pumpQuery(std::int32_t canId);                              // "?P" 3 id, 9 bytes
Telegram presenceQuery(std::int32_t canId, std::int16_t value = 0);  // "?Z", 10 bytes
Telegram clearChannelMemory(int channel, std::int32_t canId);        // "%" digit id, 8 bytes
Telegram prepareChannelMemoryRead(int channel, std::int32_t canId);  // "?" digit id, 8 bytes
// "?T": year - 2000, month, day, hour, minute, second; six zero bytes for the whole memory.
Telegram channelMemoryFrom(const std::optional<ClockFields>& start);  // 10 bytes
// Acknowledgement "$" / refusal "#" of the telegram with these two characters (e.g. '?','E').
Telegram acknowledge(std::uint8_t first, std::uint8_t second);  // 5 bytes
Telegram refuse(std::uint8_t first, std::uint8_t second);       // 5 bytes
Telegram systemProbe();                                         // "!" CR, no checksum
Telegram wakeUp();                                              // 0x2B, no checksum

}  // namespace telegram
}  // namespace logger::protocol
