#include "foundation/util/crc16.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

using foundation::util::UpdateCRC16;

namespace {

// Bit by bit, without a table: the reflected CCITT register shifted right, 0x8408 fed back.
std::uint16_t bitwiseStep(std::uint16_t crc, std::uint8_t byte) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) {
        crc = (crc & 1u) != 0 ? static_cast<std::uint16_t>((crc >> 1) ^ 0x8408u)
                              : static_cast<std::uint16_t>(crc >> 1);
    }
    return crc;
}

std::uint16_t run(std::uint16_t start, const std::vector<std::uint8_t>& bytes, bool tableStep) {
    std::uint16_t crc = start;
    for (std::uint8_t b : bytes) {
        crc = tableStep ? UpdateCRC16(crc, b) : bitwiseStep(crc, b);
    }
    return crc;
}

}  // namespace

TEST(Crc16, SingleStepsMatchTheReflectedPolynomial) {
    struct Case {
        std::uint16_t crc;
        std::uint8_t byte;
        std::uint16_t expected;
    };
    const Case cases[] = {
        {0x0000, 0x01, 0x1189},  // the table's entry 1
        {0x0000, 0x00, 0x0000}, {0x0000, 0x80, 0x8408},
        {0x0000, 0xFF, 0x0F78}, {0xFFFF, 0x00, 0x0F87},  // entry 0xFF, with the high byte 0xFF shifted in
        {0x1234, 0x34, 0x0012},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UpdateCRC16(c.crc, c.byte), c.expected) << std::hex << c.crc << " " << int(c.byte);
        EXPECT_EQ(bitwiseStep(c.crc, c.byte), c.expected) << "oracle " << std::hex << c.crc;
    }
}

TEST(Crc16, RunsAgreeWithBitwiseOracle) {
    std::mt19937 random(1234);
    std::vector<std::vector<std::uint8_t>> runs = {
        {},
        {0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39},
        std::vector<std::uint8_t>(126, 0xFF),  // an empty image block
        std::vector<std::uint8_t>(126, 0x00),
    };
    for (int n : {1, 2, 126, 1000}) {
        std::vector<std::uint8_t> bytes(n);
        for (auto& b : bytes) {
            b = static_cast<std::uint8_t>(random());
        }
        runs.push_back(bytes);
    }
    for (const auto& bytes : runs) {
        for (std::uint16_t start : {std::uint16_t{0}, std::uint16_t{0xFFFF}}) {
            EXPECT_EQ(run(start, bytes, true), run(start, bytes, false)) << bytes.size() << " bytes";
        }
    }
}

TEST(Crc16, CheckValueOfThePublishedParameterSet) {
    // Start 0, reflected in and out, no final XOR: the published check value of "123456789" is 0x2189.
    const QByteArray text("123456789");
    std::uint16_t crc = 0;
    for (char c : text) {
        crc = UpdateCRC16(crc, static_cast<std::uint8_t>(c));
    }
    EXPECT_EQ(crc, 0x2189);
}
