/*
 * Checks the conversion between QString and single-byte Windows-1252 text, the upper-casing within
 * that code page, and two fixed-size field layouts built on it: a length byte followed by
 * characters, and text padded with blanks.
 */
#include "foundation/util/ansi.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace foundation::util;

TEST(Ansi, EveryByteSurvivesTheRoundTrip) {
    QByteArray all(256, '\0');
    for (int i = 0; i < 256; ++i) all[i] = static_cast<char>(i);
    EXPECT_EQ(toAnsi(fromAnsi(all)), all);
}

TEST(Ansi, CodePageSpecificCharacters) {
    struct Case { std::uint8_t byte; char16_t unicode; };
    // 0x81 has no character in the code page and maps to the code point of the same number;
    // otherwise the round trip of all 256 bytes would lose it.
    const Case cases[] = {{0x80, 0x20AC}, {0x8A, 0x0160}, {0x9F, 0x0178}, {0xDF, 0x00DF},
                          {0xE4, 0x00E4}, {0xB0, 0x00B0}, {0x81, 0x0081}};
    for (const auto& c : cases) {
        EXPECT_EQ(fromAnsiByte(c.byte).unicode(), c.unicode) << int(c.byte);
        EXPECT_EQ(toAnsiByte(QChar(c.unicode)), c.byte) << int(c.byte);
    }
    EXPECT_EQ(toAnsi(QStringLiteral("a\u4E2Db")), QByteArray("a?b"));
}

TEST(Ansi, UpperCaseKeepsSharpS) {
    // Upper case is no fixed distance: ÿ (0xFF) becomes Ÿ (0x9F), and ÷ (0xF7) must not turn into
    // ×.
    EXPECT_EQ(upperAnsi(QStringLiteral("straße äöü šœžÿ é÷")), QStringLiteral("STRAßE ÄÖÜ ŠŒŽŸ É÷"));
    EXPECT_EQ(upperAnsi(QByteArray("k\xE4lte\xDF")), QByteArray("K\xC4LTE\xDF"));
}

TEST(Ansi, ShortStringClampsAndKeepsTail) {
    std::array<std::uint8_t, 6> field{9, 'a', 'b', 'c', 'd', 'e'};  // length byte beyond capacity 5
    EXPECT_EQ(readShortString(field), QStringLiteral("abcde"));
    // Just the length and the used characters are written, so the old c, d and e stay.
    writeShortString(field, QStringLiteral("\u00FCx"));
    EXPECT_EQ((std::vector<std::uint8_t>(field.begin(), field.end())),
              (std::vector<std::uint8_t>{2, 0xFC, 'x', 'c', 'd', 'e'}));
    writeShortString(field, QStringLiteral("1234567"));
    EXPECT_EQ(field[0], 5);
    EXPECT_EQ(readShortString(field), QStringLiteral("12345"));
}

TEST(Ansi, FixedTextIsBlankPadded) {
    std::array<std::uint8_t, 6> field{};
    writeFixedText(field, QStringLiteral("Hal"));
    EXPECT_EQ((std::vector<std::uint8_t>(field.begin(), field.end())),
              (std::vector<std::uint8_t>{'H', 'a', 'l', ' ', ' ', ' '}));
    EXPECT_EQ(readFixedText(field), QStringLiteral("Hal"));
}
