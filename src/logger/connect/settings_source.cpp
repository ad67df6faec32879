/*
 * Joins three settings into one answer; missing entries count as no modem wanted, no modem named
 * and TCP/IP not selected.
 */
#include "logger/connect/settings_source.h"

#include "foundation/settings/ini.h"

namespace logger::connect {

bool settingsUseModem() {
    using foundation::settings::ReadIniBoolean;
    return ReadIniBoolean("COMSETTINGS", "Modem", false) &&
           !foundation::settings::ReadIniString("CURRENTMODEM", "MODEM", "").isEmpty() &&
           !ReadIniBoolean("COMSETTINGS", "TCPIP", false);
}

}  // namespace logger::connect
