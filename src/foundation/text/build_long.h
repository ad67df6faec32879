#pragma once
// The key of a catalogue text, computed from its name.

#include <QString>

#include <cstdint>

namespace foundation::text {

// Hash of name + suffix (cut to 255 characters, taken as Windows-1252 bytes): starting from all 32
// bits set, for each byte c the value is shifted right by c mod 8 bits and multiplied by c.
// "" gives -1, "abc" gives 402622791; only the concatenation counts ("a" + "bc" = "abc").
std::int32_t BuildLong(const QString& name, const QString& suffix);

}  // namespace foundation::text
