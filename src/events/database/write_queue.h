#pragma once
// Event writes that could not reach the database (server away, connection lost), in the order they
// were made, until the connection returns. One entry per event handle: a later write of the same
// event replaces the earlier one in its place, since a retry writes the whole record by handle.
//
// The queue is also kept in a file of this program instance in the event folder
// ("EventQueue-<process id>-<n>.dat", written to a temporary file and renamed), so that events written
// while the server was away survive the end of the program. Each instance holds a lock on a file of
// its own beside it; a queue file whose lock nobody holds belongs to an instance that has ended, and
// the next instance takes its entries over (adoptLeftovers) and writes them first.

#include "events/store/event_record.h"

#include <QString>

#include <deque>

namespace events::database {

class WriteQueue {
public:
    struct Entry {
        EventRecord record;
        // The handle is not from the generator (its reserve was used up): a new one is taken when the
        // entry is written.
        bool provisionalHandle = false;
    };

    // folder: the event folder.
    explicit WriteQueue(QString folder);
    ~WriteQueue();
    WriteQueue(const WriteQueue&) = delete;
    WriteQueue& operator=(const WriteQueue&) = delete;

    // Takes over the entries of every queue file whose instance has ended, in front of the own
    // entries; the files are removed once the own file holds them. Answers how many were taken.
    int adoptLeftovers();

    void push(const EventRecord& record, bool provisionalHandle = false);
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    const Entry& front() const { return entries_.front(); }
    Entry& front() { return entries_.front(); }
    void popFront();
    // Gives the entry of a provisional handle its final handle.
    void renumber(std::int32_t from, std::int32_t to);

    // The own file's path.
    QString filePath() const { return file_; }
    // False when the file could not be written; lastError() says why.
    bool saved() const { return saved_; }
    QString lastError() const { return lastError_; }

private:
    void insert(const EventRecord& record, bool provisionalHandle);
    void save();
    static bool readFile(const QString& path, std::deque<Entry>& into);

    QString folder_;
    QString file_;
    QString lockFile_;
    int lockFd_ = -1;
    std::deque<Entry> entries_;
    bool saved_ = true;
    QString lastError_;
};

}  // namespace events::database
