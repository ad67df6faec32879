#pragma once
// Small number, text and colour helpers that the settings readers, the diagrams and the dialogs
// share.

#include "foundation/util/short_strings.h"

#include <QString>

#include <cstdint>
#include <span>

namespace foundation::settings {

// ---- numbers

double CelsiusToFahrenheit(double c);
double FahrenheitToCelsius(double f);
// The first "," counts as "."; a text that is no number gives 0.
double TextToFloat(const QString& text);
// The same for a zero-terminated Windows-1252 text.
double PCharToFloat(const char* text);
// A whole decimal number in a zero-terminated text; 0 when it is none.
std::int32_t PCharToInt(const char* text);
// 1 gives 10, 2 gives 100, anything else 1.
int FloatPower(int decimals);

// Put the two values in ascending order; equal values with lower set make a = b - 1.
void SwapInt(std::int16_t& a, std::int16_t& b, bool lower);
void SwapLong(std::int32_t& a, std::int32_t& b, bool lower);
void SwapDateTimes(double& a, double& b);
void SwapDouble(double& a, double& b);

// The smaller (takeMin) or the larger value.
int returnInt(int a, int b, bool takeMin);
// The same for times; when exactly one is the invalid-time marker the other is returned.
std::int32_t returnLong(std::int32_t a, std::int32_t b, bool takeMin);
// The same for values; when exactly one is the no-value marker 1.7e308 the other is returned.
double returnDouble(bool takeMin, double a, double b);

// Axis bounds rounded outwards to whole multiples of the step: the minimum down, the maximum up; the
// no-value marker stays. A step that is not a positive number leaves the bounds as they are.
double PasseMaxAn(double step, double max);
double PasseMinAn(double step, double min);
// Both; bounds that come out equal are widened by one step each way.
void PasseMinMaxAn(double& min, double& max, double step);

// Two time-axis settings records of the diagrams (62 bytes: start, end, main and auxiliary interval
// index, label format String[30], then flag bytes): 0 when they agree in start, end, both interval
// indexes, the label format and the flag bytes at offsets 43, 44, 48, 49 and 50; else -1. A record
// shorter than 51 bytes never agrees.
int AxisCompare(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);

// Seconds of the measuring cycle for the smallest storage rate of the loggers in milliseconds: at
// least 1 s, whole seconds.
std::int32_t CalcBrannorCycle(std::int32_t smallestStorageRateMs);

// Waits n ticks of 55 ms while the thread's events keep running (on the main thread a local event
// loop; on other threads a plain wait). Like every timer of the tick clock it ends once the clock has
// gone beyond its start tick plus n.
void DelayTicks(std::int64_t ticks);

// ---- colours (COLORREF values 0x00BBGGRR)

// The sixteen colours of the diagram palette: 0 black, 1 maroon, 2 green, 3 olive, 4 navy, 5 purple,
// 6 teal, 7 silver, 8 gray, 9 red, 10 lime, 11 yellow, 12 blue, 13 fuchsia, 14 aqua, others white.
std::uint32_t MapClColor(int index);
// The index of a palette colour (white 15); 0 for any other colour.
int MapToClrArray(std::uint32_t colour);

enum class SystemColour { ButtonHighlight, ButtonShadow };
// The bevel colours of a frame: highlight top left and shadow bottom right; kind 1 (lowered)
// exchanges them.
void AdjustColors(int kind, SystemColour& topLeft, SystemColour& bottomRight);

// ---- texts

// Upper case as the program's stored names are upper-cased ("ß" stays "ß").
QString Upper(const QString& text);
// Removes the last character when it is c / appends c unless the text ends with it.
using util::AddChar;
using util::DelChar;
// The same with the folder separator "/" (a trailing "\" of an older setting counts as one).
QString DelBackslash(const QString& text);
QString AddBackslash(const QString& text);
// "0" in front of a text shorter than 2 characters / until the text has width characters.
QString Leadzero(const QString& text);
QString FLeadZero(const QString& text, int width);
// Remove leading, trailing or both kinds of blanks.
QString DelFirstBlanks(const QString& text);
QString DelLastBlanks(const QString& text);
QString DelFirstAndLastBlanks(const QString& text);
// head = text before the first separator, tail = after it; without separator head is the text.
void seperateToStrings(QChar separator, const QString& text, QString& head, QString& tail);

// A duration h:mm:ss in seconds (hours not limited to 24); 0 unless hours, minutes and seconds are
// numbers and minutes and seconds at most 59.
std::int32_t MakeLongTimeNoCarry(const QString& text);

}  // namespace foundation::settings
