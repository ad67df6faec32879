#include "support/firebird_server.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport::firebird {
namespace {

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

bool runControl(const Server& server, const char* command) {
    const pid_t pid = ::fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        ::execl("/bin/bash", "bash", server.control.c_str(), command, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The server's lock: users hold "use" shared, a restart holds it exclusively. A user passes the
// "gate" on its way in, and a restart holds the gate while it waits, so users arriving then wait
// behind it instead of keeping the lock shared for ever.
constexpr const char* kUseLock = "/tmp/vrg-fbtest-server-use.lock";
constexpr const char* kGateLock = "/tmp/vrg-fbtest-server-gate.lock";

int openLock(const char* path) {
    const int fd = ::open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd >= 0)
        ::fchmod(fd, 0666);  // runs of other users share it
    return fd;
}

void lockWaiting(int fd, int operation) {
    while (fd >= 0 && ::flock(fd, operation) != 0 && errno == EINTR) {
    }
}

struct ServerLock {
    int use = openLock(kUseLock);
    int gate = openLock(kGateLock);
    bool held = false;
    bool restarting = false;
};

// One per process, kept until the process ends (the kernel then drops its locks).
ServerLock& serverLock() {
    static ServerLock* lock = new ServerLock;
    return *lock;
}

void holdForUse() {
    ServerLock& lock = serverLock();
    if (lock.held)
        return;
    lockWaiting(lock.gate, LOCK_EX);
    lockWaiting(lock.use, LOCK_SH);
    lockWaiting(lock.gate, LOCK_UN);
    lock.held = true;
}

void holdForRestart() {
    ServerLock& lock = serverLock();
    if (lock.restarting)
        return;
    // Let go of the own shared hold first: two restarts that both held it would wait for each other.
    lockWaiting(lock.use, LOCK_UN);
    lockWaiting(lock.gate, LOCK_EX);
    lockWaiting(lock.use, LOCK_EX);
    lock.held = true;
    lock.restarting = true;
}

void releaseRestart() {
    ServerLock& lock = serverLock();
    if (!lock.restarting)
        return;
    lockWaiting(lock.use, LOCK_SH);
    lockWaiting(lock.gate, LOCK_UN);
    lock.restarting = false;
}

}  // namespace

bool testServer(Server& server, std::string& problem) {
    server.host = env("VRG_FB_SERVER");
    server.user = env("VRG_FB_USER");
    server.password = env("VRG_FB_PASSWORD");
    server.dataDir = env("VRG_FB_DATA_DIR");
    server.control = env("VRG_FB_CONTROL");
    if (server.user.empty() || server.password.empty() || server.dataDir.empty()) {
        problem =
            "no Firebird test server: VRG_FB_USER, VRG_FB_PASSWORD and VRG_FB_DATA_DIR are not set. "
            "Run the tests through ./x test, which starts the server (tools/firebird/test_server.sh start).";
        return false;
    }
    holdForUse();
    return true;
}

std::string newFolder(const Server& server, const std::string& name) {
    std::string pattern = server.dataDir + "/" + name + ".XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        return std::string();
    ::chmod(pattern.c_str(), 0777);
    return pattern;
}

void removeFolder(const std::string& folder) {
    std::error_code ignored;
    if (!folder.empty())
        std::filesystem::remove_all(folder, ignored);
}

bool serverDown(const Server& server) {
    if (server.control.empty())
        return false;
    holdForRestart();
    return runControl(server, "down");
}

bool serverUp(const Server& server) {
    if (server.control.empty())
        return false;
    const bool up = runControl(server, "up");
    releaseRestart();
    return up;
}

}  // namespace testsupport::firebird
