#pragma once
// Catalogue texts of the modem line, the modem database and the phone book.

#include "logger/connect/connection_errors.h"

namespace logger::connect {

inline constexpr ConnectText kTextModemInitFailed{1981, "StResModemError2"};
inline constexpr ConnectText kTextModemConfigureFailed{1982, "StResModemError3"};
inline constexpr ConnectText kTextModemInitRejected{1983, "StResModemError4"};
inline constexpr ConnectText kTextModemConfigureRejected{1984, "StResModemError5"};
inline constexpr ConnectText kTextModemDelayed{1985, "StResModemError6"};
inline constexpr ConnectText kTextModemNoCarrier{1986, "StResModemError7"};
inline constexpr ConnectText kTextModemDialCancelled{1987, "StResModemError8"};
inline constexpr ConnectText kTextModemNoConnection{1988, "StResModemError9"};
inline constexpr ConnectText kTextModemHangUpFailed{1991, "StResModemClose"};
// A number that cannot follow a dial command (it has no number of its own in the catalogue).
inline constexpr ConnectText kTextModemNumberRefused{0, "StResModemNumberRefused"};
inline constexpr ConnectText kTextModemConnected{1227, "StResModemConnection"};
inline constexpr ConnectText kTextDialTime{1999, "StResDialtime"};

inline constexpr ConnectText kTextConfirmDelete{1206, "StResDelBestaetigenText"};
inline constexpr ConnectText kTextModemNameRequired{1207, "StResModemNameRequired"};
inline constexpr ConnectText kTextModemAlreadyExists{1208, "StResModemAlreadyExists"};
inline constexpr ConnectText kTextNameRequired{1209, "StResNameRequired"};
inline constexpr ConnectText kTextNumberRequired{1210, "StResNumberRequired"};
inline constexpr ConnectText kTextNameAlreadyExists{1211, "StResNameAlreadyExists"};

}  // namespace logger::connect
