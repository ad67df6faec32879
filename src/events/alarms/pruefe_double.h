#pragma once
// The number check of the threshold edit (`PruefeDouble`): trailing blanks are dropped; every
// character left must be a digit, "+", ",", "-" or "."; the first "," counts as "."; the whole text
// must then read as a decimal number. So "1,5" is 1.5 and an exponent ("1e3") is refused.

#include <QString>

#include <optional>

namespace events::alarms {

std::optional<double> PruefeDouble(const QString& text);

}  // namespace events::alarms
