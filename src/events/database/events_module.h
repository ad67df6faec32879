#pragma once
// TdmEventsModul: everything about the event database of one program instance. It connects (and
// creates the database when there is none), brings the schema up to date, writes and reads event
// rows, and tells other instances of changes through the database event "NEWORCHANGEDROW" and learns
// of theirs the same way.
//
// Writes that fail because the server is away or the connection was lost wait in an ordered queue
// (also kept in a file, see WriteQueue) and are written when the connection returns: the module
// reconnects at the next write and on a timer, prepares its statements and listens for the database
// event again. A retry finds the row by handle and updates it, or inserts it, so a write whose commit
// was never confirmed is not doubled. Handles for events added while the server is away come from a
// reserve drawn from the generator at the first write after each connect; when that is used up, an
// event gets a provisional (negative) handle and a real one when it is written; reads and changes by
// the provisional handle then reach the written row.
//
// Single writes (outside a mass insert or update) run in one transaction that the server commits
// after every statement that changed rows: each write is committed, and seen by every other
// connection, before its call returns, and takes one exchange with the server instead of three
// (start, write, commit). That transaction ends at most writeTransactionMs after its start (at the
// next write or by a timer), so that it never holds up the server's clean-up of old row versions.
//
// Change signal: a write starts (or restarts) a 1 s single-shot timer; when it runs out the module
// runs EVENTTABLE_D, which posts the database event, so a burst of writes gives one post. Each
// notification carries how many posts the server merged into it; the module's own posts are taken
// off and only the rest (other instances' posts) calls the change callback.
//
// Threads: everything runs on the main thread (the one that created the module); the notifications of
// the client library are queued to it.

#include "events/database/connection.h"
#include "events/database/fb_client.h"
#include "events/database/write_queue.h"
#include "events/store/event_record.h"
#include "platform/message_target.h"

#include <QStringList>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace events::database {

class UpgradeProgress;

struct ModuleOptions {
    ConnectionSettings connection;
    // The upgrade's progress window; none when empty.
    UpgradeProgress* upgradeProgress = nullptr;
    // Handles drawn in advance at the first write after each connect.
    int handleReserve = 1000;
    int reconnectIntervalMs = 2000;
    int signalDelayMs = 1000;
    // How long one auto-committing transaction serves the single writes before it is ended (by a
    // timer, or at the next write once the program's tick clock has gone beyond it); 0 ends it after
    // each write.
    int writeTransactionMs = 1000;
    // Told once when writes start to fail and once when the waiting writes reached the database; the
    // log window when empty. The texts never hold the password.
    std::function<void(const QString& text)> report;
};

class TdmEventsModul {
public:
    explicit TdmEventsModul(ModuleOptions options);
    ~TdmEventsModul();
    TdmEventsModul(const TdmEventsModul&) = delete;
    TdmEventsModul& operator=(const TdmEventsModul&) = delete;

    // The start reached (or created) the database.
    bool connected() const { return connected_; }
    // Attached now.
    bool online() const { return db_.attached(); }

    // Called when another instance changed the database, and after a reconnect (changes may have been
    // missed meanwhile).
    void SetDBISChangedCallBack(std::function<void()> callback) { onDBIsChanged_ = std::move(callback); }

    // Inserts the record; signals a change unless a mass insert is open.
    void StoreInDataBase(const EventRecord& record);
    // Updates the row of the record's handle, or inserts it when there is none; signals a change
    // unless a mass update is open.
    void ChangeInDataBase(const EventRecord& record);
    // Reads the record of the handle; false when there is none or on any error.
    bool LoadFromDBByHandle(std::int32_t handle, EventRecord& record);
    // The generator's next value; while the server is away a reserved handle, or a provisional one.
    std::int32_t GetNextEventHandle();
    // The largest handle in the database; -1 on any error.
    std::int32_t LargestEventHandle();
    // Adds every distinct non-empty channel of the database in ascending order.
    void LadeAlleChannelsAusEventsDB(QStringList* channels);
    void StartMassenInsert();
    void BeendeMassenInsert();
    void StartMassenUpdate();
    void BeendeMassenUpdate();
    // Restarts the 1 s timer after which the change is posted to the other instances.
    void SignalisiereAenderung();

    // Tries to connect again now (the timer does so while the server is away).
    bool reconnect();
    // Writes waiting for the connection.
    std::size_t pendingWrites() const { return queue_ ? queue_->size() : 0; }
    // Steps of the schema upgrade that ran at the start.
    const std::vector<int>& upgradeSteps() const { return upgradeSteps_; }
    const ConnectionSettings& settings() const { return options_.connection; }
    // Counts for checks: commits of event writes, and posts of the change event.
    int commitCount() const { return commits_; }
    int postCount() const { return posts_; }

private:
    struct Statements;
    struct Bracket;

    bool attach();
    void goOffline();
    bool prepareStatements();
    void startListening();
    void onNotification(const std::vector<unsigned char>& updated);
    void SetzeSignal();
    // The transaction of single writes, started when there is none or it served its time.
    fb::Transaction& writeTransaction();
    void endWriteTransaction() noexcept;
    void drawReserve();
    std::int32_t generatorNext(std::int64_t step);
    std::int32_t finalHandle(std::int32_t handle) const;
    // One write: insert, or upsert (find by handle, then update or insert).
    void writeRow(fb::Transaction& tr, const EventRecord& record, bool upsert);
    void write(const EventRecord& record, bool upsert, Bracket& bracket);
    bool flushQueue();
    void queueRecord(const EventRecord& record);
    void writeFailed(const fb::Error& error);
    void endBracket(Bracket& bracket);
    void report(const QString& text);

    ModuleOptions options_;
    bool connected_ = false;
    std::function<void()> onDBIsChanged_;
    fb::Attachment db_;
    std::unique_ptr<Statements> statements_;
    std::unique_ptr<fb::Transaction> generatorTr_;
    std::unique_ptr<fb::Transaction> writeTr_;
    std::int64_t writeTrStartTick_ = 0;
    QTimer writeTrEnd_;
    std::unique_ptr<fb::EventWatch> watch_;
    std::unique_ptr<WriteQueue> queue_;
    std::unique_ptr<Bracket> massInsert_;
    std::unique_ptr<Bracket> massUpdate_;
    std::unique_ptr<platform::MessageTarget> mainThread_;
    std::shared_ptr<struct Mailbox> mailbox_;
    QTimer signalTimer_;
    QTimer reconnectTimer_;
    bool signalPending_ = false;
    int ownPosts_ = 0;
    // Reserved handles: next to hand out and last of the reserve.
    std::int32_t reserveNext_ = 0;
    std::int32_t reserveLast_ = -1;
    bool reserveDrawn_ = false;
    std::int32_t nextProvisional_ = -1000000;
    // Provisional handles that have been written, and the handle they got.
    std::map<std::int32_t, std::int32_t> renumbered_;
    bool failureReported_ = false;
    std::vector<int> upgradeSteps_;
    int commits_ = 0;
    int posts_ = 0;
    // Declared last: the calls it queued are dropped before anything they use goes.
    platform::CallOwner queuedCalls_;
};

}  // namespace events::database
