#pragma once
// What the web pages show of the running program, as one immutable snapshot. The main thread builds a
// new one whenever something it shows changes and publishes it; the server's connection threads
// only read the snapshot they took, so they never touch a window, a diagram or the hub.

#include <QString>

#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace mainwindow::web {

struct WebDiagram {
    std::int32_t kind = 0;  // the diagram's kind code
    QString headerText;
};

struct WebSnapshot {
    // In the diagram manager's order; diagram n of the pages is diagrams[n - 1].
    std::vector<WebDiagram> diagrams;
    QString documentName;  // file-name part of the current document
    bool measuring = false;
    QString cycleTime;  // "hh:nn:ss"
    bool talvenorVariant = false;
    std::int32_t eventCount = 0;
    std::int32_t unacknowledgedCount = 0;
    bool systemOpen = true;
    QString activeUser;
    bool valueListOpen = false;
};

bool sameSnapshot(const WebSnapshot& a, const WebSnapshot& b);

// The current snapshot; publish on the main thread, read from any thread.
class WebSnapshotBoard {
public:
    WebSnapshotBoard();
    void publish(std::shared_ptr<const WebSnapshot> snapshot);
    std::shared_ptr<const WebSnapshot> current() const;

private:
    mutable std::mutex lock_;
    std::shared_ptr<const WebSnapshot> current_;
};

}  // namespace mainwindow::web
