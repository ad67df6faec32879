#pragma once
// The protocol engine on its own connection manager, as a test opens it towards a simulator: a
// stand-in for the serial-port server's reset port, the engine destroyed before its manager.
// `nameSerialLink` sets the program's serial link to a simulator's pseudo-terminal (no modem); the
// settings are written before the engine is made.

#include "foundation/settings/ini.h"
#include "logger/connect/connection_manager.h"
#include "logger/protocol/transfer.h"
#include "support/tcp_rig.h"

#include <QString>

namespace logger::protocol::testing {

inline void nameSerialLink(const QString& ptyPath) {
    foundation::settings::WriteIniString("COMSETTINGS", "Com", ptyPath);
    foundation::settings::WriteIniBoolean("COMSETTINGS", "Modem", false);
}

struct EngineOnLine {
    EngineOnLine() {
        manager.setServerResetPort(resetStandIn.port());
        engine.useConnectionManager(&manager);
    }

    rig::ConnectionCounter resetStandIn;
    connect::TConnectionManager manager;
    TTransfer engine;
};

}  // namespace logger::protocol::testing
