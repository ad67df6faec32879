#pragma once
// How the typed settings look as text in an INI file. Used by the settings helpers (ini.h) and by
// code that reads many keys from one IniDocument.

#include <QString>

#include <cstdint>
#include <optional>

namespace foundation::settings {

// A whole decimal number (optional sign, blanks around allowed) in the 32-bit range; nothing else.
std::optional<std::int32_t> parseIniLong(const QString& text);
// The low 16 bits of such a number, as the 16-bit settings read it (70000 -> 4464).
std::optional<std::int16_t> parseIniInteger(const QString& text);
// A finite number with "." or "," as decimal separator (the first "," counts as "."), independent of
// the process locale.
std::optional<double> parseIniFloat(const QString& text);

// Shortest text that reads back as the same double, with "." ("1.5", "1e+20").
QString formatIniFloat(double value);
// The same with its first "." replaced by "," ("1,5"): floats of files that travel between machines.
QString formatIniFloatComma(double value);

}  // namespace foundation::settings
