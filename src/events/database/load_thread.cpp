/*
 * Runs the query of one view on a worker thread and hands each row to a callback, repeating the
 * whole pass when a restart is requested. Two atomics steer it from outside: a cancel flag and a
 * state that is running, restart requested or ended. They are looked at between rows, so a request
 * takes effect at the next row. The callbacks run on the worker, and whatever they use must
 * outlive the join.
 */
#include "events/database/load_thread.h"

#include <cstring>

namespace events::database {

TLoadDBThread::TLoadDBThread(Setup setup) : setup_(std::move(setup)) {}

TLoadDBThread::~TLoadDBThread() {
    cancel_ = true;
    join();
}

void TLoadDBThread::start() {
    thread_ = std::thread([this] { Execute(); });
}

void TLoadDBThread::join() {
    if (thread_.joinable())
        thread_.join();
}

// Moves the state from running to restart requested in one atomic step. A second request during
// the same pass also gets true, because the restart already pending covers it; once the state is
// ended the answer is false and the caller has to load again.
bool TLoadDBThread::requestRestart() {
    int expected = kRunning;
    if (state_.compare_exchange_strong(expected, kRestartRequested))
        return true;
    return expected == kRestartRequested;
}

void TLoadDBThread::Execute() {
    DBLoadAlternate();
    // Set here as well for the ways out that never reach the exchange in the loop (no query, a
    // cancel, an error), so that later requests are refused.
    state_ = kEnded;
    if (setup_.onEnd)
        setup_.onEnd();
}

void TLoadDBThread::DBLoadAlternate() {
    if (!setup_.OnLoadRecord)
        return;
    const std::optional<LoadQuery> query = buildLoadQuery(setup_.view, setup_.exactChannels);
    if (!query)
        return;
    bool progressShown = false;
    try {
        fb::Attachment db;
        db.attach(setup_.params);
        fb::Transaction tr(db, fb::Transaction::Mode::ReadOnly);
        tr.start();
        fb::Statement select(db);
        select.prepare(tr, query->sql);
        fb::Statement count(db);
        // The count wraps the same SELECT, so both statements take the same parameters; they are
        // bound once and serve every pass.
        count.prepare(tr, "SELECT COUNT(*) FROM (" + query->sql + ")");
        const auto bind = [&query](fb::Statement& st) {
            for (std::size_t i = 0; i < query->parameters.size(); ++i) {
                const auto& p = query->parameters[i];
                if (const auto* number = std::get_if<std::int64_t>(&p))
                    st.setInt(static_cast<int>(i), *number);
                else
                    st.setBytes(static_cast<int>(i), std::get<QByteArray>(p));
            }
        };
        bind(select);
        bind(count);
        for (;;) {
            // Must come before the reads: a request made after this line repeats the pass, and one
            // overwritten by it is covered because the transaction is read committed and the reads
            // follow.
            state_ = kRunning;
            if (cancel_)
                return;
            if (setup_.OnRestart)
                setup_.OnRestart();
            count.execute(tr);
            const int rows = count.fetch() ? static_cast<int>(count.getInt(0)) : 0;
            count.closeCursor();
            if (setup_.onProgressStart)
                setup_.onProgressStart(rows);
            progressShown = true;
            select.execute(tr);
            int counter = 1;
            while (!cancel_ && state_ != kRestartRequested && select.fetch()) {
                EventRecord record;
                const QByteArray data = select.getBytes(5);
                // The column is wider than a record, so the copy stops at the record size and
                // drops the padding.
                std::memcpy(record.bytes().data(), data.constData(),
                            std::min<std::size_t>(kEventRecordSize, static_cast<std::size_t>(data.size())));
                setup_.OnLoadRecord(record);
                ++counter;
                if (counter % 100 == 0 && setup_.onProgress)
                    setup_.onProgress(counter);
            }
            select.closeCursor();
            if (setup_.onProgressEnd)
                setup_.onProgressEnd();
            progressShown = false;
            // The pass ends unless a restart was asked for meanwhile; from here on a request is refused.
            int expected = kRunning;
            // Testing and ending are one atomic step. A request that comes first makes the
            // exchange fail and the loop run again; one that comes later finds the state ended.
            if (cancel_ || state_.compare_exchange_strong(expected, kEnded))
                break;
        }
        tr.commit();
    } catch (const fb::Error& e) {
        // An error in the middle of a pass skips the normal end call, so a progress display
        // already begun is closed here.
        if (progressShown && setup_.onProgressEnd)
            setup_.onProgressEnd();
        error_ = QString::fromStdString(e.what());
        failed_ = true;
    }
}

}  // namespace events::database
