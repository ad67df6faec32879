/*
 * Finds the day, week or month that holds a given second, or the one before it, and names the
 * current one for use as a file name. A span is worked out in 64 bits from the start of its day,
 * week or month and then passes through storeSpan, which fits it into the 32-bit scale. Both ends
 * are inclusive: end is the last second of the period, not the first of the next.
 */
#include "foundation/time/periods.h"

#include "foundation/time/calendar.h"
#include "foundation/time/rlm.h"
#include "foundation/time/time_scale.h"

#include <limits>

namespace foundation::time {

namespace {

constexpr std::int64_t kWeekSeconds = 7 * std::int64_t{kSecondsPerDay};

// Stores a span computed in 64 bits into the 32-bit scale.
void storeSpan(std::int64_t first, std::int64_t last, std::int32_t& start, std::int32_t& end) {
    // A period that begins before the scale does is given up as a whole, with both ends
    // kInvalidTime; one that merely runs past the upper limit keeps its start and is cut at the
    // largest value.
    if (first < std::numeric_limits<std::int32_t>::min()) {
        start = end = kInvalidTime;
        return;
    }
    start = static_cast<std::int32_t>(first);
    end = static_cast<std::int32_t>(std::min<std::int64_t>(last, std::numeric_limits<std::int32_t>::max()));
}

std::int64_t startOfDay(std::int32_t secs) {
    return secs - Longmod(secs, kSecondsPerDay);
}

std::int64_t startOfWeek(std::int32_t secs) {
    // Days since 1 January 1992 give the weekday; Monday is index 1 with Sunday first.
    const double value = rlm().ConvertSecsToDateTimeValue(secs);
    const auto daysSince1992 = static_cast<std::int64_t>(value) - kDateValueOf1992;
    // Turns an index with Sunday first into days since Monday: Monday 1 gives 0, Wednesday 3 gives
    // 2 and Sunday 0 gives 6, so a Sunday closes its week.
    const int sinceMonday = (weekdayOfDayCount(daysSince1992) + 6) % 7;
    return startOfDay(secs) - sinceMonday * std::int64_t{kSecondsPerDay};
}

struct MonthStart {
    std::int64_t start;
    int month;
    int year;
};

MonthStart startOfMonth(std::int32_t secs) {
    const TTimeRec rec = rlm().ReturnNumberRec(secs);
    // On the 15th, 14 whole days are taken off the start of the day, which leads to the 1st.
    return MonthStart{startOfDay(secs) - (rec.day - 1) * std::int64_t{kSecondsPerDay}, rec.month, rec.year};
}

QString twoDigits(int value) {
    return QString::number(value % 100).rightJustified(2, QLatin1Char('0'));
}

}  // namespace

QString BuildDayname(std::int32_t secs, std::int32_t& start, std::int32_t& end) {
    const std::int64_t first = startOfDay(secs);
    storeSpan(first, first + kSecondsPerDay - 1, start, end);
    const QString date = rlm().returnDateString2DigitYear(secs);  // dd.mm.yy
    // Puts the year first, so that names sort by date within a century: 05.03.24 becomes 24_03_05.
    return date.mid(6, 2) + QLatin1Char('_') + date.mid(3, 2) + QLatin1Char('_') + date.left(2);
}

QString BuildWeekName(std::int32_t secs, std::int32_t& start, std::int32_t& end) {
    int year = 0;
    // The year has to be the one the week belongs to, not that of the date: 31 December 2024 gives
    // 25_01_W, with a span that starts on Monday, 30 December 2024.
    const int week = dateWeekOfYearVN(year, rlm().ConvertSecsToDateTimeValue(secs));
    const std::int64_t first = startOfWeek(secs);
    storeSpan(first, first + kWeekSeconds - 1, start, end);
    return twoDigits(year) + QLatin1Char('_') + twoDigits(week) + QStringLiteral("_W");
}

QString BuildMonthName(std::int32_t secs, std::int32_t& start, std::int32_t& end) {
    const MonthStart m = startOfMonth(secs);
    // The length comes from the calendar, so February 2024 spans 29 days.
    storeSpan(m.start, m.start + days_in_month(m.month, m.year) * std::int64_t{kSecondsPerDay} - 1, start,
              end);
    return twoDigits(m.year) + QLatin1Char('_') + twoDigits(m.month) + QStringLiteral("_M");
}

QString ErmittleDateiname(int kind, std::int32_t secs, std::int32_t& start, std::int32_t& end) {
    switch (kind) {
        case kPeriodWeek:
            return BuildWeekName(secs, start, end);
        case kPeriodMonth:
            return BuildMonthName(secs, start, end);
        // Any other kind counts as a day; ErmittleStartDesVorherigenIntervalls falls back the same
        // way, which keeps the two in step.
        default:
            return BuildDayname(secs, start, end);
    }
}

// Gives the whole day before the one that holds secs, not the current day.
void ErmittleStartdesTages(std::int32_t secs, std::int32_t& start, std::int32_t& end) {
    const std::int64_t first = startOfDay(secs) - kSecondsPerDay;
    storeSpan(first, first + kSecondsPerDay - 1, start, end);
}

void ErmittleStartDerWoche(std::int32_t secs, std::int32_t& start, std::int32_t& end) {
    const std::int64_t first = startOfWeek(secs) - kWeekSeconds;
    storeSpan(first, first + kWeekSeconds - 1, start, end);
}

void ErmittleStartDesMonats(std::int32_t secs, std::int32_t& start, std::int32_t& end) {
    const MonthStart m = startOfMonth(secs);
    // January steps back to December of the year before. The year matters for the length too: from
    // March 2024 the span is the 29 days of February 2024, ending one second before 1 March.
    const int month = m.month == 1 ? 12 : m.month - 1;
    const int year = m.month == 1 ? m.year - 1 : m.year;
    const std::int64_t span = days_in_month(month, year) * std::int64_t{kSecondsPerDay};
    storeSpan(m.start - span, m.start - 1, start, end);
}

void ErmittleStartDesVorherigenIntervalls(int kind, std::int32_t secs, std::int32_t& start,
                                          std::int32_t& end) {
    switch (kind) {
        case kPeriodWeek:
            ErmittleStartDerWoche(secs, start, end);
            break;
        case kPeriodMonth:
            ErmittleStartDesMonats(secs, start, end);
            break;
        default:
            ErmittleStartdesTages(secs, start, end);
            break;
    }
}

}  // namespace foundation::time
