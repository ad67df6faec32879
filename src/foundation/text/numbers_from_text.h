#pragma once
// Numbers read from texts the way the settings read them; a text that is no number gives 0.

#include <QString>

#include <cstdint>

namespace foundation::text {

// The first "," counts as "."; a text that is no number gives 0.
double TextToFloat(const QString& text);
// The same for a zero-terminated Windows-1252 text.
double PCharToFloat(const char* text);
// A whole decimal number in a zero-terminated text; 0 when it is none.
std::int32_t PCharToInt(const char* text);

}  // namespace foundation::text
