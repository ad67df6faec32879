#pragma once
// The date-time text of a system time (dd.mm.yyyy hh:nn:ss) and the current system time, kept behind
// these two functions so that the event store follows the program's one time scale.

#include <QString>

#include <cstdint>

namespace events {

QString eventTimeText(std::int32_t systemTime);
std::int32_t currentSystemTime();

}  // namespace events
