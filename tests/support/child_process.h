#pragma once
// A helper process of one test (socat, ser2net, a simulated peer), started in a process group of its
// own and stopped by its process id when the test ends, also when the test fails. Should the test
// program die, the kernel ends the helper too (parent-death signal), so nothing outlives a run.

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace rig {

// How long the rig waits for a helper it started to be ready (a pty made, a pid or port file written,
// a port listening). Only a safety net for a broken rig: on a machine whose every core is busy a
// helper at low priority can take many seconds to start, and a limit it misses fails a sound test.
inline constexpr std::chrono::milliseconds kHelperStartLimit{60000};

class ChildProcess {
public:
    // Starts program (searched on PATH when it has no "/") with args; its output goes to logFile.
    // environment holds "NAME=value" entries that are added to (or replace) the test's own.
    ChildProcess(const std::string& program, const std::vector<std::string>& args,
                 const std::string& logFile = "/dev/null", const std::vector<std::string>& environment = {});
    ~ChildProcess() { stop(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    bool running();
    // Ends the process group (SIGTERM, after 2 s SIGKILL) and reaps the process. Idempotent.
    void stop();
    // Ends the process group with SIGKILL at once (no chance to close anything in order) and reaps
    // the process. Idempotent.
    void killAtOnce();

private:
    pid_t pid_ = -1;
};

// The folder of the test-peer programs of the build (tools/).
std::string toolPath(const std::string& tool);

}  // namespace rig
