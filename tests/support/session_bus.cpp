/*
 * Starts a dbus-daemon on a socket inside the test's folder; the constructor returns once that
 * socket takes connections. The services folder and the configuration have to be on disk before
 * the daemon starts, as it reads them. The same address goes into the configuration, where the
 * daemon listens, and into its environment, where the programs it starts look for the bus.
 */
#include "support/session_bus.h"
#include "support/child_process.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace rig {
namespace {

void makeFolders(const std::string& path) {
    // For "/a/b" the rounds make "/a" and then, with slash at npos, the whole path. Starting at 1
    // passes over the root; mkdir() fails on a folder that exists, which is ignored.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        ::mkdir(path.substr(0, slash).c_str(), 0755);
        if (slash == std::string::npos)
            break;
    }
}

// Connects for real, since a socket file exists from bind() on but refuses connections until
// listen().
bool accepts(const std::string& socketPath) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof(address.sun_path) - 1);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

SessionBus::SessionBus(const std::string& folder, const std::vector<std::string>& environment)
    : folder_(folder) {
    const std::string socketPath = folder_ + "/bus";
    // sun_path also needs room for a closing zero, so a path exactly as long as the array is
    // refused too.
    if (socketPath.size() >= sizeof(sockaddr_un::sun_path))
        throw std::runtime_error("rig: bus socket path too long: " + socketPath);
    address_ = "unix:path=" + socketPath;
    makeFolders(servicesFolder());

    const std::string config = folder_ + "/bus.conf";
    // The unnamed stream is destroyed at the end of this statement, which closes the file before
    // the daemon reads it.
    std::ofstream(config)
        << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig>\n"
           "  <type>session</type>\n"
           "  <listen>"
        << address_
        << "</listen>\n"
           "  <auth>EXTERNAL</auth>\n"
           "  <servicedir>"
        << servicesFolder()
        << "</servicedir>\n"
           "  <policy context=\"default\">\n"
           "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
           "    <allow eavesdrop=\"true\"/>\n"
           "    <allow own=\"*\"/>\n"
           "  </policy>\n"
           "</busconfig>\n";

    std::vector<std::string> env = environment;
    env.push_back("DBUS_SESSION_BUS_ADDRESS=" + address_);
    // --nofork keeps the daemon our direct child, so pid() and stop() act on the bus itself.
    daemon_ = std::make_unique<ChildProcess>(
        "dbus-daemon", std::vector<std::string>{"--config-file=" + config, "--nofork", "--nopidfile"},
        folder_ + "/dbus-daemon.log", env);
    const auto limit = std::chrono::steady_clock::now() + kHelperStartLimit;
    while (!accepts(socketPath)) {
        if (!daemon_->running() || std::chrono::steady_clock::now() > limit)
            throw std::runtime_error("rig: dbus-daemon did not start, see " + folder_ + "/dbus-daemon.log");
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

SessionBus::~SessionBus() {
    stop();
}

// A second call does nothing, so the destructor may follow an explicit stop(); pid() gives -1 from
// then on.
void SessionBus::stop() {
    if (daemon_)
        daemon_->stop();
    daemon_.reset();
}

}  // namespace rig
