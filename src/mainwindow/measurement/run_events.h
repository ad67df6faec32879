#pragma once
// The events a measurement into parts finds held when it starts belong to the document it was started
// from. Its first part holds only the run's own events and, carried over, the alarms that were open
// when it started; the rest stay in the document's event file.

#include <cstdint>
#include <optional>
#include <vector>

namespace mainwindow {

struct EventsBeforeTheRun {
    // The run's own events have this handle or a larger one (file store only).
    std::int32_t firstOwnHandle = 0;
    // The alarms open when the run started.
    std::vector<std::int32_t> openAlarms;
};

// At the start: the held events go into the event file they came from (where they are not all there
// yet). Nothing when none is held or they cannot be put there (no file name, a failed write): then
// they all stay with the run rather than being lost. The database store holds them already: only the
// alarms open now are taken.
std::optional<EventsBeforeTheRun> markEventsBeforeTheRun();

// At the run's first part, when that is another file than the document it was started from: the
// events from before the run leave the list, except the alarms that were open then, which are
// carried over.
void leaveEventsBeforeTheRun(const EventsBeforeTheRun& before);

}  // namespace mainwindow
