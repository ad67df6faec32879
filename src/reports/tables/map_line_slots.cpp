// Cutting the report period into slots.
#include "foundation/time/periods.h"
#include "foundation/time/rlm.h"
#include "reports/tables/map_line.h"

#include <algorithm>

namespace ft = foundation::time;

namespace reports::tables {
namespace {

// These constants are 64-bit so that adding a step near the end of the scale is computed without
// wrapping before the result is compared or narrowed.
constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 86400;
// The last second of the system time scale.
constexpr std::int64_t kScaleEnd = 2147483647;

QString twoDigits(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

ft::TTimeRec fieldsOf(std::int32_t secs) {
    return ft::rlm().ReturnNumberRec(secs);
}

QString dayLabel(std::int32_t secs) {
    const ft::TTimeRec f = fieldsOf(secs);
    return twoDigits(f.day) + QLatin1Char('.') + twoDigits(f.month) + QLatin1Char('.') +
           QString::number(f.year);
}

QString monthLabel(int month, int year) {
    return twoDigits(month) + QLatin1Char('/') + QString::number(year);
}

// Largest multiple of step not above t, and smallest multiple strictly above it (also below zero).
std::int64_t roundDown(std::int64_t t, std::int64_t step) {
    // C++ gives a negative remainder for a negative t, so step is added and the remainder taken
    // again. With t = -1 and step = 3600 it goes -1, 3599, 3599, and the result is -3600 rather
    // than 0.
    const std::int64_t rest = ((t % step) + step) % step;
    return t - rest;
}
std::int64_t strictlyAbove(std::int64_t t, std::int64_t step) {
    // A t already on the grid moves a full step: 7200 with step 3600 gives 10800.
    return roundDown(t, step) + step;
}

// The same day and time of day in the month `months` after (month, year); a day the month lacks
// becomes its last day.
std::int32_t sameTimeMonthsLater(const ft::TTimeRec& f, int months) {
    // The month index counts from zero so that division carries into the year: December (11) plus
    // 2 is 13, which gives month 2 and year + 1. Months must not be negative enough to take the
    // index below zero, since % would then give a month below 1.
    const int index = (f.month - 1) + months;
    const int month = index % 12 + 1;
    const int year = f.year + index / 12;
    const int day = std::min<int>(f.day, ft::days_in_month(month, year));
    // The argument order is month, day, second, minute, hour, year; a swapped pair of numbers
    // would still compile.
    return ft::rlm().ConvertDateTimeToSecs(month, day, f.second, f.minute, f.hour, year);
}

}  // namespace

// Both start and end belong to the slot, so the next one begins at end + 1. The value vectors are
// sized from columns() at this moment, so the columns must be settled before slots are built.
void tMapLine::addSlot(std::int32_t start, std::int32_t end, std::int32_t labelTime, const QString& label) {
    tResultRec r;
    r.Start = start;
    r.Ende = end;
    r.LabelTime = labelTime;
    r.Ausgabe = label.left(255);
    const auto n = static_cast<std::size_t>(columns());
    r.Prozent.assign(n, 0.0);
    r.Minimum.assign(n, ft::kNoValue);
    r.Maximum.assign(n, ft::kNoValue);
    r.Mittel.assign(n, ft::kNoValue);
    r.Summe.assign(n, ft::kNoValue);
    r.HasData.assign(n, false);
    slots_.push_back(std::move(r));
}

// Calendar-month slots from `from` (a time of day on some day) until `until`, labelled "mm/yyyy".
void tMapLine::monthSlots(std::int32_t from, std::int32_t until) {
    const ft::TTimeRec first = fieldsOf(from);
    std::int64_t start = from;
    for (int k = 1; start < until; ++k) {
        // Counting from the first slot, not the previous one, keeps the day of the month. From
        // 31.01.2024 the starts are 29.02. and then 31.03.; stepping from the previous slot would
        // stay on the 29th.
        const std::int32_t next = sameTimeMonthsLater(first, k);
        if (next == ft::kInvalidTime || next <= start) {
            break;  // beyond the end of the scale
        }
        const ft::TTimeRec f = fieldsOf(static_cast<std::int32_t>(start));
        addSlot(static_cast<std::int32_t>(start), next - 1, next - 1, monthLabel(f.month, f.year));
        start = next;
    }
}

// Rebuilds the slots from the definition's kind and dates, dropping the earlier ones first.
// Without a definition, or with an unknown report kind, the list stays empty.
void tMapLine::BelegeAuswerteliste() {
    slots_.clear();
    if (mrc_ == nullptr) {
        return;
    }
    ft::TRlm& rlm = ft::rlm();
    switch (mrc_->ReportTyp()) {
        case kDayReport: {
            const std::int32_t t0 = rlm.ConvertDateTimeValueToSecs(mrc_->StartDate());
            for (int k = 0; k < 24; ++k) {
                const std::int32_t start = t0 + static_cast<std::int32_t>(kHour) * k;
                const std::int32_t label = start + static_cast<std::int32_t>(kHour);
                const ft::TTimeRec f = fieldsOf(label);
                // An hour slot is named by its end, so the one ending at midnight reads "24:00"
                // instead of "00:00". The first slot is exempt: a day starting at 23:00 opens with
                // "00:00".
                const QString hour = f.hour == 0 && k > 0 ? QStringLiteral("24") : twoDigits(f.hour);
                addSlot(start, label - 1, label, hour + QLatin1Char(':') + twoDigits(f.minute));
            }
            break;
        }
        case kMonthReport: {
            std::int32_t first = 0;
            std::int32_t last = 0;
            ft::BuildMonthName(rlm.ConvertDateTimeValueToSecs(mrc_->StartDate()), first, last);
            for (std::int64_t t = first; t < last; t += kDay) {
                const auto end = static_cast<std::int32_t>(t + kDay - 1);
                addSlot(static_cast<std::int32_t>(t), end, end, dayLabel(end));
            }
            break;
        }
        case kYearReport: {
            const std::int32_t t0 = rlm.ConvertDateTimeValueToSecs(mrc_->StartDate());
            // The end is twelve months after the start, so a year report may begin on any day. Its
            // twelfth slot ends one second before this time, which stops the loop in monthSlots.
            const std::int32_t end = sameTimeMonthsLater(fieldsOf(t0), 12);
            monthSlots(t0, end == ft::kInvalidTime ? static_cast<std::int32_t>(kScaleEnd) : end);
            break;
        }
        case kFreeReport: {
            // Reversed dates are exchanged in the definition itself, so whoever reads it
            // afterwards sees them in order too.
            if (mrc_->StartDate() > mrc_->EndDate()) {
                const double start = mrc_->EndDate();
                mrc_->SetEndDate(mrc_->StartDate());
                mrc_->SetStartDate(start);
            }
            const std::int64_t s = rlm.ConvertDateTimeValueToSecs(mrc_->StartDate());
            const std::int64_t e = rlm.ConvertDateTimeValueToSecs(mrc_->EndDate());
            if (mrc_->ColumnType() == kMonthGrid) {
                const ft::TTimeRec fs = fieldsOf(static_cast<std::int32_t>(s));
                const ft::TTimeRec fe = fieldsOf(static_cast<std::int32_t>(e));
                // Whole months are covered: the start goes back to the first of its month and the
                // limit is the first of the month after the end. 15.01. to 03.03. gives slots for
                // January, February and March.
                const std::int32_t from = rlm.ConvertDateTimeToSecs(fs.month, 1, 0, 0, 0, fs.year);
                const ft::TTimeRec endMonth{fe.month, 1, fe.year, 0, 0, 0};
                const std::int32_t until = sameTimeMonthsLater(endMonth, 1);
                monthSlots(from, until == ft::kInvalidTime ? static_cast<std::int32_t>(kScaleEnd) : until);
                break;
            }
            // Any column type other than the day and month grids is cut into hours.
            const std::int64_t step = mrc_->ColumnType() == kDayGrid ? kDay : kHour;
            const std::int64_t until = std::min(strictlyAbove(e, step), kScaleEnd);
            // The last slot is the one that holds e. With e = 7200 and hourly steps, until is
            // 10800: the slot 7200 to 10799 fits, the next would end at 14399 and is left out. A
            // slot that would run past the end of the scale is dropped in the same way.
            for (std::int64_t t = roundDown(s, step); t + step - 1 <= until; t += step) {
                const auto start = static_cast<std::int32_t>(t);
                const auto label = static_cast<std::int32_t>(std::min(t + step, kScaleEnd));
                addSlot(start, static_cast<std::int32_t>(t + step - 1), label,
                        step == kDay ? dayLabel(start) : rlm.ReturnDateTimeString(label));
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace reports::tables
