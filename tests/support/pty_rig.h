#pragma once
// Serial lines for tests: pseudo-terminals made by socat. The program opens the pty path as its
// serial port ("Com" = path); on the other side sits a peer program talking on its stdin/stdout
// (PtyPeer) or a second pty that the test opens itself (PtyPair).
//
// Every fixture has its own scratch folder and unique pty names, so tests run in parallel; the
// helpers are stopped by process id when the fixture goes. A pty does not pace bytes at the baud
// rate: a peer that needs wire timing paces its own output.

#include <memory>
#include <string>
#include <vector>

#include "support/child_process.h"

namespace rig {

// A scratch folder, removed with everything in it when the object goes.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return path_; }
    // A name that no other fixture of any test program uses (pid and a counter).
    std::string uniquePath(const std::string& stem) const;

private:
    std::string path_;
};

// socat PTY <-> EXEC peer: the peer's stdin receives what the program writes to path().
class PtyPeer {
public:
    PtyPeer(const ScratchDir& dir, const std::string& program, const std::vector<std::string>& args = {});
    const std::string& path() const { return path_; }
    ChildProcess& process() { return *socat_; }
    // Ends socat and its peer: the pty goes, as when a USB serial adapter is pulled. start() makes a
    // new pty at the same path with a new peer, as when it is plugged back.
    void stop();
    void start();

private:
    std::string path_;
    std::string command_;
    std::unique_ptr<ChildProcess> socat_;
};

// socat PTY <-> PTY: two linked pseudo-terminals.
class PtyPair {
public:
    explicit PtyPair(const ScratchDir& dir);
    const std::string& a() const { return a_; }
    const std::string& b() const { return b_; }

private:
    std::string a_;
    std::string b_;
    std::unique_ptr<ChildProcess> socat_;
};

// Opens a tty in raw mode for direct use by a test or benchmark (nonblocking off); -1 on failure.
int openRawTty(const std::string& path);

// Waits until path exists (a pty link that socat makes); false after the limit.
bool waitForPath(const std::string& path, int limitMs = int(kHelperStartLimit.count()));
// The same for a path that maker makes: false at once when maker has ended without making it.
bool waitForPath(const std::string& path, ChildProcess& maker);

}  // namespace rig
