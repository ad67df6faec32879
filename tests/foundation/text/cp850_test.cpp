/*
 * Converts between code page 850 bytes and Unicode in both directions: all 256 byte values at
 * once, then chosen pairs, then characters the code page lacks.
 */
#include "foundation/text/cp850.h"

#include <gtest/gtest.h>

using namespace foundation::text;

TEST(Cp850, EveryByteSurvivesTheRoundTrip) {
    QByteArray all(256, '\0');
    for (int i = 0; i < 256; ++i)
        all[i] = static_cast<char>(i);
    bool ok = false;
    EXPECT_EQ(toCp850(fromCp850(all), &ok), all);
    EXPECT_TRUE(ok);
}

TEST(Cp850, GermanAndSpecialCharacters) {
    struct Case {
        std::uint8_t byte;
        char16_t unicode;
    };
    // The dotless i and the no-break space are given as numbers, since they are hard to tell from
    // i and a blank.
    const Case cases[] = {{0x81, u'ü'},   {0x84, u'ä'},   {0x94, u'ö'}, {0x8E, u'Ä'}, {0x99, u'Ö'},
                          {0x9A, u'Ü'},   {0xE1, u'ß'},   {0xB8, u'©'}, {0xF8, u'°'}, {0xE6, u'µ'},
                          {0xD5, 0x0131}, {0xFF, 0x00A0}, {'A', u'A'}};
    for (const auto& c : cases) {
        EXPECT_EQ(fromCp850Byte(c.byte).unicode(), c.unicode) << int(c.byte);
        EXPECT_EQ(toCp850(QString(QChar(c.unicode))), QByteArray(1, static_cast<char>(c.byte)))
            << int(c.byte);
    }
}

TEST(Cp850, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    // Starts as true, so the conversion itself must clear it. Each unknown character becomes one
    // question mark.
    bool ok = true;
    EXPECT_EQ(toCp850(QStringLiteral("5 €, „x“"), &ok), QByteArray("5 ?, ?x?"));
    EXPECT_FALSE(ok);
    EXPECT_FALSE(isCp850(QChar(0x20AC)));
    EXPECT_TRUE(isCp850(QChar(u'é')));
}
