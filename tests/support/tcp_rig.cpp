/*
 * Gives tests TCP servers on loopback that behave in chosen ways: a real ser2net in front of a
 * serial device, a listener that accepts and stays silent, one whose queue is full, and a port
 * where nobody listens. The in-process listeners let the kernel pick their port and read it back.
 * The port of ser2net is found from outside, by matching the socket inodes in its /proc folder
 * with the kernel's TCP tables.
 */
#include "support/tcp_rig.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace rig {

namespace {

int loopbackListener(int backlog, std::uint16_t& port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // sin_port is still 0, so bind() picks a free port; getsockname() then writes it into address,
    // in network byte order.
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd, backlog) != 0 || getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("rig: cannot listen on loopback");
    }
    port = ntohs(address.sin_port);
    return fd;
}

// Socket inodes of a process, from /proc/<pid>/fd.
std::set<std::string> socketInodes(pid_t pid) {
    std::set<std::string> inodes;
    const std::string folder = "/proc/" + std::to_string(pid) + "/fd";
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return inodes;
    while (dirent* entry = readdir(dir)) {
        char target[256];
        const std::string link = folder + "/" + entry->d_name;
        const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
        if (n <= 0)
            continue;
        const std::string text(target, std::size_t(n));
        // In "socket:[12345]", 14 characters long, the number starts at position 8 and a bracket
        // closes it, so 14 - 9 = 5 characters are taken.
        if (text.rfind("socket:[", 0) == 0)
            inodes.insert(text.substr(8, text.size() - 9));
    }
    closedir(dir);
    return inodes;
}

std::uint16_t listeningPortAmong(const std::set<std::string>& inodes) {
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream in(table);
        std::string line;
        std::getline(in, line);  // header
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
            fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >>
                inode;
            // "0A" marks a listening socket. A local field of "0100007F:1F90" holds the port in
            // hex after the colon: 1F90 gives 8080.
            if (state == "0A" && inodes.count(inode)) {
                return std::uint16_t(std::stoul(local.substr(local.find(':') + 1), nullptr, 16));
            }
        }
    }
    return 0;
}

}  // namespace

std::uint16_t listeningPortOf(pid_t pid, int limitMs) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (std::chrono::steady_clock::now() < limit) {
        // Both sides are read afresh in each round, since the process may open its socket later.
        if (const std::uint16_t port = listeningPortAmong(socketInodes(pid)))
            return port;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return 0;
}

Ser2Net::Ser2Net(const ScratchDir& dir, const std::string& device, std::uint16_t port)
    : config_(dir.uniquePath("ser2net") + ".yaml"),
      pidFile_(config_ + ".pid"),
      log_(config_ + ".log"),
      device_(device),
      port_(port) {
    start();
}

// Does nothing while process_ is set, so a restart needs stop() or killAtOnce() first. A pid file
// left by an earlier run has to go, as it would end the wait below at once.
void Ser2Net::start() {
    if (process_)
        return;
    std::ofstream(config_) << "connection: &rig\n"
                           << "  accepter: tcp,127.0.0.1," << port_ << "\n"
                           << "  connector: serialdev," << device_ << ",9600n81,local\n"
                           << "  options:\n"
                           << "    kickolduser: true\n";
    // ser2net writes its pid file once it serves; a client that comes earlier may never be served.
    std::filesystem::remove(pidFile_);
    // -n: stay in the foreground as our child; -u: no lock files; its own pid file, so that parallel
    // servers never meet.
    process_ = std::make_unique<ChildProcess>(
        "ser2net", std::vector<std::string>{"-n", "-u", "-c", config_, "-P", pidFile_}, log_);
    if (!waitForPath(pidFile_, *process_))
        throw std::runtime_error("rig: ser2net does not start (see " + log_ + ")");
    const std::uint16_t listening = listeningPortOf(process_->pid());
    if (listening == 0)
        throw std::runtime_error("rig: ser2net does not listen (see " + log_ + ")");
    // The next start() writes this port into the configuration, so a restarted server asks for the
    // same one.
    port_ = listening;
}

void Ser2Net::stop() {
    process_.reset();
}

// SIGSTOP leaves the sockets open: the kernel still completes connections and takes in bytes, but
// no answer comes. process_ stays set.
void Ser2Net::freeze() {
    if (process_)
        kill(process_->pid(), SIGSTOP);
}

void Ser2Net::killAtOnce() {
    if (process_)
        process_->killAtOnce();
    process_.reset();
}

ConnectionCounter::ConnectionCounter() {
    listener_ = loopbackListener(16, port_);
    if (pipe2(stopPipe_, O_CLOEXEC) != 0)
        throw std::runtime_error("rig: pipe");
    // Started last, because run() uses the listener and the pipe from its first poll().
    thread_ = std::thread([this] { run(); });
}

ConnectionCounter::~ConnectionCounter() {
    const char stop = 0;
    (void)!write(stopPipe_[1], &stop, 1);
    // run() fills open_ without a lock, so it may be read here only after the thread has ended.
    thread_.join();
    for (int fd : open_)
        close(fd);
    close(listener_);
    close(stopPipe_[0]);
    close(stopPipe_[1]);
}

void ConnectionCounter::run() {
    for (;;) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0)
            continue;
        // Looked at before the listener, so a connection that arrives along with the stop byte is
        // not counted.
        if (fds[1].revents)
            return;
        if (fds[0].revents & POLLIN) {
            const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                // Kept open but not read, so the client sees a connection that stays up and
                // silent.
                open_.push_back(client);
                ++accepted_;
            }
        }
    }
}

StalledListener::StalledListener() {
    // A backlog of 0 holds one finished connection that is never accepted; after it, new attempts
    // are left waiting for an answer to their first packet.
    listener_ = loopbackListener(0, port_);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port_);
    for (int i = 0; i < 8; ++i) {
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        fillers_.push_back(fd);
        connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        pollfd p{fd, POLLOUT, 0};
        // poll() gives 0 after 200 ms without an answer. With one place in the queue, the first
        // round connects and the second hangs, leaving two sockets in fillers_ until the
        // destructor closes them.
        if (poll(&p, 1, 200) == 0)
            return;  // this one hangs: the queue is full
    }
    throw std::runtime_error("rig: the listener's queue does not fill");
}

StalledListener::~StalledListener() {
    for (int fd : fillers_)
        close(fd);
    close(listener_);
}

std::uint16_t refusedPort() {
    std::uint16_t port = 0;
    // With its listener closed again, the port refuses connections for as long as nobody else
    // takes it.
    close(loopbackListener(1, port));
    return port;
}

}  // namespace rig
