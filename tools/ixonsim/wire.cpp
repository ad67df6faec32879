/*
 * Builds and checks the two trailers a byte sequence can carry, an additive sum or a CRC, on top
 * of little-endian integer access. The read functions do not check the length, so the caller must
 * make sure the bytes are there.
 */
#include "ixonsim/wire.h"

namespace ixonsim {

std::uint16_t sum16(QByteArrayView bytes) {
    unsigned sum = 0;
    for (char c : bytes)
        sum += static_cast<unsigned char>(c);
    return static_cast<std::uint16_t>(sum & 0xFFFF);
}

QByteArray withSum(QByteArray telegram) {
    // The sum is computed before the append changes the array: "?T" is 0x3F + 0x54 = 0x93, so 93
    // 00 follows.
    appendU16(telegram, sum16(telegram));
    return telegram;
}

bool sumOk(QByteArrayView telegram) {
    if (telegram.size() < 3)
        return false;
    return readU16(telegram, int(telegram.size()) - 2) == sum16(telegram.first(telegram.size() - 2));
}

std::uint16_t readU16(QByteArrayView b, int at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      (static_cast<unsigned char>(b[at + 1]) << 8));
}

std::int32_t readI32(QByteArrayView b, int at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return static_cast<std::int32_t>(v);
}

void appendU16(QByteArray& b, std::uint16_t v) {
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}

void appendI32(QByteArray& b, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

std::uint16_t crc16(QByteArrayView bytes) {
    std::uint16_t crc = 0;
    for (char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        // Lowest bit first: the single byte 0x01 gives 0x1189. Empty input gives 0.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0x8408 : crc >> 1;
    }
    return crc;
}

QByteArray hex(QByteArrayView bytes) {
    return bytes.toByteArray().toHex();
}

}  // namespace ixonsim
