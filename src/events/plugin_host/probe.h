#pragma once
// Trying a plug-in library before the program loads it: a library that misses a dependency or an
// export, reports an old interface version, crashes or hangs while it loads must not take the
// program with it. So a small probe program loads each library in a process of its own
// (probeLibrary below, tools/plugin_probe) and prints one line; the host reads that line
// (runProbe) and refuses the library with the reason when the probe refused it, crashed or did
// not answer in time.

#include <QString>

#include <cstdint>

namespace events::plugin_host {

struct ProbeVerdict {
    bool accepted = false;
    std::int32_t version = 0;
    QString menuName;
    QString reason;  // why it was refused; empty when accepted
};

// In the probe process: loads the library, requires NotifyMenuName and NotifyGetVersion and a version
// of at least 20, reads the menu name, and releases a refused library as the host would
// (NotifyEndDLL when exported, then unload).
ProbeVerdict probeLibrary(const QString& path);
// The probe's one output line, and its reading.
QString probeLine(const ProbeVerdict& verdict);
ProbeVerdict parseProbeLine(const QString& line);

// In the host: runs the probe program on the library and waits at most timeoutMs.
ProbeVerdict runProbe(const QString& probeProgram, const QString& library, int timeoutMs);

// A library that a user other than its owner may change, or that lies in a folder other users may
// write, is refused: the reason, or empty when the file is safe to load.
QString unsafeLibraryReason(const QString& path);

}  // namespace events::plugin_host
