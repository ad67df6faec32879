/*
 * Asks the settings accessor anew at each call, keeping no copy.
 */
#include "events/alarms/alarm_settings.h"

#include "foundation/settings/accessors.h"

namespace events::alarms {

bool alarmPlugInsOn() {
    return foundation::settings::readAlarmPlugIns();
}

}  // namespace events::alarms
