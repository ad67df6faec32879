#pragma once
// The event an alarm window writes for its alarm (kind 1 sensor break, 2 limit violation, 4 system
// failure), the texts it shows of it, and what it writes into the event when the alarm ends.

#include "events/store/event_record.h"
#include "foundation/app/alert_record.h"

#include <QString>

#include <cstdint>

namespace events::alarms {

// A zero-filled record: Time = the alarm's begin, channel, short text, description, kind, EndTime
// and the acknowledgment time no time, the sample kind, the validity tag, the pre-alarm flag; for a
// limit violation value, limits and decimals, for a system failure its failure and restart times.
EventRecord alarmEvent(const foundation::app::AlertRecord& record);

// Whether `held` is the event that was stored as `written`: the same alarm as the unacknowledged-alarms
// list tells alarms apart (kind, begin, channel, value and limits), whatever handle each has. A handle
// alone does not say it: the next document numbers its events afresh, and a file read back renumbers.
bool isSameAlarmEvent(const EventRecord& held, const EventRecord& written);

// A value with the alarm's decimals and a trailing blank ("%.<n>f "), with the system's decimal
// separator; "-" for the no-value marker.
QString alarmValueText(double value, int decimals);

// The values line of a limit violation: catalogue text 1212, whose six "%s" take value, unit, lower
// limit, unit, upper limit, unit in this order (the unit cut to 6 characters).
QString alarmValuesText(const foundation::app::AlertRecord& record, const QString& unit);

// The end of an alarm in its event. EndTime becomes the line's last-fired time unless that is no
// time. An acknowledgment made in the window itself also writes time, user and text (at the kind's
// offsets) and clears the carried-over mark; one made elsewhere was written there already.
void closeAlarmEvent(EventRecord& event, std::int32_t lastFired, bool acknowledgedHere, std::int32_t now,
                     const QString& user, const QString& text);

}  // namespace events::alarms
