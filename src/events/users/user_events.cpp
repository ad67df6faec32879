/*
 * Builds the event record that the accounts hand to the event store, with both time fields set to
 * the same moment.
 */
#include "events/users/user_events.h"

namespace events::users {

EventRecord userEvent(const QString& userName, int level, UserEventAction action, const QString& text,
                      std::int32_t now) {
    EventRecord r;
    r.set(field::Kind, std::uint8_t{kUserEvent});
    r.setText(field::UserName, userName);
    // Levels are roles plus one: 1 to 3 pass through, while 0, 7 or a failed logon's 4 are stored
    // as 4.
    r.set(field::UserLevel, static_cast<std::uint8_t>(level >= 1 && level <= 3 ? level : 4));
    r.set(field::UserAction, static_cast<std::uint8_t>(action));
    r.set(field::UserTime, now);
    r.set(field::Time, now);
    r.setText(field::UserText, text);
    r.set(field::Validity, kValidityTag);
    return r;
}

}  // namespace events::users
