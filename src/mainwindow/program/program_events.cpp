/*
 * Builds the event record of a user action and appends it to the program's event store. Building
 * is kept apart from writing, so the record depends on its arguments alone, while the writer
 * supplies the current time and the active user.
 */
#include "mainwindow/program/program_events.h"

#include "events/store/event_file_facade.h"
#include "foundation/services.h"
#include "foundation/time/rlm.h"

namespace mainwindow {

events::EventRecord userActionRecord(std::uint8_t action, std::int32_t time, const QString& user) {
    events::EventRecord r;
    r.set(events::field::Time, time);
    r.setText(events::field::Channel, QStringLiteral("n.A."));
    r.set(events::field::Validity, events::kValidityTag);
    r.set(events::field::EndTime, events::kNoTime);
    r.set(events::field::Kind, static_cast<std::uint8_t>(events::kUserAction));
    r.set(events::field::Action, action);
    r.setText(events::field::ActionUser, user);
    return r;
}

std::int32_t writeUserActionEvent(std::uint8_t action) {
    events::tEventFile* store = events::eventFile();
    // Without a store the action is dropped, and the caller sees it only by the -1.
    if (!store)
        return -1;
    return store->Add(userActionRecord(action, foundation::time::rlm().GMD(), foundation::AktiverBenutzer()));
}

}  // namespace mainwindow
