/*
 * Converts between seconds counted from midnight of 1 January 2060 (earlier moments are negative),
 * calendar fields, floating day values and texts. The way to calendar fields leads through
 * fieldsOf, which splits off whole days with a floored division and lets dateFromDayCount find the
 * date; the way back leads through ConvertDateTimeToSecs, which checks the date and joins the
 * parts. Both depend on m_offsetTime, which the constructor fills before any other call. The text
 * parsers check their fields and then hand them to these converters. The lock has to be recursive
 * because methods call one another while they hold it.
 */
#include "foundation/time/rlm.h"

#include <cmath>
#include <ctime>
#include <initializer_list>
#include <limits>
#include <optional>

namespace foundation::time {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

constexpr std::int64_t kMsPerDay = 86400000;

// Quotient rounded toward minus infinity (the built-in division truncates toward zero).
constexpr std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    // -1 / 86400 truncates to 0 with a remainder, and the signs differ, so the result is -1;
    // -86400 divides evenly and stays -1.
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Callers test the 64-bit result here before they narrow it. kInvalidTime itself passes, which
// does no harm because it is returned as the same value.
bool fitsScale(std::int64_t secs) {
    return secs >= kInvalidTime && secs <= std::numeric_limits<std::int32_t>::max();
}

// Writes `value` with at least `width` digits, zero padded.
void appendNumber(QString& out, std::uint64_t value, int width) {
    // The largest 64-bit value has 20 digits, so the buffer cannot overflow.
    char digits[24];
    int n = 0;
    do {
        // Digits come out lowest first, 2061 as 1, 6, 0, 2, and the last loop reads them
        // backwards. The do-while makes zero produce one digit.
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (int i = n; i < width; ++i) {
        out.append(QLatin1Char('0'));
    }
    while (n > 0) {
        out.append(QLatin1Char(digits[--n]));
    }
}

struct NumberField {
    std::int64_t value;  // never negative
    int width;
};

// Writes the fields zero padded and joined by `separator`: the date and time parts of every text form.
void appendJoined(QString& out, std::initializer_list<NumberField> fields, char separator) {
    bool first = true;
    for (const NumberField& field : fields) {
        if (!first) {
            out.append(QLatin1Char(separator));
        }
        first = false;
        appendNumber(out, static_cast<std::uint64_t>(field.value), field.width);
    }
}

// A field of a time text: digits only (surrounding blanks allowed), else nothing.
std::optional<int> parseField(const QString& text) {
    const QString t = text.trimmed();
    // Four digits at most keep the value below 10000, so the sum cannot overflow. A sign fails the
    // digit test below, so a result is never negative.
    if (t.isEmpty() || t.size() > 4) {
        return std::nullopt;
    }
    int value = 0;
    for (const QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return std::nullopt;
        }
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

// UTC offset (seconds east) that the local time zone gives the instant `utc`.
long utcOffsetAt(std::time_t utc, bool* isDst = nullptr) {
    // localtime_r fills this local record, whereas localtime would share one static buffer between
    // threads.
    std::tm tm{};
    localtime_r(&utc, &tm);
    // A negative tm_isdst means that the state is unknown; it counts as standard time.
    if (isDst != nullptr) {
        *isDst = tm.tm_isdst > 0;
    }
    return tm.tm_gmtoff;
}

// UTC offset of a local wall-clock reading given as if it were UTC. A reading that occurs twice (the
// hour repeated when summer time ends) takes standard time; one that never occurred (the hour skipped
// when it begins) takes the offset of standard time as well.
long utcOffsetOfLocal(std::int64_t localAsUtc) {
    struct Candidate {
        long offset;
        bool dst;
    };
    Candidate candidates[3];
    int count = 0;
    // The reading is not an instant yet, so its offset is unknown. Probing a day before and a day
    // after it collects the offsets on both sides of a clock change nearby.
    for (const std::int64_t probe : {localAsUtc - 86400, localAsUtc, localAsUtc + 86400}) {
        bool dst = false;
        const long offset = utcOffsetAt(static_cast<std::time_t>(probe), &dst);
        candidates[count++] = {offset, dst};
    }
    std::optional<Candidate> chosen;
    for (const Candidate& c : candidates) {
        bool dst = false;
        // Reading minus offset is the true instant if the zone really uses that offset there. With
        // a change from +2 h to +1 h at 01:00 UTC, the reading 02:30 passes for both: 00:30 UTC
        // has +2 h and 01:30 UTC has +1 h.
        if (utcOffsetAt(static_cast<std::time_t>(localAsUtc - c.offset), &dst) != c.offset) {
            continue;  // this offset does not produce the reading
        }
        // The first match stays unless it is summer time and this one is standard time, which
        // settles the repeated hour whatever the order of the candidates.
        if (!chosen || (chosen->dst && !dst)) {
            chosen = Candidate{c.offset, dst};
        }
    }
    if (chosen) {
        return chosen->offset;
    }
    // No candidate fits a skipped reading: with a change from +1 h to +2 h at 01:00 UTC, 02:30
    // less 1 h already has +2 h, and less 2 h still has +1 h.
    for (const Candidate& c : candidates) {
        if (!c.dst) {
            return c.offset;
        }
    }
    return candidates[0].offset;
}

}  // namespace

TRlm::TRlm() {
    // Without this the offset would stay 0 and every date would be worked out from the wrong
    // epoch.
    SetOffsetTime();
}

void TRlm::SetOffsetTime() {
    Lock lock(m_lock);
    // julian_day gives 24836.5 for this date, truncated to 24836. daysFrom1992To2060 adds the 1
    // back for the true distance of 24837 days.
    m_offsetTime = static_cast<std::int32_t>(std::trunc(julian_day(1, 2060, 1.0)));
}

void TRlm::setClockForTesting(Clock clock) {
    Lock lock(m_lock);
    m_clock = std::move(clock);
}

std::chrono::system_clock::time_point TRlm::now() {
    Lock lock(m_lock);
    // A plugged-in clock runs while the lock is held, so a slow one holds up other threads.
    return m_clock ? m_clock() : std::chrono::system_clock::now();
}

std::int32_t TRlm::TimeToSecs(int hour, int minute, int second) {
    Lock lock(m_lock);
    // Fields are not range checked: 1 hour and 90 minutes give 9000.
    return static_cast<std::int32_t>(std::int64_t{hour} * 3600 + std::int64_t{minute} * 60 + second);
}

std::int32_t TRlm::ConvertDateTimeToSecs(int month, int day, int second, int minute, int hour, int year) {
    Lock lock(m_lock);
    // The month has no test of its own; a bad one is caught only through what days_in_month
    // answers. The year is tested first to stay within the day table.
    if (year < kFirstTableYear || year > kLastTableYear || day < 1 || day > days_in_month(month, year)) {
        return kInvalidTime;
    }
    // This truncates the half day in the same way as the epoch offset, so the difference is in
    // whole days: 2 January 2060 gives 24837 - 24836 = 1.
    const auto dayNumber = static_cast<std::int64_t>(std::trunc(julian_day(month, year, day)));
    const std::int64_t secs = static_cast<std::int64_t>(hour) * 3600 +
                              static_cast<std::int64_t>(minute) * 60 + second +
                              (dayNumber - m_offsetTime) * kSecondsPerDay;
    return fitsScale(secs) ? static_cast<std::int32_t>(secs) : kInvalidTime;
}

TRlm::Fields TRlm::fieldsOf(std::int32_t secs) {
    Lock lock(m_lock);
    // Day and time of day must both round downward to belong together: -1 gives day -1 and second
    // 86399, which is 31 December 2059 23:59:59.
    const std::int64_t days = floorDiv(secs, kSecondsPerDay);
    const auto timeOfDay = static_cast<int>(Longmod(secs, kSecondsPerDay));
    const CivilDate date = dateFromDayCount(days + daysFrom1992To2060());
    return Fields{date.year, date.month, date.day, timeOfDay / 3600, timeOfDay / 60 % 60, timeOfDay % 60};
}

void TRlm::ConvertSecsToDateTime(std::int32_t secs, std::uint16_t& month, std::uint16_t& second,
                                 std::uint16_t& minute, std::uint16_t& hour, std::uint16_t& year,
                                 std::uint16_t& day) {
    Lock lock(m_lock);
    const Fields f = fieldsOf(secs);
    month = static_cast<std::uint16_t>(f.month);
    second = static_cast<std::uint16_t>(f.second);
    minute = static_cast<std::uint16_t>(f.minute);
    hour = static_cast<std::uint16_t>(f.hour);
    year = static_cast<std::uint16_t>(f.year);
    day = static_cast<std::uint16_t>(f.day);
}

TTimeRec TRlm::ReturnNumberRec(std::int32_t secs) {
    Lock lock(m_lock);
    TTimeRec rec{};
    ConvertSecsToDateTime(secs, rec.month, rec.second, rec.minute, rec.hour, rec.year, rec.day);
    return rec;
}

void TRlm::ConvertSecsToDateTimeValue(std::int32_t secs, double& value) {
    value = ConvertSecsToDateTimeValue(secs);
}

double TRlm::ConvertSecsToDateTimeValue(std::int32_t secs) {
    Lock lock(m_lock);
    return static_cast<double>(kDateValueOf1992 + daysFrom1992To2060()) +
           static_cast<double>(secs) / kSecondsPerDay;
}

std::int32_t TRlm::ConvertDateTimeValueToSecs(double value) {
    Lock lock(m_lock);
    // The bound keeps the cast and the day arithmetic below well inside 64 bits; the exact limit
    // of the scale is tested at the end.
    if (!std::isfinite(value) || std::abs(value) > 1e7) {
        return kInvalidTime;
    }
    // Whole days and the time of day rounded to the millisecond, milliseconds then dropped: a value
    // that is a hair below a whole second (as floating arithmetic leaves it) is still that second.
    auto day = static_cast<std::int64_t>(std::floor(value));
    std::int64_t ms = std::llround((value - static_cast<double>(day)) * kMsPerDay);
    if (ms >= kMsPerDay) {
        ++day;
        ms -= kMsPerDay;
    }
    const std::int64_t secs = (day - kDateValueOf1992 - daysFrom1992To2060()) * kSecondsPerDay + ms / 1000;
    return fitsScale(secs) ? static_cast<std::int32_t>(secs) : kInvalidTime;
}

double TRlm::ConvertSecsToTimeValue(std::int32_t secs) {
    Lock lock(m_lock);
    return static_cast<double>(Longmod(secs, kSecondsPerDay)) / kSecondsPerDay;
}

std::int32_t TRlm::ConvertTimeValueToSecs(double value) {
    Lock lock(m_lock);
    if (!std::isfinite(value)) {
        return kInvalidTime;
    }
    // Date part and sign are both dropped, so 3.25 and -0.25 each give 21600.
    const double fraction = std::abs(value - std::trunc(value));
    const std::int64_t ms = std::llround(fraction * kMsPerDay);
    // A fraction just below 1 can round up to 86400000 ms; the modulo turns that full day into 0.
    return static_cast<std::int32_t>(Longmod(ms / 1000, kSecondsPerDay));
}

void TRlm::SecsToTime(std::int32_t secs, int& hour, int& minute, int& second) {
    Lock lock(m_lock);
    const std::int64_t s = secs;
    hour = static_cast<int>(std::abs(s / 3600));
    const std::int64_t rest = s % 3600;
    minute = static_cast<int>(std::abs(rest / 60));
    second = static_cast<int>(std::abs(rest % 60));
}

std::int32_t TRlm::ReturnAsLong(double value) {
    Lock lock(m_lock);
    if (!std::isfinite(value)) {
        return kInvalidTime;
    }
    // Truncating before the comparison lets 2147483647.9 through as 2147483647. The cast is
    // undefined for a value out of range, so the test must precede it.
    const double whole = std::trunc(value);
    if (whole < std::numeric_limits<std::int32_t>::min() ||
        whole > std::numeric_limits<std::int32_t>::max()) {
        return kInvalidTime;
    }
    return static_cast<std::int32_t>(whole);
}

std::int32_t TRlm::GetMomentanesDatum() {
    Lock lock(m_lock);
    const std::time_t t =
        std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(now()));
    std::tm tm{};
    localtime_r(&t, &tm);
    // The tm record counts months from 0 and years from 1900. As local wall-clock time goes in,
    // the result steps back when summer time ends.
    return ConvertDateTimeToSecs(tm.tm_mon + 1, tm.tm_mday, tm.tm_sec, tm.tm_min, tm.tm_hour,
                                 tm.tm_year + 1900);
}

void TRlm::Set_GMD(std::int32_t secs) {
    Lock lock(m_lock);
    // A separate flag marks the time as held, so any value can be stored, 0 and kInvalidTime
    // included.
    m_heldTime = secs;
    m_held = true;
}

std::int32_t TRlm::GetTimeHolded() {
    Lock lock(m_lock);
    return m_held ? m_heldTime : GetMomentanesDatum();
}

double TRlm::NowUTC() {
    Lock lock(m_lock);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now().time_since_epoch()).count();
    // The difference of the two constants is the date value of 1 January 1970, where the system
    // clock starts counting.
    return static_cast<double>(kDateValueOf1992 - kUnixDayOf1992) + static_cast<double>(ms) / kMsPerDay;
}

