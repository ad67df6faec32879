#pragma once
// The program's event print queue (`DLineEventPrint`): the program entry makes it with its process
// starter and channel and sets it here; until then there is none and jobs are not queued.

#include "events/eventlog/event_print_jobs.h"

namespace events::eventlog {

TDlineEventPrint* DLineEventPrint();
void setDLineEventPrint(TDlineEventPrint* queue);

}  // namespace events::eventlog
