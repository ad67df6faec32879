#pragma once
// Number texts of the device images' value texts and difference lists: fixed-point notation with a
// given number of decimals, at most 15 significant digits, and the decimal separator of the user's
// locale (QLocale(), the system locale unless the program set another).

#include <QString>

namespace foundation::util {

// The value with `decimals` decimals; a value with more than 15 digits before the point is written in
// scientific notation with 15 significant digits instead. NaN and the infinities read "NAN", "INF",
// "-INF".
QString fixedText(double value, int decimals = 2);

}  // namespace foundation::util
