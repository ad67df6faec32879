#pragma once
// What the logger connections need from the rest of the program. The program entry fills these in;
// tests plug in fakes. Empty, nothing is shown and nothing is disabled; the running program fills every
// member (the program entry's start-up check names one left empty).

#include <QString>

#include <functional>

namespace logger::connect {

class TBasisConnection;

// Errors of opening and closing go to the program's message channel (foundation/app/user_messages.h).
struct ConnectionServices {
    // Disables (false) and enables again (true) every other window while all connections open or close.
    std::function<void(bool enabled)> enableOtherWindows;
    // Whether the program is restarting a measurement after an interruption; the serial-port server
    // then resets its serial port before the TCP connection opens.
    std::function<bool()> automaticRestart;
    // The modem dialogue on the open serial port of a modem connection: dialling after the port has
    // opened (raises eModemConnectError) and hanging up before it closes (eModemDisconnectError).
    // Without it the port is used without modem commands.
    std::function<void(TBasisConnection&)> connectModem;
    std::function<void(TBasisConnection&)> disconnectModem;
    // Whether the modem entry's no-carrier reply occurs in a text.
    std::function<bool(TBasisConnection&, const QString& text)> detectNoCarrier;

    // The slots above, for the start-up check of the wiring (foundation/app/slot_walk.h).
    template <class Walk>
    void listSlots(Walk& walk) const {
        walk.need("enableOtherWindows", enableOtherWindows);
        walk.need("automaticRestart", automaticRestart);
        walk.need("connectModem", connectModem);
        walk.need("disconnectModem", disconnectModem);
        walk.need("detectNoCarrier", detectNoCarrier);
    }
};

}  // namespace logger::connect
