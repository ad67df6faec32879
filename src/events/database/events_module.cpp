/*
 * Holds the main connection to the event database and carries out its reads, writes, handle
 * numbers and change notifications. A write goes straight to the server, into an open mass
 * transaction, or, when the connection is gone or older writes still wait, into a queue that
 * flushQueue empties in order. goOffline tears down all that depends on the connection and starts
 * the reconnect timer; reconnect builds it up again and flushes the queue. Changes are announced
 * to other instances by a delayed signal, and the module's own signals are subtracted from the
 * notifications coming back.
 */
#include "events/database/events_module.h"

#include "events/database/channel_text.h"
#include "events/database/schema.h"
#include "events/database/schema_upgrade.h"
#include "foundation/text/lang.h"
#include "foundation/util/log_device.h"
#include "platform/message_target.h"
#include "platform/tick_clock.h"

#include <QFile>

#include <cstring>
#include <mutex>

namespace events::database {

// Hands the client library's notifications to the main thread for as long as the module lives.
struct Mailbox {
    std::mutex lock;
    // Null once the module is being destroyed; guarded by lock, as the client library may call at
    // any moment.
    platform::MessageTarget* target = nullptr;
    // Goes up with each start of listening and each lost connection. A notification carries the
    // number it was registered with and is dropped when the two differ.
    std::uint64_t generation = 0;
};

// The prepared statements of one connection. They are replaced as a whole after a reconnect and
// must go before the attachment is detached.
struct TdmEventsModul::Statements {
    explicit Statements(fb::Attachment& db)
        : insert(db), update(db), find(db), load(db), largest(db), next(db), channels(db), signal(db) {}
    fb::Statement insert, update, find, load, largest, next, channels, signal;
};

// An open mass insert or update: one transaction for all its writes, and the records written in it,
// queued again when its commit does not go through.
struct TdmEventsModul::Bracket {
    bool open = false;
    std::unique_ptr<fb::Transaction> tr;
    std::vector<EventRecord> written;
};

namespace {

const char kEventName[] = "NEWORCHANGEDROW";

QByteArray recordBytes(const EventRecord& r) {
    return QByteArray(reinterpret_cast<const char*>(r.bytes().data()), qsizetype(kEventRecordSize));
}

}  // namespace

TdmEventsModul::TdmEventsModul(ModuleOptions options)
    : options_(std::move(options)),
      massInsert_(std::make_unique<Bracket>()),
      massUpdate_(std::make_unique<Bracket>()),
      mainThread_(std::make_unique<platform::MessageTarget>()),
      mailbox_(std::make_shared<Mailbox>()) {
    mailbox_->target = mainThread_.get();
    signalTimer_.setSingleShot(true);
    signalTimer_.setInterval(options_.signalDelayMs);
    QObject::connect(&signalTimer_, &QTimer::timeout, [this] { SetzeSignal(); });
    reconnectTimer_.setInterval(options_.reconnectIntervalMs);
    QObject::connect(&reconnectTimer_, &QTimer::timeout, [this] { reconnect(); });
    writeTrEnd_.setSingleShot(true);
    writeTrEnd_.setInterval(options_.writeTransactionMs);
    QObject::connect(&writeTrEnd_, &QTimer::timeout, [this] { endWriteTransaction(); });

    // Connect; when that fails, create the database and run its creation script.
    const fb::ConnectParams params = options_.connection.params();
    try {
        db_.attach(params);
    } catch (const fb::Error&) {
        try {
            db_.create(params);
            schema::runCreationScript(db_);
        } catch (const fb::Error&) {
            // Drops what a failed creation or script left attached; one more plain attach is then
            // tried.
            db_.detach();
        }
        if (!db_.attached()) {
            try {
                db_.attach(params);
            } catch (const fb::Error&) {
            }
        }
    }
    // Without a connection the constructor ends quietly: nothing is thrown, and connected_ is not
    // set.
    if (!db_.attached())
        return;
    upgradeSteps_ = upgradeSchema(db_, params, options_.upgradeProgress);
    if (!prepareStatements()) {
        db_.detach();
        return;
    }
    startListening();
    connected_ = true;
    // Writes that an earlier run could not make go first.
    queue_ = std::make_unique<WriteQueue>(options_.connection.folder);
    if (queue_->adoptLeftovers() > 0)
        flushQueue();
}

TdmEventsModul::~TdmEventsModul() {
    {
        // Done first: from here on a notification arriving in the client library's thread finds no
        // target and no longer touches the module.
        std::lock_guard lock(mailbox_->lock);
        mailbox_->target = nullptr;
    }
    // Ending a mass operation starts the signal timer, so both are ended before the timer is
    // checked below.
    BeendeMassenInsert();
    BeendeMassenUpdate();
    // A change not yet told to the other instances is told now.
    if (signalTimer_.isActive()) {
        signalTimer_.stop();
        SetzeSignal();
    }
    endWriteTransaction();
    // The watch, the transaction and the statements all depend on the attachment and go before it.
    watch_.reset();
    generatorTr_.reset();
    statements_.reset();
    db_.detach();
}

// ---- connection ----

bool TdmEventsModul::attach() {
    try {
        db_.attach(options_.connection.params());
    } catch (const fb::Error&) {
        return false;
    }
    if (!prepareStatements()) {
        goOffline();
        return false;
    }
    startListening();
    // Not simply true: startListening may have found the connection lost again and gone offline.
    return online();
}

bool TdmEventsModul::prepareStatements() {
    // Built aside and taken over only when every statement is prepared, so statements_ is never
    // half filled.
    auto s = std::make_unique<Statements>(db_);
    try {
        fb::Transaction tr(db_);
        tr.start();
        s->insert.prepare(
            tr,
            "insert into EVENTTABLE(\n  EVENTTIME,\n  EVENTHANDLE,\n  EVENTUNQUIT,\n  EVGXXMXX,\n"
            "  EVDATA)\nvalues (\n  ?,\n  ?,\n  ?,\n  ?,\n  ?)");
        // writeRow sets the parameters by position. Here EVDATA comes before EVGXXMXX, in the
        // insert after it; a change of either text must be followed there.
        s->update.prepare(tr,
                          "UPDATE EVENTTABLE SET\n   EVENTTIME = ?,\n   EVENTUNQUIT = ?,\n   EVDATA = ?,\n"
                          "   EVGXXMXX = ?\n WHERE EVENTHANDLE = ?");
        s->find.prepare(tr,
                        "  SELECT EVENTIDX,\n         EVENTHANDLE\nFROM EVENTTABLE WHERE EVENTHANDLE = ?");
        s->load.prepare(tr,
                        "  SELECT EVENTIDX,\n         EVENTHANDLE,\n         EVDATA\n"
                        "FROM EVENTTABLE WHERE EVENTHANDLE = ?");
        s->largest.prepare(tr, "  Select max(eventhandle)\n    from eventtable");
        s->next.prepare(tr, "SELECT GEN_ID(GEN_EVENTTABLE_ID, CAST(? AS BIGINT)) FROM RDB$DATABASE");
        s->channels.prepare(tr, "select distinct evgxxmxx from eventtable order by evgxxmxx");
        s->signal.prepare(tr, "EXECUTE PROCEDURE EVENTTABLE_D");
        tr.commit();
    } catch (const fb::Error&) {
        return false;
    }
    statements_ = std::move(s);
    // Only created here; generatorNext starts it at the first handle drawn.
    generatorTr_ = std::make_unique<fb::Transaction>(db_, fb::Transaction::Mode::ReadOnly);
    return true;
}

void TdmEventsModul::startListening() {
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(mailbox_->lock);
        generation = ++mailbox_->generation;
    }
    // The callback holds the mailbox weakly and asks it before using the module, since it may run
    // while the module is going away.
    std::weak_ptr<Mailbox> box = mailbox_;
    watch_ = std::make_unique<fb::EventWatch>(
        db_, QByteArray(kEventName), [this, box, generation](std::vector<unsigned char> updated) {
            const auto mailbox = box.lock();
            if (!mailbox)
                return;
            // Held until the call is posted, so that the destructor cannot clear the target
            // between the check and its use.
            std::lock_guard lock(mailbox->lock);
            if (mailbox->target == nullptr || mailbox->generation != generation)
                return;
            mailbox->target->postCall(queuedCalls_, [this, generation, bytes = std::move(updated)] {
                // Checked again on the main thread: the connection may have been lost between
                // posting and running.
                if (mailbox_->generation == generation)
                    onNotification(bytes);
            });
        });
    try {
        watch_->start();
    } catch (const fb::Error& e) {
        // If only the listening fails, the module works on without notifications; a lost
        // connection takes it offline.
        watch_.reset();
        if (e.connectionLost())
            goOffline();
    }
}

