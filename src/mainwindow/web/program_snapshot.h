#pragma once
// The snapshot of the running program that the web pages read, taken on the main thread from the
// hub, the event store and the user accounts. The diagrams come from the diagram manager once it
// offers them to the web pages; until then the list is empty.

#include "mainwindow/web/web_snapshot.h"

#include <functional>
#include <memory>

namespace mainwindow::web {

// The running program fills every function (its start-up check names one left empty).
struct SnapshotSources {
    bool talvenorVariant = false;
    // The diagrams in the manager's order; empty: none.
    std::function<std::vector<WebDiagram>()> diagrams;
    // The measuring cycle in seconds; empty: 0.
    std::function<std::int32_t()> cycleSeconds;
    std::function<bool()> valueListOpen;

    // The slots above, for the start-up check of the wiring (foundation/app/slot_walk.h).
    template <class Walk>
    void listSlots(Walk& walk) const {
        walk.plain(talvenorVariant);
        walk.need("diagrams", diagrams);
        walk.need("cycleSeconds", cycleSeconds);
        walk.need("valueListOpen", valueListOpen);
    }
};

// Main thread.
std::shared_ptr<const WebSnapshot> takeProgramSnapshot(const SnapshotSources& sources);

}  // namespace mainwindow::web
