#pragma once
// The simulator's own reading and writing of Ixon telegrams. It is written apart from the program's
// telegram code on purpose: a misreading of the byte layout in one of them then shows up as a failed
// exchange instead of hiding in both.

#include <QByteArray>

#include <cstdint>

namespace ixonsim {

// 16-bit additive sum of the bytes.
std::uint16_t sum16(QByteArrayView bytes);

// Appends the little-endian sum of all bytes so far.
QByteArray withSum(QByteArray telegram);

// Whether the last two bytes are the sum of the ones before.
bool sumOk(QByteArrayView telegram);

std::uint16_t readU16(QByteArrayView bytes, int offset);
std::int32_t readI32(QByteArrayView bytes, int offset);
void appendU16(QByteArray& bytes, std::uint16_t value);
void appendI32(QByteArray& bytes, std::int32_t value);

// CRC-16 of the device blocks: reflected polynomial 0x8408, start 0, no final step.
std::uint16_t crc16(QByteArrayView bytes);

// Bytes as lower-case hex without separators, and back.
QByteArray hex(QByteArrayView bytes);

}  // namespace ixonsim
