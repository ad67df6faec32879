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
// Main thread.

#include <QObject>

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

}  // namespace mainwindow