double TRlm::GetDateTimeDiffToStandard() {
    Lock lock(m_lock);
    const std::time_t t = std::chrono::system_clock::to_time_t(now());
    return static_cast<double>(utcOffsetAt(t)) / kSecondsPerDay;
}

// --- texts ---

QString TRlm::ReturnDateTimeString(std::int32_t secs) {
    Lock lock(m_lock);
    const Fields f = fieldsOf(secs);
    QString out;
    out.reserve(19);
    // The methods below cut their parts out of this text by fixed positions: date at 0, year at 6,
    // time at 11. A change of layout or field width must be carried over to them.
    appendJoined(out, {{f.day, 2}, {f.month, 2}, {f.year, 4}}, '.');
    out.append(QLatin1Char(' '));
    appendJoined(out, {{f.hour, 2}, {f.minute, 2}, {f.second, 2}}, ':');
    return out;
}

QString TRlm::returnDateString4DigitYear(std::int32_t secs) {
    return ReturnDateTimeString(secs).left(10);
}

QString TRlm::returnDateStringLong(std::int32_t secs) {
    return ReturnDateTimeString(secs).left(10);
}

QString TRlm::returnDateString2DigitYear(std::int32_t secs) {
    // Removes the century: "12.03.2061" becomes "12.03.61".
    return ReturnDateTimeString(secs).left(10).remove(6, 2);
}

