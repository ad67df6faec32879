#pragma once
// The events the main window writes into the event store when the program starts and ends (and,
// with the same layout, when a measurement starts and ends): a user action with its sub-kind.

#include "events/store/event_record.h"

#include <QString>

#include <cstdint>

namespace mainwindow {

// Sub-kinds of the user action.
namespace user_action {
inline constexpr std::uint8_t kMeasurementStarted = 7;
inline constexpr std::uint8_t kMeasurementEnded = 8;
inline constexpr std::uint8_t kProgramStarted = 10;
inline constexpr std::uint8_t kProgramEnded = 11;
}  // namespace user_action

// A zero-filled record: time, channel "n.A.", the validity tag, kind 3 with the sub-kind, the user's
// name and no end time.
events::EventRecord userActionRecord(std::uint8_t action, std::int32_t time, const QString& user);

// Adds the record for now and the logged-on user to the program's event store; nothing without one.
// The handle the store gave, or -1.
std::int32_t writeUserActionEvent(std::uint8_t action);

}  // namespace mainwindow
