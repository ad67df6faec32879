#pragma once
// Plugs the modem line's windows into the logic that needs them. Program entry, on the main thread,
// before the first connection opens:
//
//     logger::connect::ConnectionServices services = ...;
//     logger::connect::installModemLine(services);
//     logger::connect::InstallConnectionServices(services);

#include <QWidget>

#include "logger/connect/modem_dialler.h"
#include "logger/connect/services.h"

namespace logger::connect {

// The program's modem dialogue, with the modem monitor as its monitor, in the connection services;
// the phone book as the protocol engine's choice of a dial number.
void installModemLine(ConnectionServices& services);
// The program's modem dialogue.
TModemDialler& modemDialler();

// Offers the modem list with the current modem chosen and stores the choice made with OK
// ([CURRENTMODEM] MODEM).
void SetModem(QWidget* parent = nullptr);

}  // namespace logger::connect