QString TRlm::ReturnLongYear(std::int32_t secs) {
    return ReturnDateTimeString(secs).mid(6, 4);
}

QString TRlm::ReturnTimeString(std::int32_t secs) {
    if (secs == kInvalidTime) {
        return {};
    }
    return ReturnDateTimeString(secs).mid(11, 8);
}

QString TRlm::returnMMSSPallund(std::int32_t secs) {
    return ReturnTimeString(secs);
}

QString TRlm::ReturnDateTimeStringZB(std::int32_t secs) {
    return ReturnDateTimeStringZB64(secs);
}

QString TRlm::ReturnDateTimeStringZB64(std::int64_t secs) {
    Lock lock(m_lock);
    if (secs == kInvalidTime) {
        return {};
    }
    // Days truncate toward zero and the rest keeps the sign: -90000 gives -1 and -3600, shown as
    // "-1/ 23:00:00". The rest can be formatted as a time stamp because the scale starts at
    // midnight.
    const std::int64_t days = secs / kSecondsPerDay;
    const auto rest = static_cast<std::int32_t>(secs % kSecondsPerDay);
    return QString::number(days) + QStringLiteral("/ ") + ReturnTimeString(rest);
}

QString TRlm::MakeZeitString(std::int64_t secs) {
    // Negating as unsigned also works for the smallest 64-bit value, whose positive counterpart
    // does not fit the signed type.
    const std::uint64_t magnitude =
        secs < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(secs) : static_cast<std::uint64_t>(secs);
    QString out;
    out.reserve(8);
    appendNumber(out, magnitude / 3600, 2);
    out.append(QLatin1Char(':'));
    appendNumber(out, magnitude % 3600 / 60, 2);
    out.append(QLatin1Char(':'));
    appendNumber(out, magnitude % 60, 2);
    return out;
}