void TdmEventsModul::goOffline() {
    {
        std::lock_guard lock(mailbox_->lock);
        ++mailbox_->generation;  // notifications of the old connection are dropped
    }
    watch_.reset();
    // What the open mass transactions wrote is undone with them, so their records go into the
    // queue. The bracket itself stays open, and its next direct write starts a new transaction.
    for (Bracket* b : {massInsert_.get(), massUpdate_.get()}) {
        b->tr.reset();
        for (const auto& r : b->written)
            queueRecord(r);
        b->written.clear();
    }
    writeTrEnd_.stop();
    // Nothing is queued for this one: its writes were committed one by one.
    writeTr_.reset();
    generatorTr_.reset();
    statements_.reset();
    db_.detach();
    if (!reconnectTimer_.isActive())
        reconnectTimer_.start();
}

// Called by the timer and also by a write or signal that finds the module offline, so it must do
// no harm when the connection is already back.
bool TdmEventsModul::reconnect() {
    if (online())
        return true;
    if (!attach())
        return false;
    reconnectTimer_.stop();
    // The next direct write draws a fresh reserve; what is left of the old one is given up.
    reserveDrawn_ = false;
    // Notifications of signals posted on the old connection no longer arrive, so they must not be
    // subtracted from those of the new one.
    ownPosts_ = 0;
    flushQueue();
    // Flushing may lose the connection again; goOffline has then restarted the timer.
    if (!online())
        return false;
    if (signalPending_)
        SignalisiereAenderung();
    // What others wrote meanwhile was not told to us: the view is loaded again, once the operation that
    // found the connection back has ended.
    mainThread_->postCall(queuedCalls_, [this] {
        if (onDBIsChanged_)
            onDBIsChanged_();
    });
    return true;
}

