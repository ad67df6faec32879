#pragma once
// The modem choice of the program settings, as the connections read it.

namespace logger::connect {

// A serial connection counts as a modem connection when the settings ask for the modem, name a modem
// entry and do not select TCP/IP (asked anew every time).
bool settingsUseModem();

}  // namespace logger::connect
