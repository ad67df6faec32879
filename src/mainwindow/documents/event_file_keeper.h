#pragma once
// Keeps the open document's event file current outside a measurement: an event the store gains or
// changes between saves of the document (an acknowledgement after "Messung beenden!", a logon, the
// program's start and end) is written into the document's event file when it is made, whether or not
// the document is saved afterwards, and without asking anybody to save. An acknowledgement is the
// audit trail. While a measurement runs (and while one starts or restarts) its cycle saves carry the
// events, so the keeper leaves the file to them.
//
// The write is queued behind the change, so that the changes of one step (a document loaded, a list
// of alarms acknowledged) are written once, after the step; a write still queued when the keeper goes
// (the program ends) is done then.
//
// A document without a name has no event file: its events (the program's start, logons) stay in
// memory until it is saved under a name, when they go into that name's event file. Where they are
// dropped instead (a new or another document, "Konfiguration laden", the program's end, a part saved
// apart, which takes those of its range into its own event file), they go to the text log, one line
// each; another document's event file holds its own records only.
//
// Main thread.

#include <QObject>
#include <QStringList>

#include <cstdint>

namespace mainwindow {

class TDocuments;

class EventFileKeeper : public QObject {
public:
    explicit EventFileKeeper(const TDocuments& documents);
    ~EventFileKeeper() override;
    EventFileKeeper(const EventFileKeeper&) = delete;
    EventFileKeeper& operator=(const EventFileKeeper&) = delete;

    // Writes what the event file lacks now, where the keeper keeps it; a queued write is done with it.
    void writeNow();

private:
    void changed();
    bool keepsTheFile() const;

    const TDocuments& documents_;
    std::int32_t notifyKey_ = -1;
    bool queued_ = false;
};

// The text-log line of every event the store holds for a document without a name; none when the store
// has an event file or is the event database.
QStringList eventsOfNoDocument();
// Writes them to the text log. Called before the store drops its events.
void logEventsOfNoDocument();

}  // namespace mainwindow
