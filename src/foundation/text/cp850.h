#pragma once
// The language database keeps its texts in the DOS code page 850 (the "OEM" code page of the
// machines the database was made on); this is the one boundary between those bytes and QString.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>

namespace foundation::text {

QString fromCp850(QByteArrayView bytes);
QChar fromCp850Byte(std::uint8_t byte);

// Text to code page 850; characters the code page cannot hold become '?'. `ok`, when given, tells
// whether every character could be stored.
QByteArray toCp850(const QString& text, bool* ok = nullptr);

// Whether the character has a byte in code page 850.
bool isCp850(QChar c);

}  // namespace foundation::text