// ---- change signal ----

void TdmEventsModul::SignalisiereAenderung() {
    signalPending_ = true;
    // Starting a running timer begins its interval anew, so a burst of changes gives one signal
    // after the last of them.
    signalTimer_.start();
}

void TdmEventsModul::SetzeSignal() {
    if (!online() && !reconnect())
        return;  // still pending: posted after the reconnect
    signalPending_ = false;
    // Counted before the commit that sends the event, and taken back if posting fails, so that the
    // module's own notification does not cause a reload.
    ++ownPosts_;
    try {
        fb::Transaction tr(db_);
        tr.start();
        statements_->signal.execute(tr);
        tr.commit();
        ++posts_;
    } catch (const fb::Error& e) {
        --ownPosts_;
        signalPending_ = true;
        if (e.connectionLost())
            goOffline();
    }
}

void TdmEventsModul::onNotification(const std::vector<unsigned char>& updated) {
    if (!watch_)
        return;
    unsigned count = 0;
    try {
        count = watch_->take(updated);
    } catch (const fb::Error& e) {
        if (e.connectionLost())
            goOffline();
        return;
    }
    // With 3 notifications and 1 own post outstanding, own is 1 and ownPosts_ falls to 0; 3 is
    // more than 1, so others changed something and the callback runs. With 1 and 1 nothing
    // happens.
    const unsigned own = std::min<unsigned>(count, static_cast<unsigned>(ownPosts_));
    ownPosts_ -= static_cast<int>(own);
    if (count > own && onDBIsChanged_)
        onDBIsChanged_();
}

// ---- handles ----

std::int32_t TdmEventsModul::generatorNext(std::int64_t step) {
    // Generators stand outside transactions: one read-only transaction serves every call.
    if (!generatorTr_->active())
        generatorTr_->start();
    statements_->next.setInt(0, step);
    statements_->next.executeSingleton(*generatorTr_);
    return static_cast<std::int32_t>(statements_->next.getInt(0));
}

