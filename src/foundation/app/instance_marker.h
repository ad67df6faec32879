#pragma once
// The instance marker: tells a copy of the program that another copy runs (the plug-in host loads the
// alarm plug-ins only in the first one; job instances pick the empty event store). Starting is never
// refused.
//
// Every running instance holds a shared lock (flock) on one file in the runtime folder, the way every
// instance holds a handle of a named mutex. The kernel drops the lock of an instance that ends, also
// of one that crashed, so a stale file never makes a new instance believe another one runs. An
// instance asks with an exclusive lock that it does not wait for: it gets it only when no other
// instance holds the file. A second lock file guards that question, so that two instances starting
// at the same moment cannot both take themselves for the only one.

#include <QString>

namespace foundation::app {

inline constexpr char kInstanceMarkerName[] = "Varnel VRG7.EXE";

// The marker file: "<runtime folder>/Varnel VRG7.EXE.lock". The runtime folder is $XDG_RUNTIME_DIR
// (a folder of the user's own), else the system's temporary folder, where the user id is added to
// the name so that users do not share one marker.
QString instanceMarkerFile();

class InstanceMarker {
public:
    // Takes the marker on file. A file that cannot be opened or locked leaves the marker not held and
    // the answer "no other instance" (the program runs as it would alone).
    explicit InstanceMarker(const QString& file);
    ~InstanceMarker();
    InstanceMarker(const InstanceMarker&) = delete;
    InstanceMarker& operator=(const InstanceMarker&) = delete;

    bool anotherInstanceRunning() const { return another_; }
    bool held() const { return fd_ >= 0; }
    // Gives the marker up (closes the file, which drops the lock).
    void release();

private:
    int fd_ = -1;
    bool another_ = false;
};

// The process's marker, taken at start-up on instanceMarkerFile(); a second call does nothing.
void CreateInstanceMarker();
// Whether another instance was running when this one took its marker; false before
// CreateInstanceMarker.
bool AnotherInstanceWasRunning();
// At program end: the first instance gives its marker up; later instances leave theirs to the system
// (it goes with the process).
void ReleaseInstanceMarker();

namespace detail {
// Tests that start the program several times in one process: drops the process's marker, so that the
// next start takes one afresh (in the runtime folder it then names).
void resetInstanceMarkerForTesting();
}  // namespace detail

}  // namespace foundation::app
