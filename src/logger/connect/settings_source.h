#pragma once
// The program settings the connections read (section COMSETTINGS and the modem choice). Reads never
// raise: a missing key gives the default.

#include <QString>

namespace logger::connect {

QString readSettingString(const QString& section, const QString& key, const QString& def);
bool readSettingBool(const QString& section, const QString& key, bool def);

// A serial connection counts as a modem connection when the settings ask for the modem, name a modem
// entry and do not select TCP/IP (asked anew every time).
bool settingsUseModem();

}  // namespace logger::connect
