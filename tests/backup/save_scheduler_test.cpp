// What the queue window does apart from the window: copying one job per tick into the backup folder,
// starting and stopping, and the settings and queue file around it.
#include "backup/save_scheduler.h"

#include "backup/copier_texts.h"
#include "backup/pending_file.h"
#include "backup_test_support.h"
#include "foundation/settings/ini.h"
#include "platform/qt_test_app.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <thread>

namespace backup {
namespace {

using backup_test::patternBytes;
using backup_test::pumpUntil;
using backup_test::readBytes;
using backup_test::writeBytes;

// Runs a SaveScheduler on real files in a program folder of its own: sources lie under data,
// copies under backup, settings and Pending.Dat beside them. Settings and queue file have to be
// written before the scheduler is built, because it takes its stopped flag, backup folder and jobs
// from them at that point. Copies go on while pumpUntil waits, after which the tests compare the
// queue in memory, the stored settings and the files on disk. Where a copy has to be caught
// halfway, holdCopy parks it at a BlockGate until the test opens the gate.
class Scheduler : public ::testing::Test {
protected:
    // The folder member exists before this body runs, so both mkdir calls find their parent.
    // Neither settings nor a queue file is made here, which lets a test see a start without them.
    Scheduler() {
        testsupport::coreApp();
        QDir(folder.path()).mkdir(QStringLiteral("backup"));
        QDir(folder.path()).mkdir(QStringLiteral("data"));
    }
    QString backupFolder() const { return folder.file(QStringLiteral("backup")); }
    QString data(const QString& name) const { return folder.file(QStringLiteral("data/") + name); }
    QString backupOf(const QString& name) const { return folder.file(QStringLiteral("backup/") + name); }
    QString pending() const { return folder.file(QStringLiteral("Pending.Dat")); }
    // Has to run before the scheduler is built. The path is filled in last, so a percent sign in
    // it cannot be taken for a placeholder.
    void settings(bool stopped) const {
        folder.writeIni(
            QStringLiteral("[SYSTEM]\nStopped=%1\nPATH=%2\n").arg(stopped ? 1 : 0).arg(backupFolder()));
    }
    QString iniValue(const QString& key) const {
        return foundation::settings::ReadIniString(QStringLiteral("SYSTEM"), key, QStringLiteral("<none>"));
    }
    // Cuts each job down to its bare file name and state, in queue order, so expectations need no
    // folder paths but do depend on the order. The error text is left out and needs a check of its
    // own.
    static std::vector<std::pair<QString, int>> states(const SaveScheduler& scheduler) {
        std::vector<std::pair<QString, int>> jobs;
        for (std::size_t i = 0; i < scheduler.queue().size(); ++i) {
            jobs.emplace_back(QFileInfo(scheduler.queue().at(i).fileName).fileName(),
                              scheduler.queue().at(i).state);
        }
        return jobs;
    }
    using Jobs = std::vector<std::pair<QString, int>>;

    // Queues big.vrg of blocks × 65537 bytes and waits until its copy is held in the second block.
    bool holdCopy(SaveScheduler& scheduler, const backup_test::BlockGate& gate, qint64 blocks) const {
        // With 8 blocks this makes 8 × 65537 = 524296 bytes. The copy needs at least two blocks to
        // be held in the second.
        writeBytes(data(QStringLiteral("big.vrg")), patternBytes(blocks * TFileTransfer::kBlockSize));
        // Set before the job is added, so that the copy reads through the gate from its first
        // block.
        scheduler.setBlockReader(gate.reader());
        scheduler.AddJob(data(QStringLiteral("big.vrg")));
        return pumpUntil([&] { return gate.reached(); });
    }