void TdmEventsModul::drawReserve() {
    if (reserveDrawn_ || options_.handleReserve <= 0)
        return;
    const std::int32_t last = generatorNext(options_.handleReserve);
    // GEN_ID returns the value after the step: with a reserve of 10 and the generator at 100 it
    // returns 110, and the reserve is 101 to 110.
    reserveNext_ = last - options_.handleReserve + 1;
    reserveLast_ = last;
    reserveDrawn_ = true;
}

std::int32_t TdmEventsModul::GetNextEventHandle() {
    if (online()) {
        try {
            return generatorNext(1);
        } catch (const fb::Error& e) {
            writeFailed(e);
        }
    }
    // Offline, the numbers reserved on the server are used first; being unique there, they need no
    // renumbering.
    if (reserveNext_ <= reserveLast_)
        return reserveNext_++;
    // Reserve used up: negative numbers counting down mark a provisional handle, which flushQueue
    // replaces by a generated one.
    return nextProvisional_--;
}

// Callers may go on using the provisional handle they were given; a handle that was not renumbered
// comes back unchanged.
std::int32_t TdmEventsModul::finalHandle(std::int32_t handle) const {
    const auto it = renumbered_.find(handle);
    return it == renumbered_.end() ? handle : it->second;
}

// ---- writes ----

void TdmEventsModul::writeRow(fb::Transaction& tr, const EventRecord& record, bool upsert) {
    bool exists = false;
    // An upsert looks for the row first and inserts it when it is missing; without upsert the row
    // is taken as new.
    if (upsert) {
        fb::Statement& find = statements_->find;
        find.setInt(0, record.handle());
        find.execute(tr);
        exists = find.fetch();
        // Closed before the write, so that the statement can be executed again for the next
        // record.
        find.closeCursor();
    }
    const QByteArray channel = columnChannel(record);
    const std::int64_t unquit = record.isUnacknowledged() ? 1 : 0;
    if (exists) {
        fb::Statement& update = statements_->update;
        update.setInt(0, record.time());
        update.setInt(1, unquit);
        update.setBytes(2, recordBytes(record));
        update.setBytes(3, channel);
        update.setInt(4, record.handle());
        update.execute(tr);
    } else {
        fb::Statement& insert = statements_->insert;
        insert.setInt(0, record.time());
        insert.setInt(1, record.handle());
        insert.setInt(2, unquit);
        insert.setBytes(3, channel);
        insert.setBytes(4, recordBytes(record));
        insert.execute(tr);
    }
}

void TdmEventsModul::write(const EventRecord& original, bool upsert, Bracket& bracket) {
    EventRecord record = original;
    record.set(field::Handle, finalHandle(original.handle()));
    if (!online() && !reconnect()) {
        queueRecord(record);
        return;
    }
    // A provisional handle takes the same way, because flushQueue is where it gets its final
    // number.
    if (record.handle() < 0 || (queue_ && !queue_->empty())) {
        // Writes keep their order: this one goes behind those still waiting.
        queueRecord(record);
        flushQueue();
        return;
    }
    try {
        // Drawn while the connection stands, so that handles are at hand once it is gone; later
        // calls on the same connection do nothing.
        drawReserve();
        if (bracket.open) {
            // Started with the first write, so a mass operation without writes opens no
            // transaction.
            if (!bracket.tr) {
                bracket.tr = std::make_unique<fb::Transaction>(db_);
                bracket.tr->start();
            }
            writeRow(*bracket.tr, record, upsert);
            bracket.written.push_back(record);
        } else {
            // Committed by the server as the statement ends.
            writeRow(writeTransaction(), record, upsert);
            ++commits_;
            if (options_.writeTransactionMs <= 0)
                endWriteTransaction();
        }
    } catch (const fb::Error& e) {
        // What failed was undone with its statement; the writes before it stay committed.
        endWriteTransaction();
        writeFailed(e);
        // Queued after writeFailed: that may go offline and queue the bracket's earlier records,
        // which must stay ahead of this one.
        queueRecord(record);
    }
}

