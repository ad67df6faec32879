/*
 * Runs the simulator as a child process and talks to it through files in a scratch directory. The
 * constructor writes the network and fault script there, starts the route's helpers and waits for
 * the files that give the port and process id. Afterwards log() reads the frame log, and
 * setFaults() rewrites the script and signals the process id, which stopLine() clears and
 * startLine() fetches anew.
 */
#include "sim_process_support.h"

#include "support/child_process.h"
#include "support/peer_files.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <signal.h>

#include <chrono>
#include <stdexcept>

namespace ixonsim::testing {

// Standard exceptions end here as text in error_, so callers must test ok() before they use a port
// or path.
SimulatorProcess::SimulatorProcess(Route route, const SimulatorSetup& setup) {
    try {
        rig::writeFile(file("network.json").toStdString(), setup.network.toStdString());
        const QByteArray faults = setup.faults.isEmpty() ? QByteArray("{}") : setup.faults;
        rig::writeFile(file("faults.json").toStdString(), faults.toStdString());
        std::vector<std::string> args = {
            "--network", file("network.json").toStdString(), "--faults",   file("faults.json").toStdString(),
            "--log",     file("frames.jsonl").toStdString(), "--pid-file", file("pid").toStdString()};
        for (const QString& a : setup.arguments)
            args.push_back(a.toStdString());
        const std::string program = rig::toolPath("ixonsim");
        if (route == Route::Tcp) {
            // Port 0 lets the system pick a free port; the ready file then tells which one it was.
            args.insert(args.end(), {"--tcp", "127.0.0.1:0", "--ready-file", file("ready").toStdString()});
            tcpSimulator_ =
                std::make_unique<rig::ChildProcess>(program, args, file("ixonsim.log").toStdString());
            const std::string port = rig::awaitFile(file("ready").toStdString(), "simulator");
            port_ = quint16(QByteArray::fromStdString(port).toUInt());
        } else {
            args.push_back("--stdio");
            pty_ = std::make_unique<rig::PtyPeer>(scratch_, program, args);
            ptyPath_ = QString::fromStdString(pty_->path());
            if (route == Route::Ser2net) {
                ser2net_ = std::make_unique<rig::Ser2Net>(scratch_, pty_->path());
                port_ = ser2net_->port();
            }
        }
        simulatorPid_ =
            pid_t(QByteArray::fromStdString(rig::awaitFile(file("pid").toStdString(), "simulator")).toInt());
    } catch (const std::exception& e) {
        error_ = QString::fromStdString(e.what());
    }
}

// The rig ends ser2net, socat and the simulator it runs, in the reverse order of their start.
SimulatorProcess::~SimulatorProcess() = default;

QString SimulatorProcess::file(const char* name) const {
    return QDir(QString::fromStdString(scratch_.path())).filePath(QString::fromLatin1(name));
}

std::vector<LogEntry> SimulatorProcess::log() const {
    return readFrameLog(file("frames.jsonl"));
}

void SimulatorProcess::setFaults(const QByteArray& script) {
    auto notes = [this] { return framesOf(log(), false, "note").size(); };
    // Counted before the signal goes out: a quick simulator's note would otherwise be included
    // already, and the loop below would run to its limit.
    const std::size_t before = notes();
    rig::writeFile(file("faults.json").toStdString(), script.toStdString());
    // After stopLine() the id is 0, and kill() with 0 would signal the test's own process group.
    if (simulatorPid_ <= 0)
        return;
    ::kill(simulatorPid_, SIGHUP);
    // The simulator notes in its log when it has read the script.
    const auto end = std::chrono::steady_clock::now() + rig::kHelperStartLimit;
    while (notes() == before && std::chrono::steady_clock::now() < end)
        QThread::msleep(5);
}

}  // namespace ixonsim::testing

namespace ixonsim::testing {

// Needs a route with a pseudo-terminal, as pty_ is null for Tcp. The pid file must go, or
// startLine() could read the ended simulator's id from it.
void SimulatorProcess::stopLine() {
    pty_->stop();
    simulatorPid_ = 0;
    QFile::remove(file("pid"));
}

bool SimulatorProcess::startLine() {
    try {
        pty_->start();
        simulatorPid_ =
            pid_t(QByteArray::fromStdString(rig::awaitFile(file("pid").toStdString(), "simulator")).toInt());
    } catch (const std::exception& e) {
        error_ = QString::fromStdString(e.what());
        return false;
    }
    return true;
}

}  // namespace ixonsim::testing
