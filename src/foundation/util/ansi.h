#pragma once
// The one boundary between QString and the 8-bit Windows-1252 texts of files, telegrams and records.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <span>

namespace foundation::util {

// Windows-1252 bytes to text. The five bytes that Windows-1252 leaves undefined map to the control
// characters of the same number, so every byte sequence survives a round trip.
QString fromAnsi(QByteArrayView bytes);
QChar fromAnsiByte(std::uint8_t byte);

// Text to Windows-1252 bytes; characters that the code page cannot hold become '?'.
QByteArray toAnsi(const QString& text);
// The same into out, cut to its size, without an allocation; answers the bytes written.
std::size_t toAnsiInto(QStringView text, std::span<char> out);
std::uint8_t toAnsiByte(QChar c);

// Single-byte upper-casing with Windows-1252 rules: a-z, the accented letters, š œ ž ÿ; "ß" stays "ß"
// (QString::toUpper would turn it into "SS" and break comparisons of stored names).
std::uint8_t upperAnsiByte(std::uint8_t byte);
QByteArray upperAnsi(QByteArray bytes);
QString upperAnsi(const QString& text);

// Stored String[N]: one length byte, then N character bytes. A length byte above N (a damaged file)
// is clamped to N when the text is read; the raw bytes themselves are left as they are.
QString readShortString(std::span<const std::uint8_t> field);
// Writes length byte and text, cut to the field's capacity (field.size() - 1). Bytes behind the text
// keep their previous contents: they belong to the stored record, which must travel unchanged.
void writeShortString(std::span<std::uint8_t> field, const QString& text);

// Fixed-width text of a device image: blank padded, no length byte, no terminator.
QString readFixedText(std::span<const std::uint8_t> field);
void writeFixedText(std::span<std::uint8_t> field, const QString& text);

}  // namespace foundation::util