    // As a fixture member it outlives the schedulers, which are locals of the tests, so its files
    // are still there while a scheduler is destroyed.
    backup_test::ProgramFolder folder;
};

TEST_F(Scheduler, StartsStoppedWithTheStoredQueueAndCopiesOnceStarted) {
    for (const char* name : {"a.vrg", "c.vrg"}) {
        // The first letter goes into the pattern, so the contents of a.vrg and c.vrg can be told
        // apart after copying.
        writeBytes(data(QLatin1String(name)), patternBytes(100'000, name[0]));
    }
    // c.vrg is stored as being copied, as a run cut off halfway leaves it. Loading makes it a job
    // to do again (0 below), while b.vrg keeps its failure code 7.
    writePendingFile(pending(), {{data(QStringLiteral("a.vrg")), kToDo, QString()},
                                 {data(QStringLiteral("b.vrg")), 7, QStringLiteral("b is gone")},
                                 {data(QStringLiteral("c.vrg")), kBeingCopied, QString()}});
    settings(true);

    SaveScheduler scheduler;
    EXPECT_TRUE(scheduler.stopped());
    EXPECT_EQ(iniValue(QStringLiteral("Stopped")), QStringLiteral("1"));  // written back as stored
    EXPECT_EQ(states(scheduler), (Jobs{{"a.vrg", 0}, {"b.vrg", 7}, {"c.vrg", 0}}));
    scheduler.CopyNextJob();  // what the timer does: nothing while stopped
    EXPECT_FALSE(scheduler.busy());
    EXPECT_FALSE(QFile::exists(backupOf(QStringLiteral("a.vrg"))));

    int started = 0;
    // Connected before the start, or the first copy could go uncounted.
    QObject::connect(&scheduler, &SaveScheduler::copyStarted, [&started] { ++started; });
    scheduler.StartBackup();  // the automation's start puts no failed job back
    EXPECT_EQ(iniValue(QStringLiteral("Stopped")), QStringLiteral("0"));
    // The failed b.vrg stays queued, so the wait is for one remaining job, not for an empty queue.
    ASSERT_TRUE(pumpUntil([&] { return scheduler.queue().size() == 1 && !scheduler.busy(); }));
    EXPECT_EQ(started, 2);  // one job per step
    EXPECT_EQ(states(scheduler), (Jobs{{"b.vrg", 7}}));
    for (const char* name : {"a.vrg", "c.vrg"}) {
        EXPECT_EQ(readBytes(backupOf(QLatin1String(name))), patternBytes(100'000, name[0]));
    }
    EXPECT_EQ(readPendingFile(pending()).jobs.size(), 1u);
}

TEST_F(Scheduler, StoppingACopyEndsItsJobWhichOnlyTheControlsPutBack) {
    // An older backup under the final name; a stopped copy must leave it as it was.
    writeBytes(backupOf(QStringLiteral("big.vrg")), "earlier");
    settings(false);
    SaveScheduler scheduler;
    backup_test::BlockGate gate;
    ASSERT_TRUE(holdCopy(scheduler, gate, 8));
    EXPECT_EQ(states(scheduler), (Jobs{{"big.vrg", kBeingCopied}}));
    scheduler.AddJob(data(QStringLiteral("big.vrg")));  // being copied: nothing changes
    EXPECT_EQ(scheduler.queue().size(), 1u);

    // The stop is asked for while the gate still holds the copy. Opened first, the gate could let
    // all 8 blocks through and the job would end as done.
    scheduler.Stopbackup();
    gate.open();
    ASSERT_TRUE(pumpUntil([&] { return !scheduler.busy(); }));
    EXPECT_EQ(states(scheduler), (Jobs{{"big.vrg", copy_state::kCopyStopped}}));
    EXPECT_EQ(scheduler.queue().at(0).text, copyStateText(copy_state::kCopyStopped));
    EXPECT_EQ(readBytes(backupOf(QStringLiteral("big.vrg"))), QByteArray("earlier"));

    // This start clears the stopped flag but leaves the job in its stopped state, so the next tick
    // finds nothing to copy.
    scheduler.StartBackup();
    scheduler.CopyNextJob();
    EXPECT_EQ(states(scheduler), (Jobs{{"big.vrg", copy_state::kCopyStopped}}));
    // Stopped again so that the toggle below starts the scheduler instead of stopping it.
    scheduler.Stopbackup();
    scheduler.toggleStartStop(true);  // the toolbar button
    EXPECT_FALSE(scheduler.stopped());
    EXPECT_EQ(states(scheduler), (Jobs{{"big.vrg", kToDo}}));
    // The gate has stayed open since the stop, so the second attempt runs through, replaces the
    // older backup and leaves an empty queue, which erases Pending.Dat.
    ASSERT_TRUE(pumpUntil([&] { return scheduler.queue().empty(); }));
    EXPECT_EQ(readBytes(backupOf(QStringLiteral("big.vrg"))), patternBytes(8 * TFileTransfer::kBlockSize));
    EXPECT_FALSE(QFile::exists(pending()));
}

TEST_F(Scheduler, TheCopiedJobIsFollowedWhileOthersAreRemoved) {
    settings(false);
    SaveScheduler scheduler;
    backup_test::BlockGate gate;
    ASSERT_TRUE(holdCopy(scheduler, gate, 4));
    // other.vrg is queued while the gate holds big.vrg, so it is still idle when the removal
    // comes. It needs no file on disk, as its turn never arrives.
    scheduler.AddJob(data(QStringLiteral("other.vrg")));
    scheduler.RemoveIdleJobs();
    EXPECT_EQ(states(scheduler), (Jobs{{"big.vrg", kBeingCopied}}));
    gate.open();
    ASSERT_TRUE(pumpUntil([&] { return scheduler.queue().empty(); }));
    EXPECT_FALSE(QFile::exists(pending()));
}

TEST_F(Scheduler, TheProgramEndKeepsACutOffCopyForTheNextStart) {
    settings(false);
    {
        // The inner scope destroys this scheduler before the next one reads the same settings and
        // queue file.
        SaveScheduler scheduler;
        backup_test::BlockGate gate;
        ASSERT_TRUE(holdCopy(scheduler, gate, 4));
        scheduler.setBackupFolder(folder.path());  // the automation's folder: stored at the end only
        EXPECT_EQ(iniValue(QStringLiteral("PATH")), backupFolder());
        // The end asks the copy to stop and waits for its block, which the gate lets go only once the
        // stop has been asked for.
        const TFileTransfer* copier = scheduler.findChild<TFileTransfer*>();
        ASSERT_NE(copier, nullptr);
        // shutdown() blocks this thread until the copy has ended, so another thread has to open
        // the gate.
        std::thread opener([&gate, copier] {
            testsupport::eventually([copier] { return copier->stopRequested(); });
            gate.open();
        });
        scheduler.shutdown();
        opener.join();
        EXPECT_EQ(iniValue(QStringLiteral("PATH")), folder.path());
    }
    EXPECT_FALSE(QFile::exists(backupOf(QStringLiteral("big.vrg"))));
    // Hidden files are listed too, so a leftover part of the cut-off copy would show up here.
    EXPECT_EQ(QDir(backupFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());
    // The file keeps the state "being copied"; only the next start turns it into a job to do.
    EXPECT_EQ(readPendingFile(pending()).jobs.at(0).state, kBeingCopied);
    SaveScheduler next;
    EXPECT_EQ(states(next), (Jobs{{"big.vrg", kToDo}}));
}

TEST_F(Scheduler, AChosenFolderIsTakenOnlyWhenItExists) {
    settings(true);
    SaveScheduler scheduler;
    int relabelled = 0;
    QObject::connect(&scheduler, &SaveScheduler::folderChanged, [&relabelled] { ++relabelled; });
    scheduler.takeChosenFolder(folder.file(QStringLiteral("nowhere")));
    EXPECT_EQ(scheduler.backupFolder(), backupFolder());
    scheduler.takeChosenFolder(folder.file(QStringLiteral("data")));
    EXPECT_EQ(scheduler.backupFolder(), folder.file(QStringLiteral("data")));
    EXPECT_EQ(iniValue(QStringLiteral("PATH")), folder.file(QStringLiteral("data")));
    // Counted over both calls, although only the second one changed the folder.
    EXPECT_EQ(relabelled, 2);
}

TEST_F(Scheduler, WithoutSettingsCopiesRunIntoTheProgramFolder) {
    SaveScheduler scheduler;
    EXPECT_FALSE(scheduler.stopped());
    // The default folder ends in a slash, unlike the PATH values the other tests store.
    EXPECT_EQ(scheduler.backupFolder(), folder.path() + QLatin1Char('/'));
}

TEST_F(Scheduler, APartialRecordOfTheQueueFileIsReported) {
    writePendingFile(pending(), {{data(QStringLiteral("a.vrg")), 9, QStringLiteral("x")}});
    // The file now has 525 bytes: one whole record of 513 and a rest of 12.
    writeBytes(pending(), readBytes(pending()) + QByteArray(12, 'z'));
    settings(true);
    SaveScheduler scheduler;
    EXPECT_EQ(scheduler.ignoredQueueBytes(), 12);
    EXPECT_EQ(scheduler.queue().size(), 1u);
}

}  // namespace
}  // namespace backup