fb::Transaction& TdmEventsModul::writeTransaction() {
    // Milliseconds rounded up to whole ticks: 100 ms at 16 ms a tick would be (100 + 15) / 16 = 7
    // ticks.
    const std::int64_t servedTicks =
        (std::int64_t{options_.writeTransactionMs} + platform::kTickMilliseconds - 1) /
        platform::kTickMilliseconds;
    // The timer fires only when the event loop runs; this check also ends an old transaction
    // during a long run of writes.
    if (writeTr_ && platform::tickClock().now() - writeTrStartTick_ > servedTicks)
        endWriteTransaction();
    if (!writeTr_) {
        auto tr = std::make_unique<fb::Transaction>(db_, fb::Transaction::Mode::AutoCommit);
        tr->start();
        // Taken over only after a successful start, so an error leaves writeTr_ empty and the next
        // write tries again.
        writeTr_ = std::move(tr);
        writeTrStartTick_ = platform::tickClock().now();
        writeTrEnd_.start();
    }
    return *writeTr_;
}

void TdmEventsModul::endWriteTransaction() noexcept {
    writeTrEnd_.stop();
    if (!writeTr_)
        return;
    try {
        writeTr_->commit();
    } catch (const fb::Error&) {
        // Every write in it was committed when it ran; a lost connection shows at the next write.
    }
    writeTr_.reset();
}

void TdmEventsModul::queueRecord(const EventRecord& record) {
    if (!queue_)
        queue_ = std::make_unique<WriteQueue>(options_.connection.folder);
    // A negative handle marks the entry as provisional. If the queue could not be saved, that is
    // reported with its file and error.
    queue_->push(record, record.handle() < 0);
    if (!queue_->saved())
        report(QStringLiteral("%1 (%2)").arg(queue_->filePath(), queue_->lastError()));
}

void TdmEventsModul::writeFailed(const fb::Error& error) {
    // Reported once, not for each write that fails; flushQueue clears the flag after it has
    // written queued records.
    if (!failureReported_) {
        failureReported_ = true;
        report(foundation::text::GetText(0, QStringLiteral("StResEventDBWriteQueued")) + QLatin1Char(' ') +
               QString::fromStdString(error.what()));
    }
    if (error.connectionLost())
        goOffline();
}

bool TdmEventsModul::flushQueue() {
    if (!queue_ || queue_->empty())
        return true;
    if (!online())
        return false;
    bool wrote = false;
    while (!queue_->empty()) {
        WriteQueue::Entry& entry = queue_->front();
        try {
            if (entry.provisionalHandle) {
                const std::int32_t provisional = entry.record.handle();
                const std::int32_t handle = generatorNext(1);
                // Kept so that later changes and lookups under the provisional handle reach the
                // row: if -5 became 812, finalHandle(-5) gives 812.
                renumbered_[provisional] = handle;
                queue_->renumber(provisional, handle);
            }
            fb::Transaction tr(db_);
            tr.start();
            // Always an upsert: the row may be there already, when an earlier commit went through
            // but the connection broke before its answer came. The record is read from the queue
            // again because the renumbering came after entry was taken.
            writeRow(tr, queue_->front().record, true);
            tr.commit();
            ++commits_;
            // Removed only after the commit, so a connection lost before that leaves the entry
            // first in the queue.
            queue_->popFront();
            wrote = true;
        } catch (const fb::Error& e) {
            if (e.connectionLost()) {
                writeFailed(e);
                return false;
            }
            // The server refuses this one row: it is reported and left to the copy in memory.
            report(QString::fromStdString(e.what()));
            queue_->popFront();
        }
    }
    if (wrote) {
        if (failureReported_)
            report(foundation::text::GetText(0, QStringLiteral("StResEventDBWritten")));
        failureReported_ = false;
        SignalisiereAenderung();
    }
    return true;
}

void TdmEventsModul::StoreInDataBase(const EventRecord& record) {
    write(record, false, *massInsert_);
    // Within a mass insert no signal is started per row; its end gives one for all.
    if (!massInsert_->open)
        SignalisiereAenderung();
}

void TdmEventsModul::ChangeInDataBase(const EventRecord& record) {
    write(record, true, *massUpdate_);
    if (!massUpdate_->open)
        SignalisiereAenderung();
}

