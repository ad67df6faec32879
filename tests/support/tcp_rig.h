#pragma once
// TCP peers for tests, all on loopback with ports the system chooses, so tests run in parallel:
// ser2net in front of a serial device (the serial-port server), a stand-in for the server's reset
// port, a listener that never accepts, and a port where nothing listens.

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/pty_rig.h"

namespace rig {

// ser2net with a raw "tcp" accepter on 127.0.0.1 in front of a serial device (a pty of the rig).
// Raw, never "telnet": telnet doubles 0xFF bytes. "local": a pty has no modem lines to wait for.
class Ser2Net {
public:
    // port 0: the system chooses one, which port() then tells.
    Ser2Net(const ScratchDir& dir, const std::string& device, std::uint16_t port = 0);
    ~Ser2Net() { stop(); }
    std::uint16_t port() const { return port_; }
    // Stops the server (its clients see the connection drop); start() brings it back on the same port.
    void stop();
    void start();
    bool running() const { return process_ != nullptr; }
    // Halts the server (SIGSTOP): what its clients send stays unread in its sockets.
    void freeze();
    // Kills the server at once; a connection that holds unread bytes is reset rather than closed.
    void killAtOnce();

private:
    std::string config_;
    std::string pidFile_;
    std::string log_;
    std::string device_;
    std::uint16_t port_;
    std::unique_ptr<ChildProcess> process_;
};

// Accepts connections on a port of its own and counts them; accepted connections stay open. Stands in
// for the reset port of a serial-port server.
class ConnectionCounter {
public:
    ConnectionCounter();
    ~ConnectionCounter();
    std::uint16_t port() const { return port_; }
    int connections() const { return accepted_.load(); }

private:
    void run();
    int listener_ = -1;
    int stopPipe_[2] = {-1, -1};
    std::uint16_t port_ = 0;
    std::atomic<int> accepted_{0};
    std::vector<int> open_;
    std::thread thread_;
};

// A listener whose accept queue is full: a connect to it neither completes nor fails.
class StalledListener {
public:
    StalledListener();
    ~StalledListener();
    std::uint16_t port() const { return port_; }

private:
    int listener_ = -1;
    std::vector<int> fillers_;
    std::uint16_t port_ = 0;
};

// A loopback port on which nothing listens (connects are refused).
std::uint16_t refusedPort();

// The TCP port a process listens on (the first one found); 0 when none appears within the limit.
std::uint16_t listeningPortOf(pid_t pid, int limitMs = int(kHelperStartLimit.count()));

}  // namespace rig
