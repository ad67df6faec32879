#include "support/process_tree.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace rig {
namespace {

// The state letter of a thread's stat line: the field after the command name, which may itself
// hold blanks and parentheses, so it is found after the last ')'.
char threadState(const std::string& statPath) {
    std::ifstream in(statPath);
    std::string line;
    if (!std::getline(in, line))
        return 'X';  // the thread has ended meanwhile
    const auto close = line.rfind(')');
    if (close == std::string::npos || close + 2 >= line.size())
        return 'X';
    return line[close + 2];
}

std::vector<std::string> entries(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* e = readdir(dir)) {
            if (e->d_name[0] != '.')
                names.emplace_back(e->d_name);
        }
        closedir(dir);
    }
    return names;
}

bool asleep(pid_t pid, pid_t skipThread) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task/";
    for (const std::string& tid : entries(tasks)) {
        if (std::atoi(tid.c_str()) != skipThread) {
            const char state = threadState(tasks + tid + "/stat");
            if (state == 'R' || state == 'D')
                return false;
        }
        std::ifstream children(tasks + tid + "/children");
        pid_t child = 0;
        while (children >> child) {
            if (!asleep(child, skipThread))
                return false;
        }
    }
    return true;
}

}  // namespace

bool processTreeAsleep(pid_t skipThread) {
    return asleep(getpid(), skipThread);
}

bool kernelWorkersIdle() {
    // The kernel's threads are the children of its thread starter (pid 2). Their list is read at
    // every call, but the workers among them are looked up by name only when the list changed.
    static std::mutex lock;
    static std::string knownThreads;
    static std::vector<std::string> workers;
    const std::lock_guard guard(lock);
    std::ifstream in("/proc/2/task/2/children");
    std::string threads((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (threads != knownThreads) {
        knownThreads = threads;
        workers.clear();
        std::istringstream pids(threads);
        std::string pid;
        while (pids >> pid) {
            std::ifstream comm("/proc/" + pid + "/comm");
            std::string name;
            if (std::getline(comm, name) && name.rfind("kworker/u", 0) == 0)
                workers.push_back("/proc/" + pid + "/stat");
        }
    }
    return std::none_of(workers.begin(), workers.end(), [](const std::string& stat) {
        const char state = threadState(stat);
        return state == 'R' || state == 'D';
    });
}

}  // namespace rig
