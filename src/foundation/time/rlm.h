#pragma once
// The process-wide date/time service: conversions between the system time scale (time_scale.h),
// calendar fields, floating date-time values and texts, the current local time and the held cycle
// time that gives every line of one measurement cycle the same time stamp.
//
// The main thread and the cycle thread both call the service; every method runs under one
// re-entrant lock, so a formatter that calls a converter of the same thread does not block.

#include "foundation/time/time_scale.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>

namespace foundation::time {

// Calendar fields of one second of the scale, in the order the callers' records keep them.
struct TTimeRec {
    std::uint16_t month;
    std::uint16_t day;
    std::uint16_t year;
    std::uint16_t hour;
    std::uint16_t minute;
    std::uint16_t second;
};

class TRlm {
public:
    // Source of the current moment; the real system clock unless a test plugs in its own.
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    TRlm();
    TRlm(const TRlm&) = delete;
    TRlm& operator=(const TRlm&) = delete;

    // --- conversions (seconds always on the system time scale) ---

    // Calendar fields to seconds. A date outside 1992-2128 or a month or day that does not exist, or
    // a result beyond the end of the scale, gives kInvalidTime. Time fields are added as they are.
    std::int32_t ConvertDateTimeToSecs(int month, int day, int second, int minute, int hour, int year);
    void ConvertSecsToDateTime(std::int32_t secs, std::uint16_t& month, std::uint16_t& second,
                               std::uint16_t& minute, std::uint16_t& hour, std::uint16_t& year,
                               std::uint16_t& day);
    TTimeRec ReturnNumberRec(std::int32_t secs);

    // Seconds <-> floating date-time (days since 30 December 1899). A value that is no number or
    // lies outside the supported range gives kInvalidTime.
    void ConvertSecsToDateTimeValue(std::int32_t secs, double& value);
    double ConvertSecsToDateTimeValue(std::int32_t secs);
    std::int32_t ConvertDateTimeValueToSecs(double value);
    // The same two conversions under the names other parts of the system use.
    double ConvertSecsToDelphiDateTime(std::int32_t secs) { return ConvertSecsToDateTimeValue(secs); }
    std::int32_t ConvertDelphiDateTimeToSecs(double value) { return ConvertDateTimeValueToSecs(value); }

    // Time of day of a second as a floating value with date part 0, and back (0..86399).
    double ConvertSecsToTimeValue(std::int32_t secs);
    std::int32_t ConvertTimeValueToSecs(double value);

    std::int32_t TimeToSecs(int hour, int minute, int second);
    // Absolute values of the successive quotients: -3661 gives 1, 1, 1.
    void SecsToTime(std::int32_t secs, int& hour, int& minute, int& second);
    // Whole part, truncated toward zero; kInvalidTime when it does not fit the scale.
    std::int32_t ReturnAsLong(double value);

    // --- the clock ---

    // Current local wall-clock time in seconds, milliseconds dropped.
    std::int32_t GetMomentanesDatum();
    std::int32_t GMD() { return GetMomentanesDatum(); }
    // The cycle controller stores the cycle's time here at every cycle; nothing clears it.
    void Set_GMD(std::int32_t secs);
    // The held time once one was set, else the current time.
    std::int32_t GetTimeHolded();
    // Current UTC as floating date-time.
    double NowUTC();
    // Local time minus UTC now, as a fraction of a day.
    double GetDateTimeDiffToStandard();
    // Sets the epoch offset (the day number of 1 January 2060) from the day table.
    void SetOffsetTime();

    // --- texts (two-digit fields carry a leading zero) ---

    QString ReturnDateTimeString(std::int32_t secs);        // dd.mm.yyyy hh:nn:ss, any value
    QString returnDateString4DigitYear(std::int32_t secs);  // dd.mm.yyyy
    QString returnDateStringLong(std::int32_t secs);        // dd.mm.yyyy
    QString returnDateString2DigitYear(std::int32_t secs);  // dd.mm.yy
    QString ReturnLongYear(std::int32_t secs);              // yyyy
    QString ReturnTimeString(std::int32_t secs);            // hh:nn:ss; empty for kInvalidTime
    QString returnMMSSPallund(std::int32_t secs);           // hh:nn:ss; empty for kInvalidTime
    // Duration "days/ hh:nn:ss"; a negative remainder shows as the time of the day before
    // (-3600 gives "0/ 23:00:00"); empty for kInvalidTime.
    QString ReturnDateTimeStringZB(std::int32_t secs);
    QString ReturnDateTimeStringZB64(std::int64_t secs);
    // Duration hh:nn:ss, hours not wrapped at 24 and written with all their digits; the sign is
    // dropped.
    QString MakeZeitString(std::int64_t secs);
    // "hh:nn:ss" -> seconds of that time of day; kInvalidTime unless it is a valid time of day.
    std::int32_t MakeZeitLong(const QString& text);
    // "dd.mm.yy hh:nn:ss" or "dd.mm.yyyy hh:nn:ss" -> seconds; kInvalidTime for anything else.
    std::int32_t MAkeLongFromString(const QString& text);
    // ISO 8601 "yyyy-mm-ddThh:nn:ss+hh:nn" with the UTC offset that was valid at that local time
    // (in the repeated hour of the autumn change: standard time).
    QString GetDateTimeInStandard(std::int32_t secs);
    QString GetDateTimeForFileName(std::int32_t secs);  // yyyy-mm-dd_hh-nn-ss
    // Two-digit year to four digits: below 96 in 2000-2095, else in 1996-1999. A text that is no
    // two-digit number comes back unchanged.
    QString return4DigitYear(const QString& yy);
    QString LeadingZero(const QString& text);

    // Tests replace the clock; an empty function restores the system clock.
    void setClockForTesting(Clock clock);

private:
    struct Fields {
        int year, month, day, hour, minute, second;
    };
    Fields fieldsOf(std::int32_t secs);
    std::int64_t daysFrom1992To2060() const { return m_offsetTime + 1; }
    std::chrono::system_clock::time_point now();

    std::recursive_mutex m_lock;
    std::int32_t m_heldTime = 0;
    bool m_held = false;
    std::int32_t m_offsetTime = 0;
    Clock m_clock;
};

// The one service of the process, created on first use.
TRlm& rlm();

}  // namespace foundation::time
