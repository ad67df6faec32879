#include "support/child_process.h"
#include "support/test_paths.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace rig {

namespace {

// The test's environment with the entries of extra added or replaced.
std::vector<std::string> environmentWith(const std::vector<std::string>& extra) {
    std::vector<std::string> entries;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('='));
        const bool replaced = std::any_of(extra.begin(), extra.end(), [&](const std::string& x) {
            return x.compare(0, name.size() + 1, name + "=") == 0;
        });
        if (!replaced)
            entries.push_back(entry);
    }
    entries.insert(entries.end(), extra.begin(), extra.end());
    return entries;
}

std::vector<char*> pointers(std::vector<std::string>& words) {
    std::vector<char*> list;
    for (std::string& w : words)
        list.push_back(w.data());
    list.push_back(nullptr);
    return list;
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::string& logFile, const std::vector<std::string>& environment) {
    // Everything the child needs is prepared before fork: after it, only async-signal-safe calls.
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv = pointers(words);
    std::vector<std::string> envWords = environmentWith(environment);
    std::vector<char*> envp = pointers(envWords);
    const pid_t parent = getpid();
    const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (log < 0)
        throw std::runtime_error("rig: cannot open log " + logFile);
    const int devNull = open("/dev/null", O_RDONLY | O_CLOEXEC);

    pid_ = fork();
    if (pid_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(127);
        setpgid(0, 0);
        dup2(devNull, 0);
        dup2(log, 1);
        dup2(log, 2);
        execvpe(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(log);
    close(devNull);
    if (pid_ < 0)
        throw std::runtime_error("rig: fork failed");
    setpgid(pid_, pid_);  // also from here, so that stop() finds the group at once
}

namespace {

// Whether the process has ended, without reaping it: while it is an unreaped zombie its id (and the
// id of its group) cannot be given to another process.
bool ended(pid_t pid) {
    siginfo_t info{};
    return waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

}  // namespace

bool ChildProcess::running() {
    return pid_ > 0 && !ended(pid_);
}

void ChildProcess::stop() {
    if (pid_ <= 0)
        return;
    using namespace std::chrono;
    kill(-pid_, SIGTERM);
    const auto limit = steady_clock::now() + seconds(2);
    while (!ended(pid_)) {
        if (steady_clock::now() > limit) {
            kill(-pid_, SIGKILL);
            siginfo_t info{};
            waitid(P_PID, id_t(pid_), &info, WEXITED | WNOWAIT);
            break;
        }
        std::this_thread::sleep_for(milliseconds(5));
    }
    // What the helper forked itself (socat's EXEC peer) goes with the group.
    kill(-pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

void ChildProcess::killAtOnce() {
    if (pid_ <= 0)
        return;
    kill(-pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

std::string toolPath(const std::string& tool) {
    return testpaths::tools("/" + tool + "/" + tool);
}

}  // namespace rig
