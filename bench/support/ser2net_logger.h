#pragma once
// The simulated logger network of a benchmark behind ser2net at 9600 baud, the way the program meets a
// network at a serial-port server: the simulator (answering without turnaround of its own) on a pty,
// ser2net serving it on a loopback port, the connection settings of a scratch program folder pointing
// there and a protocol engine open on it. The engine is closed and the program folder let go at the end.

#include "foundation/settings/ini.h"
#include "logger/connect/connection_manager.h"
#include "logger/protocol/transfer.h"
#include "support/child_process.h"
#include "support/peer_files.h"
#include "support/pty_rig.h"
#include "support/tcp_rig.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace bench {

class Ser2netLogger {
public:
    // network: the simulator's network description (JSON).
    explicit Ser2netLogger(const char* network) {
        static int argc = 1;
        static char name[] = "bench";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
        qputenv("VRG_PROGRAM_DIR", QFile::encodeName(programDir_.path()));
        const std::string networkFile = scratch_.uniquePath("network") + ".json";
        rig::writeFile(networkFile, network);
        pty_ = std::make_unique<rig::PtyPeer>(
            scratch_, rig::toolPath("ixonsim"),
            std::vector<std::string>{"--network", networkFile, "--stdio", "--baud", "9600", "--turnaround-ms",
                                     "0"});
        ser2net_ = std::make_unique<rig::Ser2Net>(scratch_, pty_->path());
        foundation::settings::WriteIniBoolean("COMSETTINGS", "TCPIP", true);
        foundation::settings::WriteIniString("COMSETTINGS", "HOST", "127.0.0.1");
        foundation::settings::WriteIniString("COMSETTINGS", "PORT", QString::number(ser2net_->port()));
        manager_ = std::make_unique<logger::connect::TConnectionManager>();
        manager_->setServerResetPort(resetStandIn_.port());
        engine_ = std::make_unique<logger::protocol::TTransfer>();
        engine_->useConnectionManager(manager_.get());
        engine_->SetOpen(true);
    }
    ~Ser2netLogger() {
        engine_->SetOpen(false);
        qunsetenv("VRG_PROGRAM_DIR");
    }
    Ser2netLogger(const Ser2netLogger&) = delete;
    Ser2netLogger& operator=(const Ser2netLogger&) = delete;

    logger::protocol::TTransfer& engine() { return *engine_; }
    // Whether the engine's connection opened.
    bool open() const { return engine_->getOpen(); }

private:
    QTemporaryDir programDir_;
    rig::ScratchDir scratch_;
    std::unique_ptr<rig::PtyPeer> pty_;
    std::unique_ptr<rig::Ser2Net> ser2net_;
    rig::ConnectionCounter resetStandIn_;
    // Made once the settings point at ser2net.
    std::unique_ptr<logger::connect::TConnectionManager> manager_;
    std::unique_ptr<logger::protocol::TTransfer> engine_;
};

}  // namespace bench
