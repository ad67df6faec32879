/*
 * Raises the database schema one step at a time and returns the steps completed, storing the
 * version after each. The channel fill runs on a worker thread with its own connection while the
 * caller waits, and its progress is posted to the caller's thread. The stored version is read
 * again between steps, so the database and not a local count decides what comes next.
 */
#include "events/database/schema_upgrade.h"

#include "events/database/schema.h"
#include "events/database/upgrade_progress.h"
#include "foundation/text/lang.h"
#include "platform/event_wait.h"
#include "platform/message_target.h"

#include <QCoreApplication>

#include <atomic>
#include <thread>

namespace events::database {

TChangeToVer13DBThread::TChangeToVer13DBThread(fb::ConnectParams params, UpgradeProgress* progress)
    : params_(std::move(params)), progress_(progress) {}

bool TChangeToVer13DBThread::run() {
    using foundation::text::GetText;
    platform::MessageTarget mainThread;
    platform::WaitPoint point;
    std::atomic<bool> finished{false};
    bool ok = false;
    UpgradeProgress* window = progress_;
    schema::FillProgress fill;
    if (window != nullptr) {
        fill.begin = [&mainThread, window](int rows) {
            // The window and the number are captured by value, since the posted call runs after
            // this callback has returned.
            mainThread.postCall([window, rows] {
                window->show(GetText(1841, QStringLiteral("StResDatabaseActualize")),
                             GetText(1842, QStringLiteral("StResDatabaseActualizeMessage")), rows);
            });
        };
        fill.advance = [&mainThread, window](int done) {
            mainThread.postCall([window, done] { window->progress(done); });
        };
    }
    // The worker uses locals of this function by reference, so the function must not return before
    // the join.
    std::thread worker([&] {
        ok = schema::fillChannelColumn(params_, fill);
        if (window != nullptr)
            mainThread.postCall([window] { window->close(); });
        // Set before the wake, so that the woken waiter finds its condition true. The result is a
        // plain bool, written before this and read only after the join.
        finished = true;
        point.wake();
    });
    platform::waitFor(
        point, [&finished] { return finished.load(); }, platform::Deadline::never());
    worker.join();
    // What the pass posted and the loop has not run yet (the window's close) runs before we go on.
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::sendPostedEvents(&mainThread);
    return ok;
}

std::vector<int> upgradeSchema(fb::Attachment& db, const fb::ConnectParams& params,
                               UpgradeProgress* progress) {
    std::vector<int> steps;
    int version = schema::readVersion(db);
    if (version >= schema::kCurrentVersion)
        return steps;
    // A database without a version reads as -1 and passes this test too; when all goes well it
    // returns 11, 12, 13 and 14, while one at version 12 returns 13 and 14.
    if (version <= 10 && schema::runStepScript(db, 11)) {
        schema::writeVersion(db, 11);
        steps.push_back(11);
    }
    version = schema::readVersion(db);
    if (version < 12 && schema::runStepScript(db, 12)) {
        schema::writeVersion(db, 12);
        steps.push_back(12);
    }
    version = schema::readVersion(db);
    if (version < 13) {
        // A column left by an earlier start whose fill failed makes the script fail: the fill runs anyway.
        schema::runStepScript(db, 13);
        // The version is written only after a successful fill. A failure of either leaves the old
        // number stored, so the next start tries this step again, and step 14 is not begun.
        if (!TChangeToVer13DBThread(params, progress).run() || !schema::writeVersion(db, 13))
            return steps;
        steps.push_back(13);
    }
    if (schema::readVersion(db) < 14) {
        if (!TChangeToVer14DBThread(params, progress).run() || !schema::writeVersion(db, 14))
            return steps;
        steps.push_back(14);
    }
    return steps;
}

}  // namespace events::database
