/*
 * Apart from the tick wait, the functions here work from their arguments alone and keep no state,
 * so they can be called in any order. Input that cannot be used is answered with a plain value,
 * such as 0, white or the unchanged argument, and not with an error. The marker values for a
 * missing time or number are compared exactly and dealt with before any comparison or rounding,
 * which would otherwise treat them as ordinary numbers.
 */
#include "foundation/settings/accessors_helpers.h"

#include "foundation/settings/ini_values.h"
#include "foundation/util/ansi.h"
#include "foundation/time/markers.h"
#include "foundation/time/time_scale.h"
#include "platform/event_wait.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

namespace foundation::settings {
namespace {

using time::kInvalidTime;
using time::kNoValue;

constexpr std::array<std::uint32_t, 16> kPalette = {
    0x000000,  // black
    0x000080,  // maroon
    0x008000,  // green
    0x008080,  // olive
    0x800000,  // navy
    0x800080,  // purple
    0x808000,  // teal
    0xC0C0C0,  // silver
    0x808080,  // gray
    0x0000FF,  // red
    0x00FF00,  // lime
    0x00FFFF,  // yellow
    0xFF0000,  // blue
    0xFF00FF,  // fuchsia
    0xFFFF00,  // aqua
    0xFFFFFF,  // white
};

// The axis helpers divide by the step, so zero, negative, infinite and NaN steps are all turned
// away here.
bool usableStep(double step) {
    return std::isfinite(step) && step > 0;
}

// A whole number of decimal digits only.
bool digitsOnly(const QString& text, int& value) {
    // Nine digits reach at most 999999999, which fits an int, so the conversion below cannot
    // overflow. A sign or a blank fails the digit test.
    if (text.isEmpty() || text.size() > 9)
        return false;
    for (QChar c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    value = text.toInt();
    return true;
}

template <typename T>
T pick(T a, T b, bool takeMin) {
    return takeMin ? std::min(a, b) : std::max(a, b);
}

}  // namespace

double CelsiusToFahrenheit(double c) {
    return c * 1.8 + 32;
}
double FahrenheitToCelsius(double f) {
    return (f - 32) * 0.5555555555555556;
}

double TextToFloat(const QString& text) {
    return parseIniFloat(text).value_or(0);
}

double PCharToFloat(const char* text) {
    if (!text)
        return 0;
    return TextToFloat(util::fromAnsi(QByteArrayView(text, static_cast<qsizetype>(std::strlen(text)))));
}

std::int32_t PCharToInt(const char* text) {
    if (!text)
        return 0;
    bool ok = false;
    // A text such as "12a" or a number beyond the int range leaves ok false and so gives 0; blanks
    // around the number do no harm.
    const int value = QByteArray(text).trimmed().toInt(&ok);
    return ok ? value : 0;
}

int FloatPower(int decimals) {
    if (decimals == 1)
        return 10;
    if (decimals == 2)
        return 100;
    return 1;
}

void SwapInt(std::int16_t& a, std::int16_t& b, bool lower) {
    if (a > b)
        std::swap(a, b);
    // Tested after the exchange, so 5 and 5 become 4 and 5 when lower is set, while 7 and 3 only
    // become 3 and 7.
    if (a == b && lower)
        a = static_cast<std::int16_t>(b - 1);
}

void SwapLong(std::int32_t& a, std::int32_t& b, bool lower) {
    if (a > b)
        std::swap(a, b);
    if (a == b && lower)
        a = b - 1;
}

void SwapDateTimes(double& a, double& b) {
    if (a > b)
        std::swap(a, b);
}

void SwapDouble(double& a, double& b) {
    if (a > b)
        std::swap(a, b);
}

int returnInt(int a, int b, bool takeMin) {
    return pick(a, b, takeMin);
}

std::int32_t returnLong(std::int32_t a, std::int32_t b, bool takeMin) {
    // The marker is sorted out before pick, which would compare it like a real time and might
    // return it in place of the valid one.
    if (a == kInvalidTime)
        return b;  // the marker when both are
    if (b == kInvalidTime)
        return a;
    return pick(a, b, takeMin);
}

double returnDouble(bool takeMin, double a, double b) {
    if (a == kNoValue)
        return b;
    if (b == kNoValue)
        return a;
    return pick(a, b, takeMin);
}

double PasseMaxAn(double step, double max) {
    if (max == kNoValue || !usableStep(step))
        return max;
    // A maximum of 7.2 with step 2.5 is 2.88 steps, rounded up to 3, so 7.5. For -0.3 with step 1
    // std::ceil gives -0, which the addition turns into 0.
    return std::ceil(max / step) * step + 0.0;  // + 0.0: no "-0" on an axis
}

double PasseMinAn(double step, double min) {
    if (min == kNoValue || !usableStep(step))
        return min;
    // Rounds towards minus infinity, not towards zero: -7.2 with step 2.5 gives -3 steps, so -7.5.
    return std::floor(min / step) * step + 0.0;
}

void PasseMinMaxAn(double& min, double& max, double step) {
    min = PasseMinAn(step, min);
    max = PasseMaxAn(step, max);
    // Bounds of 5 and 5 with step 2.5 stay equal after rounding and become 2.5 and 7.5. The step
    // is tested again because a NaN step would otherwise spoil both bounds.
    if (min == max && usableStep(step)) {
        min -= step;
        max += step;
    }
}

int AxisCompare(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    constexpr std::size_t kCompared = 51;
    constexpr std::size_t kTitle = 12;
    constexpr std::size_t kTitleCapacity = 30;
    // Must come before any access: the highest offset read below is 50, and the label text ends
    // before offset 43.
    if (a.size() < kCompared || b.size() < kCompared)
        return -1;
    // start, end and the two interval indexes
    if (!std::equal(a.begin(), a.begin() + kTitle, b.begin()))
        return -1;
    // The byte at offset 12 holds the text length. Capping it at 30 keeps the comparison inside
    // the text field even if the byte says 200, and characters behind the stated length are
    // ignored.
    const std::size_t length = std::min<std::size_t>(a[kTitle], kTitleCapacity);
    if (a[kTitle] != b[kTitle] ||
        !std::equal(a.begin() + kTitle + 1, a.begin() + kTitle + 1 + length, b.begin() + kTitle + 1)) {
        return -1;
    }
    // Offsets 45 to 47 take no part, so records that differ only there still agree.
    for (std::size_t flag : {43, 44, 48, 49, 50}) {
        if (a[flag] != b[flag])
            return -1;
    }
    return 0;
}

std::int32_t CalcBrannorCycle(std::int32_t smallestStorageRateMs) {
    // The lower limit is applied before the division, so 0 or a negative rate gives 1; 2500 ms
    // gives 2, the fraction being dropped.
    return std::max<std::int32_t>(smallestStorageRateMs, 1000) / 1000;
}

void DelayTicks(std::int64_t ticks) {
    platform::waitTicks(ticks);
}

std::uint32_t MapClColor(int index) {
    return index >= 0 && index < static_cast<int>(kPalette.size()) ? kPalette[static_cast<std::size_t>(index)]
                                                                   : kPalette.back();
}

int MapToClrArray(std::uint32_t colour) {
    const auto it = std::find(kPalette.begin(), kPalette.end(), colour);
    // Black and an unknown colour both give 0, so a result of 0 does not show that the colour is
    // in the palette.
    return it == kPalette.end() ? 0 : static_cast<int>(it - kPalette.begin());
}

void AdjustColors(int kind, SystemColour& topLeft, SystemColour& bottomRight) {
    topLeft = SystemColour::ButtonHighlight;
    bottomRight = SystemColour::ButtonShadow;
    if (kind == 1)
        std::swap(topLeft, bottomRight);
}

QString Upper(const QString& text) {
    return util::upperAnsi(text);
}

QString DelBackslash(const QString& text) {
    // Takes off one separator only: "a//" becomes "a/", and "/" becomes empty.
    return text.endsWith('/') || text.endsWith('\\') ? text.chopped(1) : text;
}

QString AddBackslash(const QString& text) {
    return text.endsWith('/') || text.endsWith('\\') ? text : text + '/';
}

QString Leadzero(const QString& text) {
    return FLeadZero(text, 2);
}

QString FLeadZero(const QString& text, int width) {
    // A longer text is never cut: with width 4, "7" becomes "0007" and "12345" stays. The test
    // also keeps the fill count from going negative.
    return text.size() >= width ? text : QString(width - text.size(), '0') + text;
}

QString DelFirstBlanks(const QString& text) {
    qsizetype i = 0;
    // Only the space character counts as a blank; tabs stay.
    while (i < text.size() && text[i] == ' ')
        ++i;
    return text.mid(i);
}

QString DelLastBlanks(const QString& text) {
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == ' ')
        --n;
    return text.left(n);
}

QString DelFirstAndLastBlanks(const QString& text) {
    return DelLastBlanks(DelFirstBlanks(text));
}

void seperateToStrings(QChar separator, const QString& text, QString& head, QString& tail) {
    const qsizetype at = text.indexOf(separator);
    // Only the first separator splits, so "a;b;c" gives "a" and "b;c". head is written before tail
    // is taken from text, so head and text must not be the same object.
    head = at < 0 ? text : text.left(at);
    tail = at < 0 ? QString() : text.mid(at + 1);
}

std::int32_t MakeLongTimeNoCarry(const QString& text) {
    const qsizetype first = text.indexOf(':');
    const qsizetype second = first < 0 ? -1 : text.indexOf(':', first + 1);
    if (second < 0)
        return 0;
    int hours = 0, minutes = 0, seconds = 0;
    // All digits of the hours: durations of 100 h and more are written with all of theirs.
    if (!digitsOnly(text.left(first), hours) ||
        !digitsOnly(text.mid(first + 1, second - first - 1), minutes) ||
        !digitsOnly(text.mid(second + 1, 2), seconds)) {
        return 0;
    }
    if (minutes > 59 || seconds > 59)
        return 0;
    // Computed in 64 bits because nine-digit hours times 3600 exceed 32 bits. "100:05:30" gives
    // 360000 + 300 + 30 = 360330; the largest duration that fits is 596523:14:07.
    const std::int64_t total = std::int64_t{hours} * 3600 + minutes * 60 + seconds;
    return total > INT32_MAX ? 0 : static_cast<std::int32_t>(total);
}

}  // namespace foundation::settings
