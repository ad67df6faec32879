#pragma once
// A private session bus for one test: a dbus-daemon of its own in a folder of the test, listening on
// a socket there, with a services folder that the test fills with service files. Programs the bus
// starts inherit the daemon's environment: the test's own plus the entries it gives, and
// DBUS_SESSION_BUS_ADDRESS naming this bus. The daemon is stopped by its process id when the fixture
// goes (and with it what it started: they share its process group).

#include "support/child_process.h"

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace rig {

class SessionBus {
public:
    // folder must exist; environment holds "NAME=value" entries for the daemon and what it starts.
    explicit SessionBus(const std::string& folder, const std::vector<std::string>& environment = {});
    ~SessionBus();
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    // "unix:path=<folder>/bus".
    const std::string& address() const { return address_; }
    // What XDG_DATA_HOME names for a program that should find its way into the services folder.
    std::string dataHome() const { return folder_ + "/data"; }
    // dataHome() + "/dbus-1/services": the bus looks for service files here.
    std::string servicesFolder() const { return dataHome() + "/dbus-1/services"; }
    pid_t pid() const { return daemon_ ? daemon_->pid() : -1; }
    void stop();

private:
    std::string folder_;
    std::string address_;
    std::unique_ptr<ChildProcess> daemon_;
};

}  // namespace rig