void TdmEventsModul::endBracket(Bracket& bracket) {
    if (bracket.tr) {
        try {
            bracket.tr->commit();
            ++commits_;
            bracket.written.clear();
        } catch (const fb::Error& e) {
            // Dropped before writeFailed. If the connection is lost, goOffline queues the written
            // records and empties the list, so the loop below finds none; otherwise the loop
            // queues them. Either way each is queued once.
            bracket.tr.reset();
            writeFailed(e);
            for (const auto& r : bracket.written)
                queueRecord(r);
            bracket.written.clear();
        }
        bracket.tr.reset();
    }
}

void TdmEventsModul::StartMassenInsert() {
    // A mass insert still open is committed first, so its rows do not mix with those of the new
    // one.
    endBracket(*massInsert_);
    massInsert_->open = true;
}

void TdmEventsModul::BeendeMassenInsert() {
    // Called without a matching start, as the destructor does, it commits nothing and gives no
    // signal.
    const bool wasOpen = massInsert_->open;
    endBracket(*massInsert_);
    massInsert_->open = false;
    if (wasOpen)
        SignalisiereAenderung();
}

void TdmEventsModul::StartMassenUpdate() {
    endBracket(*massUpdate_);
    massUpdate_->open = true;
}

void TdmEventsModul::BeendeMassenUpdate() {
    const bool wasOpen = massUpdate_->open;
    endBracket(*massUpdate_);
    massUpdate_->open = false;
    if (wasOpen)
        SignalisiereAenderung();
}

// ---- reads ----

bool TdmEventsModul::LoadFromDBByHandle(std::int32_t handle, EventRecord& record) {
    // Reads do not try to reconnect; offline, the record simply counts as not found.
    if (!online())
        return false;
    try {
        fb::Transaction tr(db_, fb::Transaction::Mode::ReadOnly);
        tr.start();
        fb::Statement& load = statements_->load;
        load.setInt(0, finalHandle(handle));
        load.execute(tr);
        const bool found = load.fetch();
        if (found) {
            const QByteArray data = load.getBytes(2);
            // Starts from a fresh record, so stored data shorter than a record leaves the
            // remaining bytes at their defaults; longer data is cut off.
            record = EventRecord();
            std::memcpy(record.bytes().data(), data.constData(),
                        std::min<std::size_t>(kEventRecordSize, static_cast<std::size_t>(data.size())));
        }
        load.closeCursor();
        tr.commit();
        return found;
    } catch (const fb::Error& e) {
        if (e.connectionLost())
            goOffline();
        return false;
    }
}

std::int32_t TdmEventsModul::LargestEventHandle() {
    if (!online())
        return -1;
    try {
        fb::Transaction tr(db_, fb::Transaction::Mode::ReadOnly);
        tr.start();
        fb::Statement& largest = statements_->largest;
        largest.execute(tr);
        std::int32_t value = -1;
        // On an empty table max() still returns one row, but it is NULL, and the result stays -1.
        if (largest.fetch() && !largest.isNull(0))
            value = static_cast<std::int32_t>(largest.getInt(0));
        largest.closeCursor();
        tr.commit();
        return value;
    } catch (const fb::Error& e) {
        if (e.connectionLost())
            goOffline();
        return -1;
    }
}

void TdmEventsModul::LadeAlleChannelsAusEventsDB(QStringList* channels) {
    if (channels == nullptr || !online())
        return;
    try {
        fb::Transaction tr(db_, fb::Transaction::Mode::ReadOnly);
        tr.start();
        fb::Statement& select = statements_->channels;
        select.execute(tr);
        while (select.fetch()) {
            // Events without a channel have an empty column and are left out. If reading fails
            // midway, the channels already appended stay in the list.
            const QString channel = QString::fromLatin1(select.getBytes(0)).trimmed();
            if (!channel.isEmpty())
                channels->append(channel);
        }
        tr.commit();
    } catch (const fb::Error& e) {
        if (e.connectionLost())
            goOffline();
    }
}

void TdmEventsModul::report(const QString& text) {
    if (options_.report)
        options_.report(text);
    else
        foundation::util::LogDevice().WriteLn(text);
}

}  // namespace events::database