std::int32_t TRlm::MakeZeitLong(const QString& text) {
    Lock lock(m_lock);
    // Only the first 8 characters count. Fields may have one digit: "7:05:09" gives 25509.
    const QString s = text.left(8);
    const qsizetype first = s.indexOf(QLatin1Char(':'));
    if (first < 0 || first > 2) {
        return kInvalidTime;
    }
    const qsizetype second = s.indexOf(QLatin1Char(':'), first + 1);
    if (second < 0) {
        return kInvalidTime;
    }
    const auto h = parseField(s.left(first));
    const auto m = parseField(s.mid(first + 1, second - first - 1));
    const auto sec = parseField(s.mid(second + 1, 2));
    if (!h || !m || !sec || *h >= 24 || *m >= 60 || *sec >= 60) {
        return kInvalidTime;
    }
    return TimeToSecs(*h, *m, *sec);
}

std::int32_t TRlm::MAkeLongFromString(const QString& text) {
    Lock lock(m_lock);
    QString s;
    for (const QChar c : text.left(19)) {
        if (c == QLatin1Char(' ') || c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('/') ||
            c == QLatin1Char(':')) {
            s.append(c);
        }
    }
    // Takes the next `n` characters and drops them with their separator.
    auto take = [&s](int n) {
        // Fields have a fixed width and the dropped separator is not compared: "05/03/2024" reads
        // like "05.03.2024", while "5.3.2024" yields "5." as the day and fails in parseField.
        const QString part = s.left(n);
        s.remove(0, n + 1);
        return part;
    };
    const QString dayText = take(2);
    const QString monthText = take(2);
    // A blank after two characters marks a short year: "24 06:07:08" takes "24" and makes it
    // "2024"; otherwise four characters are taken.
    const QString yearText =
        (s.size() > 2 && s.at(2) == QLatin1Char(' ')) ? return4DigitYear(take(2)) : take(4);
    const QString hourText = take(2);
    const QString minuteText = take(2);
    const QString secondText = s.left(2);

    const auto day = parseField(dayText);
    const auto month = parseField(monthText);
    const auto year = parseField(yearText);
    const auto hour = parseField(hourText);
    const auto minute = parseField(minuteText);
    const auto second = parseField(secondText);
    // The time fields are limited here because ConvertDateTimeToSecs adds them unchecked; it
    // checks the date itself.
    if (!day || !month || !year || !hour || !minute || !second || *hour >= 24 || *minute >= 60 ||
        *second >= 60) {
        return kInvalidTime;
    }
    return ConvertDateTimeToSecs(*month, *day, *second, *minute, *hour, *year);
}

