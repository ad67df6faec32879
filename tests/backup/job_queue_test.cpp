// The job queue: how adding, reactivating and removing treat jobs by state, and that the queue file
// follows every change.
#include "backup/job_queue.h"

#include "backup/pending_file.h"
#include "backup_test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace backup {
namespace {

using backup_test::readBytes;

class Queue : public ::testing::Test {
protected:
    QString file() const { return folder.file(QStringLiteral("Pending.Dat")); }
    // The queue as the file holds it: name and state of each job.
    std::vector<std::pair<QString, int>> stored() const {
        std::vector<std::pair<QString, int>> jobs;
        for (const TBackupJob& job : readPendingFile(file()).jobs) {
            jobs.emplace_back(job.fileName, job.state);
        }
        return jobs;
    }
    using Jobs = std::vector<std::pair<QString, int>>;

    backup_test::ProgramFolder folder;
    JobQueue queue{folder.file(QStringLiteral("Pending.Dat"))};
};

TEST_F(Queue, AddingANameAgainDependsOnTheStateOfItsJob) {
    queue.AddJob(QStringLiteral("/a"));
    queue.AddJob(QStringLiteral("/b"));
    queue.AddJob(QStringLiteral("/B"));  // names differing in case are two jobs
    queue.setState(queue.FindJob(QStringLiteral("/a")), 7, QStringLiteral("failed"));
    queue.setState(queue.FindJob(QStringLiteral("/b")), kBeingCopied, QString());
    EXPECT_EQ(stored(), (Jobs{{"/a", 7}, {"/b", 1}, {"/B", 0}}));

    queue.AddJob(QStringLiteral("/a"));  // an error job is to do again, where it stands
    queue.AddJob(QStringLiteral("/b"));  // a job being copied is left alone
    EXPECT_EQ(stored(), (Jobs{{"/a", 0}, {"/b", 1}, {"/B", 0}}));

    queue.remove(queue.FindJob(QStringLiteral("/a")));  // copied
    queue.AddJob(QStringLiteral("/a"));                 // queued anew, at the end
    EXPECT_EQ(stored(), (Jobs{{"/b", 1}, {"/B", 0}, {"/a", 0}}));
}

TEST_F(Queue, ReactivatingAndRemovingKeepTheJobBeingCopied) {
    for (const char* name : {"/ok", "/copying", "/failed", "/stopped"}) {
        queue.AddJob(QLatin1String(name));
    }
    queue.setState(queue.FindJob(QStringLiteral("/copying")), kBeingCopied, QString());
    queue.setState(queue.FindJob(QStringLiteral("/failed")), 11, QStringLiteral("copy error"));
    queue.setState(queue.FindJob(QStringLiteral("/stopped")), 17, QStringLiteral("stopped"));

    queue.Reactivate();
    EXPECT_EQ(stored(), (Jobs{{"/ok", 0}, {"/copying", 1}, {"/failed", 0}, {"/stopped", 0}}));
    EXPECT_EQ(queue.firstToDo()->fileName, QStringLiteral("/ok"));

    queue.RemoveIdleJobs();
    EXPECT_EQ(stored(), (Jobs{{"/copying", 1}}));
    queue.remove(queue.FindJob(QStringLiteral("/copying")));
    EXPECT_FALSE(QFile::exists(file()));  // the last job took the file with it
    EXPECT_EQ(queue.firstToDo(), nullptr);
}

TEST_F(Queue, LoadingTakesTheStoredJobsAndLeavesTheFileAsItIs) {
    writePendingFile(file(), {{QStringLiteral("/cut"), kBeingCopied, QString()},
                              {QStringLiteral("/err"), 8, QStringLiteral("no folder")},
                              {QStringLiteral("/new"), kToDo, QString()}});
    const QByteArray before = readBytes(file());

    EXPECT_EQ(queue.load(), 0);
    ASSERT_EQ(queue.size(), 3u);
    // A copy that was cut off (the program ended or died) is to do again.
    EXPECT_EQ(queue.at(0).state, kToDo);
    EXPECT_EQ(queue.at(1), (TBackupJob{QStringLiteral("/err"), 8, QStringLiteral("no folder")}));
    EXPECT_EQ(readBytes(file()), before);
}

TEST_F(Queue, AJobIsQueuedEvenWhenItsFileCannotBeWritten) {
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Pending.Dat")));
    EXPECT_THROW(queue.AddJob(QStringLiteral("/a")), PendingFileError);
    EXPECT_EQ(queue.size(), 1u);
}

}  // namespace
}  // namespace backup
