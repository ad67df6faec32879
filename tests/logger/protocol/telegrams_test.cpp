// Every telegram the program sends, against bytes written out by hand from the layout table.
#include "logger/protocol/telegrams.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <string>
#include <vector>

namespace logger::protocol {
namespace {

// Upper-case pairs with a space between them, the same form as the literals in the table, so a
// mismatch can be read byte by byte.
std::string hex(const Telegram& t) {
    return t.toByteArray().toHex(' ').toUpper().toStdString();
}

struct Golden {
    const char* what;
    Telegram telegram;
    const char* bytes;
};

// Numbers go out low byte first, and most telegrams end in the 16-bit sum of the bytes before it,
// also low byte first. For the image write, 721 is 0x2D1 and gives D1 02, 70000 is 0x11170 and
// gives 70 11 01 00, and the bytes add up to 0x1BF, sent as BF 01. The probe and the wake-up carry
// no sum.
TEST(Telegrams, EveryBuilderGivesTheHandWrittenBytes) {
    const std::array<std::uint8_t, 8> allFF = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    // Some rows pin down edge values: group 300 is 0x12C and keeps only 2C, and 60 s goes out as
    // 60000 ms, 60 EA 00 00. 3,000,000 s would be 3,000,000,000 ms, more than a signed 32-bit
    // number holds, so the largest one is sent, FF FF FF 7F.
    const std::vector<Golden> cases = {
        {"scan", telegram::scanBus(), "26 53 79 00"},
        {"measurement id 1", telegram::measurementQuery(1), "3F 4E 01 00 00 00 8E 00"},
        {"measurement negative id", telegram::measurementQuery(-2), "3F 4E FE FF FF FF 88 04"},
        {"eight-channel channel 3 id 0x123", telegram::measurementQuery208(3, 0x123),
         "3F 4E 33 23 01 00 00 E4 00"},
        {"read image", telegram::readImage(0x01020304), "3F 45 04 03 02 01 8E 00"},
        {"announce write", telegram::announceImageWrite(721, 70000), "25 45 D1 02 70 11 01 00 BF 01"},
        // The sum of the eight 0xFF bytes and "%R" is 0x1086F: only its low 16 bits are sent.
        {"image bytes, sum overflows", telegram::imageBytes(allFF), "25 52 FF FF FF FF FF FF FF FF 6F 08"},
        {"crc query", telegram::queryImageCrc(300), "3F 43 2C 01 00 00 AF 00"},
        {"clock", telegram::setClock({2024, 2, 29, 23, 59, 59}), "26 54 18 02 1D 17 3B 3B 3E 01"},
        {"heartbeat", telegram::heartbeat(), "26 48 6E 00"},
        {"central alarm", telegram::centralAlarm(), "26 42 68 00"},
        {"group alarm", telegram::groupAlarm(5), "26 47 05 72 00"},
        {"group alarm takes the low byte", telegram::groupAlarm(300), "26 47 2C 99 00"},
        {"central reset with flag", telegram::centralReset(true), "26 52 01 79 00"},
        {"central reset without flag", telegram::centralReset(false), "26 52 00 78 00"},
        {"group reset", telegram::groupReset(44), "26 4C 2C 9E 00"},
        {"supervision 60 s", telegram::alarmSupervisionTime(60), "26 5A 60 EA 00 00 CA 01"},
        {"supervision beyond 32 bits of ms", telegram::alarmSupervisionTime(3'000'000),
         "26 5A FF FF FF 7F FC 03"},
        {"pump stop", telegram::pumpSwitch(1, 42), "25 50 03 01 2A 00 00 00 A3 00"},
        {"pump query", telegram::pumpQuery(42), "3F 50 03 2A 00 00 00 BC 00"},
        {"presence", telegram::presenceQuery(7), "3F 5A 00 00 07 00 00 00 A0 00"},
        {"clear channel 8", telegram::clearChannelMemory(8, 7), "25 38 07 00 00 00 64 00"},
        {"prepare channel 1", telegram::prepareChannelMemoryRead(1, 7), "3F 31 07 00 00 00 77 00"},
        {"memory, whole", telegram::channelMemoryFrom(std::nullopt), "3F 54 00 00 00 00 00 00 93 00"},
        {"memory from a time", telegram::channelMemoryFrom(ClockFields{2025, 12, 31, 0, 0, 1}),
         "3F 54 19 0C 1F 00 00 01 D8 00"},
        {"ack of ?E", telegram::acknowledge('?', 'E'), "24 3F 45 A8 00"},
        {"refusal of ?T", telegram::refuse('?', 'T'), "23 3F 54 B6 00"},
        {"probe", telegram::systemProbe(), "21 0D"},
        {"wake-up", telegram::wakeUp(), "2B"},
    };
    for (const Golden& c : cases)
        EXPECT_EQ(hex(c.telegram), c.bytes) << c.what;
}

// Channels 1 and 12 give the same digit, so the digit alone identifies a channel only below 10.
TEST(Telegrams, ChannelDigitIsTheFirstCharacterOfTheNumber) {
    EXPECT_EQ(channelDigit(1), '1');
    EXPECT_EQ(channelDigit(8), '8');
    EXPECT_EQ(channelDigit(12), '1');
}

// The expected bytes are the year modulo 100: 2100 gives 0 and 2128 gives 28.
TEST(Telegrams, ClockYearByteFollowsTheCentury) {
    struct {
        int year;
        int byte;
    } cases[] = {{1999, 99}, {1900, 0}, {2000, 0}, {2024, 24}, {2099, 99}, {2100, 0}, {2128, 28}};
    for (auto c : cases)
        EXPECT_EQ(clockYearByte(c.year), c.byte) << c.year;
}

// The loop covers the two sum bytes as well. The intact telegram is 3F 4E 23 01 00 00 B1 00; with
// byte 2 changed to 22 the bytes add up to B0, while B1 is still stored.
TEST(Telegrams, ChecksumCheckFindsAnyChangedByte) {
    Telegram t = telegram::measurementQuery(0x123);
    EXPECT_TRUE(checksumMatches(t.bytes()));
    for (int i = 0; i < t.length; ++i) {
        // A fresh copy each time keeps the damage to one byte; in a plain sum, one byte raised and
        // another lowered by one would cancel out.
        Telegram damaged = t;
        damaged.data[i] ^= 0x01;
        EXPECT_FALSE(checksumMatches(damaged.bytes())) << "byte " << i;
    }
}

}  // namespace
}  // namespace logger::protocol
