#pragma once
// The user events (kind 6) of the accounts: logons, log-offs, password changes, added and deleted
// accounts, expired passwords and failed logons.

#include "events/store/event_record.h"

#include <QString>

#include <cstdint>

namespace events::users {

// UserAction of a kind-6 event.
enum UserEventAction : std::uint8_t {
    kLoggedOn = 0,
    kLoggedOff = 1,
    kPasswordChanged = 2,
    kUserAdded = 3,
    kUserDeleted = 4,
    kPasswordExpired = 5,
    kIntruder = 6,
};

// A zero-filled record of kind 6 with UserName, UserLevel (the level when it is 1 to 3, else 4),
// UserAction, UserTime = Time = now, UserText and the validity tag.
EventRecord userEvent(const QString& userName, int level, UserEventAction action, const QString& text,
                      std::int32_t now);

}  // namespace events::users
