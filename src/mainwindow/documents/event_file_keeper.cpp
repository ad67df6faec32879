#include "mainwindow/documents/event_file_keeper.h"

#include "events/eventlog/text_log_lines.h"
#include "events/store/event_file_facade.h"
#include "foundation/app/global_notify.h"
#include "foundation/app/stamp_owner.h"
#include "logger/services.h"
#include "mainwindow/documents/documents.h"
#include "mainwindow/measurement/part_backup.h"
#include "mainwindow/program/program_flags.h"

#include <QTimer>

namespace mainwindow {

EventFileKeeper::EventFileKeeper(const TDocuments& documents) : documents_(documents) {
    if (events::tEventFile* store = events::eventFile()) {
        notifyKey_ = events::GetFormNotifyHandle();
        store->AddEventsChanged(notifyKey_, [this](events::tEventFile*) { changed(); });
    }
}

EventFileKeeper::~EventFileKeeper() {
    if (queued_)
        writeNow();
    logEventsOfNoDocument();
    if (events::tEventFile* store = events::eventFile(); store && notifyKey_ >= 0)
        store->AddEventsChanged(notifyKey_, {});
}

void EventFileKeeper::changed() {
    if (queued_)
        return;
    queued_ = true;
    QTimer::singleShot(0, this, [this] {
        if (queued_)
            writeNow();
    });
}

// The file is the document's (the store may name another one for a moment: a part saved apart, files
// merged), and no measurement writes it: neither this instance's nor one that another instance runs in
// the program folder, whose document this may be (a second instance leaves its files alone).
bool EventFileKeeper::keepsTheFile() const {
    const events::tEventFile* store = events::eventFile();
    if (!store || jobInstance() || measurementStarting || restartInProgress || !documents_.hasName())
        return false;
    if (const foundation::app::tGlobalNotifyObject* hub = foundation::app::GlobalNotify();
        hub && (hub->MessungLaeuft() || hub->measurementStarted()))
        return false;
    if (store->GetFileName() != eventFileBeside(documents_.name()))
        return false;
    return !foundation::app::stampOwnedElsewhere(foundation::app::StampOwnership{});
}

void EventFileKeeper::writeNow() {
    queued_ = false;
    if (keepsTheFile())
        events::eventFile()->SaveChangesToFile();
}

QStringList eventsOfNoDocument() {
    events::tEventFile* store = events::eventFile();
    // A job's process records nothing of its own.
    if (!store || jobInstance() || store->isDBBased() || !store->GetFileName().isEmpty())
        return {};
    return events::eventlog::textLogLines(*store);
}

void logEventsOfNoDocument() {
    logger::logfileAdd(eventsOfNoDocument());
}

}  // namespace mainwindow
