#pragma once
// The rules of the formula entry window that need no window: how two formula texts are compared, the
// stored form of a typed formula, the alarm limit fields and the humidity formulas.

#include <QString>

#include <optional>

namespace measuring::formula {

// A formula line stores at most 50 characters: 49 before the ";".
inline constexpr int kFormulaBodyLength = 49;

// The text as two formulas are compared: every blank removed, cut before the first ";", upper case.
QString comparableFormula(const QString& text);

// The formula as a formula line stores it: the text with ";" appended unless it ends with one.
// A text with more than 49 characters before its first ";" is refused (nullopt): cutting it would
// make the line compute another formula than the one typed.
std::optional<QString> storedFormula(const QString& text);

// A limit field: only "+", ",", "-", ".", "0"-"9" (blanks at the end are dropped), the first "," is
// the decimal point, the whole text must convert. Empty: not set (the no-value marker). nullopt:
// refused.
std::optional<double> parseLimit(const QString& text);
// Whether the two limits fit: either not set, or the upper one not below the lower one.
bool limitsFit(double lower, double upper);
// The field text of a limit: two decimals, empty when not set.
QString limitText(double value);

// Humidity formula lines: kind 0 absolute humidity (g/m³), 1 mixing ratio (g/Kg), 2 dew point (°C).
// The formula "<humidity> AH <temperature>" (AHKG, TP); empty for an unknown kind or an empty name.
QString humidityFormula(const QString& humidity, const QString& temperature, int kind);
QString humidityUnit(int kind);

}  // namespace measuring::formula
