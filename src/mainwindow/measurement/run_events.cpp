#include "mainwindow/measurement/run_events.h"

#include "events/store/event_file_facade.h"
#include "events/store/stored_event.h"

#include <QStringList>

#include <algorithm>

namespace mainwindow {

std::optional<EventsBeforeTheRun> markEventsBeforeTheRun() {
    events::tEventFile* store = events::eventFile();
    if (!store || store->GetCount() == 0)
        return std::nullopt;
    // The database holds every event already.
    const bool database = store->isDBBased();
    if (!database && !store->PutHeldEventsIntoTheirFile())
        return std::nullopt;
    EventsBeforeTheRun before;
    QStringList open;
    store->FillStringsWithUnquit(open, false);
    for (const QString& line : open)
        before.openAlarms.push_back(line.section(QLatin1Char('\t'), 0, 0).toInt());
    // Every event added from now on gets a larger handle. Nothing leaves the database's view, so it
    // needs no bound (and no handle taken from the server for it).
    if (!database)
        before.firstOwnHandle = store->adapter().GetHandle();
    return before;
}

void leaveEventsBeforeTheRun(const EventsBeforeTheRun& before) {
    events::tEventFile* store = events::eventFile();
    if (!store)
        return;
    const auto wasOpen = [&before](std::int32_t handle) {
        return std::find(before.openAlarms.begin(), before.openAlarms.end(), handle) != before.openAlarms.end();
    };
    store->adapter().RemoveWhere([&](const events::StoredEvent& e) {
        return e.handle() < before.firstOwnHandle && !wasOpen(e.handle());
    });
    for (const std::int32_t handle : before.openAlarms) {
        store->LockList();
        events::EventRecord* record = store->getItemByHandle(handle);
        if (record)
            record->set(events::field::CarriedOver, std::uint8_t{1});
        store->UnlockList();
        if (record)
            store->Change(handle, record->kind(), record);
    }
}

}  // namespace mainwindow