QString TRlm::GetDateTimeInStandard(std::int32_t secs) {
    Lock lock(m_lock);
    const Fields f = fieldsOf(secs);
    // The reading as if it were UTC, in seconds of the POSIX clock.
    const std::int64_t localAsUtc =
        (static_cast<std::int64_t>(daysFrom1992To2060()) + kUnixDayOf1992) * kSecondsPerDay + secs;
    // The seconds are a local reading, so the offset is looked up by reading and not by instant.
    const long offset = utcOffsetOfLocal(localAsUtc);
    // The sign is written separately, since appendNumber takes no negative values: -12600 becomes
    // "-03:30".
    const std::int64_t magnitude = offset < 0 ? -static_cast<std::int64_t>(offset) : offset;

    QString out;
    out.reserve(25);
    appendJoined(out, {{f.year, 4}, {f.month, 2}, {f.day, 2}}, '-');
    out.append(QLatin1Char('T'));
    appendJoined(out, {{f.hour, 2}, {f.minute, 2}, {f.second, 2}}, ':');
    out.append(QLatin1Char(offset < 0 ? '-' : '+'));
    appendJoined(out, {{magnitude / 3600, 2}, {magnitude % 3600 / 60, 2}}, ':');
    return out;
}

QString TRlm::GetDateTimeForFileName(std::int32_t secs) {
    Lock lock(m_lock);
    const Fields f = fieldsOf(secs);
    QString out;
    out.reserve(19);
    appendJoined(out, {{f.year, 4}, {f.month, 2}, {f.day, 2}}, '-');
    out.append(QLatin1Char('_'));
    appendJoined(out, {{f.hour, 2}, {f.minute, 2}, {f.second, 2}}, '-');
    return out;
}

QString TRlm::return4DigitYear(const QString& yy) {
    const auto value = parseField(yy);
    // One digit, three digits or other text goes back as it came, blanks included, and is left to
    // the caller to judge.
    if (!value || yy.trimmed().size() != 2) {
        return yy;
    }
    QString out;
    appendNumber(out, static_cast<std::uint64_t>(*value < 96 ? 2000 + *value : 1900 + *value), 4);
    return out;
}

QString TRlm::LeadingZero(const QString& text) {
    // Only the length is looked at: "7" becomes "07", and an empty text stays empty.
    return text.size() == 1 ? QStringLiteral("0") + text : text;
}

TRlm& rlm() {
    // The language guarantees a single construction even if two threads make the first call
    // together.
    static TRlm instance;
    return instance;
}

}  // namespace foundation::time
