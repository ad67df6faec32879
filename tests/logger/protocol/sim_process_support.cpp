#include "sim_process_support.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

extern char** environ;

namespace ixonsim::testing {

quint16 freeTcpPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

QString simulatorProgram() {
    return QStringLiteral(VRG_TOOLS_DIR "/ixonsim/ixonsim");
}

namespace {

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readTrimmed(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
}

int baudOf(const QStringList& args) {
    const int i = int(args.indexOf("--baud"));
    return i >= 0 && i + 1 < args.size() ? args[i + 1].toInt() : 9600;
}

}  // namespace

SimulatorProcess::SimulatorProcess(Route route, const SimulatorSetup& setup) {
    if (!dir_.isValid()) {
        error_ = "no temporary folder";
        return;
    }
    if (!startSimulator(route, setup))
        return;
    if (route == Route::Ser2net)
        startSer2net(baudOf(setup.arguments));
}

SimulatorProcess::~SimulatorProcess() {
    for (auto it = pids_.rbegin(); it != pids_.rend(); ++it) {
        ::kill(*it, SIGTERM);
        ::waitpid(*it, nullptr, 0);
    }
    // The simulator under socat ends when its input closes; make sure of it.
    if (simulatorPid_ > 0)
        ::kill(simulatorPid_, SIGTERM);
}

pid_t SimulatorProcess::spawn(const QStringList& argv, const QString& outputName) {
    std::vector<QByteArray> storage;
    for (const QString& a : argv)
        storage.push_back(a.toLocal8Bit());
    std::vector<char*> args;
    for (QByteArray& s : storage)
        args.push_back(s.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray out = dir_.filePath(outputName).toLocal8Bit();
    posix_spawn_file_actions_addopen(&actions, 1, out.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        error_ = QString("cannot start %1").arg(argv.first());
        return 0;
    }
    pids_.push_back(pid);
    return pid;
}

bool SimulatorProcess::waitForFile(const QString& path, int timeoutMs) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        if (QFile::exists(path))
            return true;
        QThread::msleep(10);
    }
    return false;
}

bool SimulatorProcess::startSimulator(Route route, const SimulatorSetup& setup) {
    const QString network = dir_.filePath("network.json");
    const QString faults = dir_.filePath("faults.json");
    const QString ready = dir_.filePath("ready");
    const QString pid = dir_.filePath("pid");
    if (!writeFile(network, setup.network) ||
        !writeFile(faults, setup.faults.isEmpty() ? "{}" : setup.faults)) {
        error_ = "cannot write the fixture";
        return false;
    }
    QStringList sim = {simulatorProgram(),
                       "--network",
                       network,
                       "--faults",
                       faults,
                       "--log",
                       dir_.filePath("frames.jsonl"),
                       "--ready-file",
                       ready,
                       "--pid-file",
                       pid};
    sim += setup.arguments;
    if (route == Route::Tcp) {
        sim += {"--tcp", "127.0.0.1:0"};
        if (!spawn(sim, "ixonsim.out"))
            return false;
    } else {
        sim += "--stdio";
        ptyPath_ = dir_.filePath("tty");
        // socat hands the command line to a shell-free exec; arguments are separated by blanks, so
        // the temporary folder must not contain any (QTemporaryDir's names do not).
        if (!spawn({"socat", QString("PTY,link=%1,raw,echo=0").arg(ptyPath_), "EXEC:" + sim.join(' ')},
                   "socat.out"))
            return false;
    }
    if (!waitForFile(ready, 5000) || !waitForFile(pid, 5000) ||
        (route != Route::Tcp && !waitForFile(ptyPath_, 5000))) {
        error_ = "the simulator did not start: " +
                 QString::fromLocal8Bit(readTrimmed(dir_.filePath("socat.out")) +
                                        readTrimmed(dir_.filePath("ixonsim.out")));
        return false;
    }
    simulatorPid_ = readTrimmed(pid).toInt();
    if (route == Route::Tcp)
        port_ = quint16(readTrimmed(ready).toUInt());
    return true;
}

bool SimulatorProcess::startSer2net(int baud) {
    port_ = freeTcpPort();
    const QString config = dir_.filePath("ser2net.yaml");
    // Raw TCP (never telnet: it would escape 0xFF); "local" ignores the modem lines a pty lacks.
    const QByteArray yaml = QString(
                                "connection: &sim\n"
                                "  accepter: tcp,127.0.0.1,%1\n"
                                "  connector: serialdev,%2,%3n81,local\n"
                                "  options:\n"
                                "    kickolduser: true\n")
                                .arg(port_)
                                .arg(ptyPath_)
                                .arg(baud)
                                .toLocal8Bit();
    if (!writeFile(config, yaml)) {
        error_ = "cannot write the ser2net configuration";
        return false;
    }
    if (!spawn({"ser2net", "-n", "-c", config, "-P", dir_.filePath("ser2net.pid")}, "ser2net.out"))
        return false;
    // ser2net listens once it has written its pid file; give it a moment beyond that.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port_);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool up = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        ::close(fd);
        if (up)
            return true;
        QThread::msleep(20);
    }
    error_ = "ser2net did not listen: " + QString::fromLocal8Bit(readTrimmed(dir_.filePath("ser2net.out")));
    return false;
}

std::vector<LogEntry> SimulatorProcess::log() const {
    return readFrameLog(dir_.filePath("frames.jsonl"));
}

void SimulatorProcess::setFaults(const QByteArray& script) {
    auto notes = [this] { return framesOf(log(), false, "note").size(); };
    const std::size_t before = notes();
    writeFile(dir_.filePath("faults.json"), script);
    if (simulatorPid_ <= 0)
        return;
    ::kill(simulatorPid_, SIGHUP);
    // The simulator notes in its log when it has read the script.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (notes() == before && std::chrono::steady_clock::now() < end)
        QThread::msleep(5);
}

}  // namespace ixonsim::testing
