#include "foundation/time/stamp_text.h"

#include "foundation/time/rlm.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace foundation::time {

namespace {

// Writes value, which is below 10^width, as exactly width digits.
char* putDigits(char* at, unsigned value, int width) {
    for (int i = width - 1; i >= 0; --i) {
        at[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    return at + width;
}

// hh:nn:ss, each with a leading zero.
char* putTimeOfDay(char* at, unsigned hour, unsigned minute, unsigned second) {
    at = putDigits(at, hour, 2);
    *at++ = ':';
    at = putDigits(at, minute, 2);
    *at++ = ':';
    return putDigits(at, second, 2);
}

// The sign first, then zeros up to 3 characters in all, then the digits.
char* putMilliseconds(char* at, std::int32_t ms) {
    const std::uint32_t magnitude =
        ms < 0 ? 0u - static_cast<std::uint32_t>(ms) : static_cast<std::uint32_t>(ms);
    std::array<char, 10> digits;  // only the bytes written are read
    const auto count = static_cast<int>(
        std::to_chars(digits.data(), digits.data() + digits.size(), magnitude).ptr - digits.data());
    if (ms < 0)
        *at++ = '-';
    for (int shown = count + (ms < 0 ? 1 : 0); shown < 3; ++shown)
        *at++ = '0';
    return std::copy_n(digits.data(), count, at);
}

}  // namespace

std::size_t StampTextWriter::write(const TimeStamp& stamp, std::span<char, kStampTextChars> out) {
    char* at = out.data();
    if (!stamp.zeroBased) {
        const auto second = static_cast<unsigned>(Longmod(stamp.secs, kSecondsPerDay));
        const std::int64_t day = (std::int64_t{stamp.secs} - second) / kSecondsPerDay;
        if (day != day_) {
            const TTimeRec f = rlm().ReturnNumberRec(stamp.secs);
            char* date = putDigits(date_.data(), f.day, 2);
            *date++ = '.';
            date = putDigits(date, f.month, 2);
            *date++ = '.';
            putDigits(date, f.year, 4);
            day_ = day;
        }
        at = std::copy(date_.begin(), date_.end(), at);
        *at++ = ' ';
        at = putTimeOfDay(at, second / 3600, second / 60 % 60, second % 60);
    } else if (stamp.secs != kInvalidTime) {
        // Whole days counted toward zero, then the time of day of what is left: a negative rest shows
        // as the time of the day before.
        at = std::to_chars(at, out.data() + out.size(), stamp.secs / kSecondsPerDay).ptr;
        *at++ = '/';
        *at++ = ' ';
        const auto second = static_cast<unsigned>(Longmod(stamp.secs % kSecondsPerDay, kSecondsPerDay));
        at = putTimeOfDay(at, second / 3600, second / 60 % 60, second % 60);
    }
    if (stamp.ms != kInvalidTime) {
        *at++ = '.';
        at = putMilliseconds(at, stamp.ms);
    }
    return static_cast<std::size_t>(at - out.data());
}

std::size_t writeStampText(const TimeStamp& stamp, std::span<char, kStampTextChars> out) {
    return StampTextWriter().write(stamp, out);
}

}  // namespace foundation::time
