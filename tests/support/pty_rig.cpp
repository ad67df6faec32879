/*
 * Runs socat to make pseudo-terminals and waits until their links can be used. PtyPeer and PtyPair
 * take their names from a ScratchDir, which should outlive them, start socat and throw when a link
 * does not appear. The waiting goes through one polling loop, which gives up early once the
 * process that should make the path has ended.
 */
#include "support/pty_rig.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <thread>

namespace rig {

namespace {

std::atomic<int> nameCounter{0};

// socat's address syntax treats ",", ":" and "!" specially; the rig's paths never contain them.
std::string ptyAddress(const std::string& link) {
    return "PTY,link=" + link + ",raw,echo=0";
}

}  // namespace

ScratchDir::ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vrg-rig-XXXXXX").string();
    // mkdtemp() overwrites the X's in the string itself, so pattern holds the real folder name
    // afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("rig: cannot make a scratch folder");
    path_ = pattern;
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string ScratchDir::uniquePath(const std::string& stem) const {
    // Creates nothing. Stem "ttyRig" in process 4711 gives "ttyRig4711_1" on the first call; the
    // counter is shared by the ScratchDir objects of the process.
    return path_ + "/" + stem + std::to_string(getpid()) + "_" + std::to_string(++nameCounter);
}

namespace {

bool waitForPathWhile(const std::string& path, std::chrono::milliseconds limit,
                      const std::function<bool()>& makerAlive) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!std::filesystem::exists(path)) {
        // The maker may have made the path and ended since the check above, so a last look
        // decides. exists() follows links: one whose pty is gone counts as missing.
        if (!makerAlive())
            return std::filesystem::exists(path);
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace

bool waitForPath(const std::string& path, int limitMs) {
    return waitForPathWhile(path, std::chrono::milliseconds(limitMs), [] { return true; });
}

bool waitForPath(const std::string& path, ChildProcess& maker) {
    return waitForPathWhile(path, kHelperStartLimit, [&maker] { return maker.running(); });
}

PtyPeer::PtyPeer(const ScratchDir& dir, const std::string& program, const std::vector<std::string>& args)
    : path_(dir.uniquePath("ttyRig")), command_(program) {
    for (const std::string& a : args)
        command_ += " " + a;
    start();
}

void PtyPeer::stop() {
    socat_.reset();
    // socat removes its link when it ends in order; one killed on its way still must not leave it.
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
}

// Needs stop() first when a socat still runs: the new process is created before the assignment
// drops the old one, and both would claim path_.
void PtyPeer::start() {
    socat_ = std::make_unique<ChildProcess>(
        "socat", std::vector<std::string>{ptyAddress(path_), "EXEC:" + command_}, path_ + ".log");
    if (!waitForPath(path_, *socat_))
        throw std::runtime_error("rig: socat made no pty at " + path_);
}

PtyPair::PtyPair(const ScratchDir& dir) : a_(dir.uniquePath("ttyRigA")), b_(dir.uniquePath("ttyRigB")) {
    socat_ = std::make_unique<ChildProcess>("socat", std::vector<std::string>{ptyAddress(a_), ptyAddress(b_)},
                                            a_ + ".log");
    if (!waitForPath(a_, *socat_) || !waitForPath(b_, *socat_))
        throw std::runtime_error("rig: socat made no pty pair at " + a_);
}

int openRawTty(const std::string& path) {
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    termios t{};
    // When path is no terminal, this is skipped and the descriptor is returned as opened. The
    // caller has to close it.
    if (tcgetattr(fd, &t) == 0) {
        cfmakeraw(&t);
        tcsetattr(fd, TCSANOW, &t);
    }
    return fd;
}

}  // namespace rig
