/*
 * Gathers what the web pages show into one new WebSnapshot, asking the SnapshotSources functions,
 * the hub, the event store and the user accounts in turn. It is handed out as a pointer to const,
 * so readers get a finished set of values that takeProgramSnapshot does not touch again.
 */
#include "mainwindow/web/program_snapshot.h"

#include "events/store/event_file_facade.h"
#include "foundation/app/global_notify.h"
#include "foundation/services.h"
#include "foundation/time/rlm.h"

#include <QFileInfo>

namespace mainwindow::web {

std::shared_ptr<const WebSnapshot> takeProgramSnapshot(const SnapshotSources& sources) {
    auto snapshot = std::make_shared<WebSnapshot>();
    if (sources.diagrams)
        snapshot->diagrams = sources.diagrams();
    // Without a hub the document name and measuring keep their defaults.
    if (foundation::app::tGlobalNotifyObject* hub = foundation::app::GlobalNotify()) {
        snapshot->documentName = QFileInfo(hub->currentFile()).fileName();
        snapshot->measuring = hub->MessungLaeuft();
    }
    snapshot->cycleTime =
        foundation::time::rlm().MakeZeitString(sources.cycleSeconds ? sources.cycleSeconds() : 0);
    snapshot->talvenorVariant = sources.talvenorVariant;
    // The pages show the event counts only with the variant; only then are they asked for.
    events::tEventFile* store = sources.talvenorVariant ? events::eventFile() : nullptr;
    if (store) {
        snapshot->eventCount = store->GetCount();
        snapshot->unacknowledgedCount = store->GetUnquitCount();
    }
    snapshot->systemOpen = foundation::SystemOffen();
    snapshot->activeUser = foundation::AktiverBenutzer();
    // An empty function counts as a closed list.
    snapshot->valueListOpen = sources.valueListOpen && sources.valueListOpen();
    return snapshot;
}

}  // namespace mainwindow::web
