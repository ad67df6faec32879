/*
 * Builds telegrams by value in three steps: start sets the total length and the two leading
 * characters, the builder writes its payload from index 2, and finish puts the checksum into the
 * last two bytes. The payload must be complete before finish, since a later change would make the
 * sum wrong. Payload bytes that a builder does not write stay zero. The system probe and the
 * wake-up skip finish because they carry no checksum.
 */
#include "logger/protocol/telegrams.h"

#include "foundation/util/le_bytes.h"

#include <algorithm>
#include <limits>
#include <string>

namespace logger::protocol {

using foundation::util::putLE;

std::uint16_t additiveSum(std::span<const std::uint8_t> bytes) {
    std::uint32_t sum = 0;
    for (std::uint8_t b : bytes)
        sum += b;
    return static_cast<std::uint16_t>(sum);
}

void bildeQuersumme(std::span<std::uint8_t> telegram) {
    // With fewer than two bytes there is no room for the sum, and the unsigned subtraction below
    // would wrap to a huge index.
    if (telegram.size() < 2)
        return;
    const std::size_t n = telegram.size() - 2;
    // For "&S" the sum is 0x26 + 0x53 = 0x79, so the telegram becomes 26 53 79 00.
    putLE<std::uint16_t>(telegram, n, additiveSum(telegram.first(n)));
}

bool checksumMatches(std::span<const std::uint8_t> telegram) {
    if (telegram.size() < 2)
        return false;
    const std::size_t n = telegram.size() - 2;
    return foundation::util::getLE<std::uint16_t>(telegram, n) == additiveSum(telegram.first(n));
}

// The result is a character, not a number: channel 3 gives 0x33.
std::uint8_t channelDigit(int channel) {
    return static_cast<std::uint8_t>(std::to_string(channel).front());
}

std::uint8_t clockYearByte(int year) {
    // The latest century must be tested first, because 2100 also passes the later tests. 2100
    // gives 0, 2024 gives 24 and 1999 gives 99.
    if (year >= 2100)
        return static_cast<std::uint8_t>(year - 2100);
    if (year >= 2000)
        return static_cast<std::uint8_t>(year - 2000);
    if (year >= 1900)
        return static_cast<std::uint8_t>(year - 1900);
    return static_cast<std::uint8_t>(year);
}

namespace telegram {
namespace {

// Starts a telegram of the given total length (checksum included) with its two leading characters.
Telegram start(std::size_t length, std::uint8_t prefix, std::uint8_t command) {
    Telegram t;
    t.length = static_cast<std::uint8_t>(length);
    t.data[0] = prefix;
    t.data[1] = command;
    return t;
}

// Spans only the telegram's own length, not the whole array, so that finish places the checksum
// right behind the payload.
std::span<std::uint8_t> body(Telegram& t) {
    return {t.data.data(), t.length};
}

Telegram finish(Telegram t) {
    bildeQuersumme(body(t));
    return t;
}

Telegram addressed(std::uint8_t prefix, std::uint8_t command, std::int32_t canId) {
    // Eight bytes: two leading characters, the id in 2 to 5, the checksum in 6 and 7.
    Telegram t = start(8, prefix, command);
    putLE<std::int32_t>(body(t), 2, canId);
    return finish(t);
}

Telegram withByte(std::uint8_t command, std::uint8_t value) {
    Telegram t = start(5, '&', command);
    t.data[2] = value;
    return finish(t);
}

}  // namespace

Telegram scanBus() {
    return finish(start(4, '&', 'S'));
}

Telegram measurementQuery(std::int32_t canId) {
    return addressed('?', 'N', canId);
}

Telegram measurementQuery208(int channel, std::int32_t canId) {
    Telegram t = start(9, '?', 'N');
    t.data[2] = channelDigit(channel);
    // The channel digit at index 2 moves the id one place back compared with addressed, which
    // makes nine bytes.
    putLE<std::int32_t>(body(t), 3, canId);
    return finish(t);
}

Telegram readImage(std::int32_t canId) {
    return addressed('?', 'E', canId);
}

Telegram announceImageWrite(std::uint16_t imageSize, std::int32_t canId) {
    Telegram t = start(10, '%', 'E');
    putLE<std::uint16_t>(body(t), 2, imageSize);
    putLE<std::int32_t>(body(t), 4, canId);
    return finish(t);
}

Telegram imageBytes(std::span<const std::uint8_t, 8> bytes) {
    // Two characters, eight image bytes and two of checksum fill kMaxTelegramLength exactly; a
    // longer payload needs a larger buffer.
    Telegram t = start(12, '%', 'R');
    std::copy(bytes.begin(), bytes.end(), t.data.begin() + 2);
    return finish(t);
}

Telegram queryImageCrc(std::int32_t canId) {
    return addressed('?', 'C', canId);
}

Telegram setClock(const ClockFields& time) {
    Telegram t = start(10, '&', 'T');
    t.data[2] = clockYearByte(time.year);
    t.data[3] = static_cast<std::uint8_t>(time.month);
    t.data[4] = static_cast<std::uint8_t>(time.day);
    t.data[5] = static_cast<std::uint8_t>(time.hour);
    t.data[6] = static_cast<std::uint8_t>(time.minute);
    t.data[7] = static_cast<std::uint8_t>(time.second);
    return finish(t);
}

Telegram heartbeat() {
    return finish(start(4, '&', 'H'));
}
Telegram centralAlarm() {
    return finish(start(4, '&', 'B'));
}
Telegram groupAlarm(int group) {
    return withByte('G', static_cast<std::uint8_t>(group));
}
Telegram centralReset(bool resetFlag) {
    return withByte('R', resetFlag ? 1 : 0);
}
Telegram groupReset(int group) {
    return withByte('L', static_cast<std::uint8_t>(group));
}

Telegram alarmSupervisionTime(std::int32_t seconds) {
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    // The product is formed in 64 bits, so it cannot overflow before the clamp. 2147483 seconds
    // still fit as 2147483000; 2147484 seconds are sent as 2147483647.
    const auto ms = static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{seconds} * 1000, lo, hi));
    Telegram t = start(8, '&', 'Z');
    putLE<std::int32_t>(body(t), 2, ms);
    return finish(t);
}

