#include "support/firebird_server.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include <stdlib.h>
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
    return !server.control.empty() && runControl(server, "down");
}

bool serverUp(const Server& server) {
    return !server.control.empty() && runControl(server, "up");
}

}  // namespace testsupport::firebird
