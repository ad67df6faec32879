#pragma once
// Starts the simulated logger network as a process of its own and reaches it the way the program
// reaches a real network: a pseudo-terminal made by socat, ser2net (raw TCP) in front of such a
// terminal, or the simulator's own TCP port. Every process is started and ended by its process id;
// ports and terminal paths belong to one instance, so tests can run in parallel.

#include "ixonsim/frame_log.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/types.h>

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
    QString ptyPath() const { return ptyPath_; }  // SocatPty
    quint16 port() const { return port_; }        // Ser2net, Tcp
    // The simulator's frame log so far.
    std::vector<LogEntry> log() const;
    // Replaces the fault script; the simulator reads it again and counts afresh.
    void setFaults(const QByteArray& script);

private:
    pid_t spawn(const QStringList& argv, const QString& outputName);
    bool waitForFile(const QString& path, int timeoutMs) const;
    bool startSimulator(Route route, const SimulatorSetup& setup);
    bool startSer2net(int baud);

    QTemporaryDir dir_;
    std::vector<pid_t> pids_;  // in start order; ended in reverse
    pid_t simulatorPid_ = 0;
    QString error_;
    QString ptyPath_;
    quint16 port_ = 0;
};

// A TCP port on 127.0.0.1 that was free a moment ago.
quint16 freeTcpPort();
// The simulator program of this build.
QString simulatorProgram();

}  // namespace ixonsim::testing
