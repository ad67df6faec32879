#pragma once
// Number texts of the device images' value texts and difference lists: fixed-point notation with a
// given number of decimals, at most 15 significant digits, and the decimal separator of the user's
// locale (QLocale(), the system locale unless the program set another).

#include <QString>

#include <cstddef>
#include <string>
#include <string_view>

namespace foundation::util {

// The value with `decimals` decimals; a value with more than 15 digits before the point is written in
// scientific notation with 15 significant digits instead. NaN and the infinities read "NAN", "INF",
// "-INF".
QString fixedText(double value, int decimals = 2);

// The characters of QString::number(value, 'f', decimals), with `point` in place of ".", appended
// to out. A sample's value (below 2^52 once scaled, at most 9 decimals) is worked out here without
// a QString, which a writer of millions of numbers notices; any other goes through Qt.
void appendFixedNumber(std::string& out, double value, int decimals, std::string_view point = ".");

// The most characters writeFixedNumber writes.
inline constexpr std::size_t kFixedNumberChars = 40;

// appendFixedNumber's text of a sample's value written at `at` (room for kFixedNumberChars), for a
// writer that builds its rows in place; answers the text's end. Answers nullptr and writes nothing
// for a value that needs Qt (appendFixedNumber writes those too).
char* writeFixedNumber(char* at, double value, int decimals, std::string_view point = ".");

}  // namespace foundation::util
