#include "foundation/time/duration_text.h"

namespace foundation::time {
namespace {

// A whole number of decimal digits only.
bool digitsOnly(const QString& text, int& value) {
    if (text.isEmpty() || text.size() > 9)
        return false;
    for (QChar c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    value = text.toInt();
    return true;
}

}  // namespace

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
    const std::int64_t total = std::int64_t{hours} * 3600 + minutes * 60 + seconds;
    return total > INT32_MAX ? 0 : static_cast<std::int32_t>(total);
}

}  // namespace foundation::time
