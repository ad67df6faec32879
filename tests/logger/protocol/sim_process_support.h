#pragma once
// Starts the simulated logger network as a process of its own and reaches it the way the program
// reaches a real network: a pseudo-terminal made by socat, ser2net (raw TCP) in front of such a
// terminal, or the simulator's own TCP port. Built on the test rig (tests/support), which starts and
// ends every helper by its process id; paths and ports belong to one instance, so tests run in
// parallel.

#include "ixonsim/frame_log.h"
#include "support/child_process.h"
#include "support/pty_rig.h"
#include "support/tcp_rig.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <memory>
#include <vector>

namespace ixonsim::testing {

enum class Route { SocatPty, Ser2net, Tcp };

struct SimulatorSetup {
    QByteArray network;     // fixture JSON (see ixonsim/network.h)
    QByteArray faults;      // fault script JSON; empty for none
    QStringList arguments;  // more ixonsim arguments: --baud, --turnaround-ms, ...
};

class SimulatorProcess {
public:
    SimulatorProcess(Route route, const SimulatorSetup& setup);
    ~SimulatorProcess();
    SimulatorProcess(const SimulatorProcess&) = delete;
    SimulatorProcess& operator=(const SimulatorProcess&) = delete;

    bool ok() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }
    QString ptyPath() const { return ptyPath_; }  // SocatPty, Ser2net
    quint16 port() const { return port_; }        // Ser2net, Tcp
    // The simulator's frame log so far.
    std::vector<LogEntry> log() const;
    // Replaces the fault script; the simulator reads it again and counts afresh.
    void setFaults(const QByteArray& script);
    // SocatPty: ends socat and the simulator, so that the pty goes as when a USB serial adapter is
    // pulled; startLine() makes a new pty at the same path with a new simulator on the same network.
    void stopLine();
    bool startLine();

private:
    QString file(const char* name) const;

    rig::ScratchDir scratch_;
    std::unique_ptr<rig::PtyPeer> pty_;
    std::unique_ptr<rig::Ser2Net> ser2net_;
    std::unique_ptr<rig::ChildProcess> tcpSimulator_;
    pid_t simulatorPid_ = 0;
    QString error_;
    QString ptyPath_;
    quint16 port_ = 0;
};

}  // namespace ixonsim::testing
