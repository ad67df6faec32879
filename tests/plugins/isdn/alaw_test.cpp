#include "plugins/isdn/alaw.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace plugins::isdn {
namespace {

// G.711 A-law as its reference coder writes it: segment ends searched in a table, even bits inverted
// with the sign in the mask (bit 7 set for positive samples).
std::uint8_t referenceG711(int pcm) {
    static const int segmentEnd[8] = {0x1F, 0x3F, 0x7F, 0xFF, 0x1FF, 0x3FF, 0x7FF, 0xFFF};
    pcm >>= 3;
    int mask = 0xD5;
    if (pcm < 0) {
        mask = 0x55;
        pcm = -pcm - 1;
    }
    int seg = 0;
    while (seg < 8 && pcm > segmentEnd[seg]) {
        ++seg;
    }
    if (seg >= 8) {
        return static_cast<std::uint8_t>(0x7F ^ mask);
    }
    int aval = seg << 4;
    aval |= seg < 2 ? (pcm >> 1) & 0x0F : (pcm >> seg) & 0x0F;
    return static_cast<std::uint8_t>(aval ^ mask);
}

std::uint8_t reversed(std::uint8_t b) {
    std::uint8_t r = 0;
    for (int i = 0; i < 8; ++i) {
        if ((b & (1 << i)) != 0) {
            r = static_cast<std::uint8_t>(r | (0x80 >> i));
        }
    }
    return r;
}

// The line byte: the sign set for negative samples (G.711's bit 7 inverted), sent least significant
// bit first.
std::uint8_t expectedLineByte(int sample) {
    return reversed(static_cast<std::uint8_t>(referenceG711(sample) ^ 0x80));
}

// The code before the line's bit reversal and even-bit inversion.
std::uint8_t codeOf(std::uint8_t lineByte) {
    return static_cast<std::uint8_t>(reversed(lineByte) ^ 0x55);
}

TEST(ALaw, EverySampleMatchesTheReferenceCoderWithTheLineBitOrder) {
    int mismatches = 0;
    for (int x = -32768; x <= 32767; ++x) {
        const auto got = LinearToALaw(static_cast<std::int16_t>(x));
        if (got != expectedLineByte(x)) {
            ADD_FAILURE_AT(__FILE__, __LINE__)
                << "sample " << x << " gave " << int(got) << " expected " << int(expectedLineByte(x));
            if (++mismatches > 10) {
                return;
            }
        }
    }
}

TEST(ALaw, KnownValues) {
    // 0 is a positive sample of magnitude 0 and decodes to 0.
    EXPECT_EQ(codeOf(LinearToALaw(0)), 0x00);
    EXPECT_EQ(ALawToLinear(LinearToALaw(0)), 0);
    // -1: sign bit, magnitude 0.
    EXPECT_EQ(codeOf(LinearToALaw(-1)), 0x80);
    // 32767: segment 7, mantissa 15, decoded as the largest magnitude.
    EXPECT_EQ(codeOf(LinearToALaw(32767)), 0x7F);
    EXPECT_EQ(ALawToLinear(LinearToALaw(32767)), 31744);
    EXPECT_EQ(codeOf(LinearToALaw(-32768)), 0xFF);
    EXPECT_EQ(ALawToLinear(LinearToALaw(-32768)), -31744);
    // The line byte of 0 itself: code 0 reversed and XORed with 0xAA.
    EXPECT_EQ(LinearToALaw(0), 0xAA);
}

TEST(ALaw, SegmentZeroCoversSamples0To255Monotonically) {
    int previous = -1;
    for (int x = 0; x <= 255; ++x) {
        const std::uint8_t code = codeOf(LinearToALaw(static_cast<std::int16_t>(x)));
        EXPECT_EQ(code >> 4, 0) << x;
        EXPECT_GE(code & 0x0F, previous) << x;
        previous = code & 0x0F;
    }
    EXPECT_EQ(previous, 15);
    EXPECT_EQ(codeOf(LinearToALaw(256)), 0x10);
}

TEST(ALaw, DecodingGivesTheLowerEndOfEachPositiveStepAndMirrorsNegatives) {
    for (int code = 0; code < 0x80; ++code) {
        const auto line = reversed(static_cast<std::uint8_t>(code ^ 0x55));
        const int value = ALawToLinear(line);
        SCOPED_TRACE(code);
        EXPECT_EQ(LinearToALaw(static_cast<std::int16_t>(value)), line);
        if (value > 0) {
            EXPECT_NE(LinearToALaw(static_cast<std::int16_t>(value - 1)), line);
        }
        const auto negative = reversed(static_cast<std::uint8_t>((code | 0x80) ^ 0x55));
        EXPECT_EQ(ALawToLinear(negative), -value);
    }
}

}  // namespace
}  // namespace plugins::isdn
