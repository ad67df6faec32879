#include "events/alarms/alarm_settings.h"

#include "foundation/settings/ini.h"

namespace events::alarms {

bool alarmPlugInsOn() {
    return foundation::settings::ReadIniBoolean(QStringLiteral("GWL"), QStringLiteral("EMAIL"), false);
}

}  // namespace events::alarms
