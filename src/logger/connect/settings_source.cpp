#include "logger/connect/settings_source.h"

#include "foundation/settings/ini.h"

namespace logger::connect {

QString readSettingString(const QString& section, const QString& key, const QString& def) {
    return foundation::settings::ReadIniString(section, key, def);
}

bool readSettingBool(const QString& section, const QString& key, bool def) {
    return foundation::settings::ReadIniBoolean(section, key, def);
}

bool settingsUseModem() {
    return readSettingBool("COMSETTINGS", "Modem", false) &&
           !readSettingString("CURRENTMODEM", "MODEM", "").isEmpty() &&
           !readSettingBool("COMSETTINGS", "TCPIP", false);
}

}  // namespace logger::connect
