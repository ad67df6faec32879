/*
 * Compares two snapshots by content and hands the current one from the publishing thread to the
 * readers. The board's lock covers only the exchange or copy of a pointer, and a reader's copy
 * keeps its snapshot alive after a newer one is published.
 */
#include "mainwindow/web/web_snapshot.h"

namespace mainwindow::web {

bool sameSnapshot(const WebSnapshot& a, const WebSnapshot& b) {
    // Equal sizes make the shared index valid below; the same diagrams in another order count as a
    // change.
    if (a.diagrams.size() != b.diagrams.size())
        return false;
    for (std::size_t i = 0; i < a.diagrams.size(); ++i) {
        if (a.diagrams[i].kind != b.diagrams[i].kind || a.diagrams[i].headerText != b.diagrams[i].headerText)
            return false;
    }
    return a.documentName == b.documentName && a.measuring == b.measuring && a.cycleTime == b.cycleTime &&
           a.talvenorVariant == b.talvenorVariant && a.eventCount == b.eventCount &&
           a.unacknowledgedCount == b.unacknowledgedCount && a.systemOpen == b.systemOpen &&
           a.activeUser == b.activeUser && a.valueListOpen == b.valueListOpen;
}

WebSnapshotBoard::WebSnapshotBoard() : current_(std::make_shared<const WebSnapshot>()) {}

void WebSnapshotBoard::publish(std::shared_ptr<const WebSnapshot> snapshot) {
    // Null becomes an empty snapshot, so current() never returns null.
    if (!snapshot)
        snapshot = std::make_shared<const WebSnapshot>();
    // Declared outside the locked block, so that a last reference to the old snapshot is freed
    // after the lock is released.
    std::shared_ptr<const WebSnapshot> old;
    {
        std::lock_guard guard(lock_);
        old = std::exchange(current_, std::move(snapshot));
    }
}

std::shared_ptr<const WebSnapshot> WebSnapshotBoard::current() const {
    std::lock_guard guard(lock_);
    return current_;
}

}  // namespace mainwindow::web