Telegram pumpSwitch(std::uint8_t state, std::int32_t canId) {
    Telegram t = start(10, '%', 'P');
    t.data[2] = 3;
    t.data[3] = state;
    putLE<std::int32_t>(body(t), 4, canId);
    return finish(t);
}

Telegram pumpQuery(std::int32_t canId) {
    // There is no state byte as in pumpSwitch, so the id starts at index 3.
    Telegram t = start(9, '?', 'P');
    t.data[2] = 3;
    putLE<std::int32_t>(body(t), 3, canId);
    return finish(t);
}

Telegram presenceQuery(std::int32_t canId, std::int16_t value) {
    Telegram t = start(10, '?', 'Z');
    putLE<std::int16_t>(body(t), 2, value);
    putLE<std::int32_t>(body(t), 4, canId);
    return finish(t);
}

Telegram clearChannelMemory(int channel, std::int32_t canId) {
    // The channel digit takes the place of the command letter: channel 2 sends "%2" and the id.
    return addressed('%', channelDigit(channel), canId);
}

Telegram prepareChannelMemoryRead(int channel, std::int32_t canId) {
    return addressed('?', channelDigit(channel), canId);
}

Telegram channelMemoryFrom(const std::optional<ClockFields>& from) {
    Telegram t = start(10, '?', 'T');
    if (from) {
        // Does not go through clockYearByte: 2105 would give 105 here but 5 in setClock.
        t.data[2] = static_cast<std::uint8_t>(from->year - 2000);
        t.data[3] = static_cast<std::uint8_t>(from->month);
        t.data[4] = static_cast<std::uint8_t>(from->day);
        t.data[5] = static_cast<std::uint8_t>(from->hour);
        t.data[6] = static_cast<std::uint8_t>(from->minute);
        t.data[7] = static_cast<std::uint8_t>(from->second);
    }
    return finish(t);
}

Telegram acknowledge(std::uint8_t first, std::uint8_t second) {
    // The two characters echo the telegram being answered: '?' and 'E' give 24 3F 45 and the sum
    // A8 00.
    Telegram t = start(5, kAcceptByte, first);
    t.data[2] = second;
    return finish(t);
}

Telegram refuse(std::uint8_t first, std::uint8_t second) {
    Telegram t = start(5, kRefuseByte, first);
    t.data[2] = second;
    return finish(t);
}

Telegram systemProbe() {
    // Must not pass through finish: with a length of two, the checksum would overwrite both
    // characters.
    Telegram t;
    t.length = 2;
    t.data[0] = '!';
    t.data[1] = 0x0D;
    return t;
}

Telegram wakeUp() {
    Telegram t;
    t.length = 1;
    t.data[0] = kWakeUpByte;
    return t;
}

}  // namespace telegram
}  // namespace logger::protocol
