#pragma once
// An event as one line of the program's text log "Logfile.txt": its time, its kind (the event log's tab),
// its user and the rest of what the event log shows of it, in the program's language. Events that no
// event file holds (those of a document without a name) reach the disk this way before they are dropped.

#include "events/store/event_record.h"

#include <QString>
#include <QStringList>

namespace events {
class tEventFile;
}

namespace events::eventlog {

QString textLogLine(const EventRecord& record);
// The line of every held event, in the store's order.
QStringList textLogLines(tEventFile& store);

}  // namespace events::eventlog
