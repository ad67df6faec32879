// rlmback killed at random moments while it copies and takes jobs: no backup under a final name is
// ever partial, and every job the module had accepted is still queued at its next start, or done.
#include "module_test_support.h"

#include "backup/file_transfer.h"
#include "backup/pending_file.h"
#include "foundation/backup_client/backup_names.h"

#include <QDBusPendingCall>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <random>
#include <set>

namespace backup_test {
namespace {

namespace bc = foundation::backup_client;
using KilledModule = ModuleTest;

constexpr int kKills = 20;
constexpr int kSources = 4;
constexpr qint64 kSourceSize = 32 * 1024 * 1024;

TEST_F(KilledModule, NeverLeavesAPartialBackupNorLosesAcceptedJobs) {
    registerModule();
    moduleSettings(false);
    std::vector<QByteArray> contents;
    for (int s = 0; s < kSources; ++s) {
        contents.push_back(patternBytes(kSourceSize, char('a' + s)));
        writeBytes(dataFile(QStringLiteral("source%1").arg(s)), contents.back());
    }
    std::mt19937 random(20240611u);   // fixed, so that a failure can be run again
    std::map<QString, int> accepted;  // job name -> its source
    QDBusConnection caller = client();
    int killedWhileCopying = 0;

    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE(kill);
        // New names for the same bytes each round: a job of this round is only done by its own copy.
        std::vector<QDBusPendingCall> calls;
        std::vector<QString> names;
        const auto offer = [&] {
            const int source = int(names.size()) % kSources;
            const QString name = dataFile(QStringLiteral("r%1_%2.dat").arg(kill).arg(names.size()));
            ::link(QFile::encodeName(dataFile(QStringLiteral("source%1").arg(source))).constData(),
                   QFile::encodeName(name).constData());
            QDBusMessage add = QDBusMessage::createMethodCall(bc::kServiceName, bc::kObjectPath,
                                                              bc::kInterfaceName, bc::kAddFileToBackup);
            add << name;
            calls.push_back(caller.asyncCall(add, 20000));
            names.push_back(name);
        };
        // Jobs keep coming while the module copies; it dies a random moment after a copy began.
        offer();
        QElapsedTimer running;
        running.start();
        const int delayMs = std::uniform_int_distribution<int>(0, 20)(random);
        // Parts of copies killed before stay in the backup folder; a new copy makes a new file.
        const auto parts = [this] {
            std::map<QString, ino_t> found;
            for (const QString& part :
                 QDir(backupFolder())
                     .entryList({QStringLiteral(".*.rlmback-part")}, QDir::Files | QDir::Hidden)) {
                struct stat info {};
                if (::stat(QFile::encodeName(backupFolder() + QLatin1Char('/') + part).constData(), &info) ==
                    0) {
                    found[part] = info.st_ino;
                }
            }
            return found;
        };
        const std::map<QString, ino_t> stale = parts();
        bool copying = false;
        QElapsedTimer sinceCopy;
        ASSERT_TRUE(pumpUntil([&] { return calls.front().isFinished(); }));  // the module has started
        const pid_t pid = modulePid();
        ASSERT_GT(pid, 0);
        pumpUntil([&] {
            if (!copying && parts() != stale) {
                copying = true;
                sinceCopy.start();
            }
            if (running.elapsed() > 25 * qint64(names.size())) {
                offer();
            }
            return (copying && sinceCopy.elapsed() >= delayMs) || running.elapsed() > 5000;
        });
        ::kill(pid, SIGKILL);
        ASSERT_TRUE(pumpUntil([&] { return processEnded(pid) && !moduleOnBus(); }));
        // A part that was not there before the round: the module died in the middle of a copy.
        for (const auto& [part, inode] : parts()) {
            if (!stale.count(part) || stale.at(part) != inode) {
                ++killedWhileCopying;
                break;
            }
        }
        pumpUntil([&] {
            return std::all_of(calls.begin(), calls.end(), [](const auto& c) { return c.isFinished(); });
        });
        for (std::size_t i = 0; i < calls.size(); ++i) {
            if (!calls[i].isError()) {
                accepted[names[i]] = int(i) % kSources;
            }
        }

        // Under a final name only whole copies; every accepted job is done or still queued.
        std::set<QString> queued;
        for (const backup::TBackupJob& job : backup::readPendingFile(pending()).jobs) {
            queued.insert(job.fileName);
        }
        for (const QString& backup : QDir(backupFolder()).entryList(QDir::Files)) {
            const QString name = dataFile(backup);
            ASSERT_TRUE(accepted.count(name)) << backup.toStdString();
            EXPECT_EQ(readBytes(backupFolder() + QLatin1Char('/') + backup), contents[accepted[name]])
                << backup.toStdString();
        }
        for (const auto& [name, source] : accepted) {
            const bool done = QFile::exists(backupFolder() + QLatin1Char('/') + QFileInfo(name).fileName());
            EXPECT_TRUE(done || queued.count(name)) << name.toStdString() << " was lost";
        }
    }
    EXPECT_GT(accepted.size(), std::size_t(kKills));

    // The next start takes them all: with copying stopped, one more job makes it write its queue.
    moduleSettings(true);
    const QString last = dataFile(QStringLiteral("last.dat"));
    ASSERT_EQ(callModule(caller, bc::kAddFileToBackup, {last}).type(), QDBusMessage::ReplyMessage);
    std::set<QString> queued;
    for (const backup::TBackupJob& job : backup::readPendingFile(pending()).jobs) {
        EXPECT_EQ(job.state, backup::kToDo);
        queued.insert(job.fileName);
    }
    EXPECT_TRUE(queued.count(last));
    for (const auto& [name, source] : accepted) {
        if (!QFile::exists(backupFolder() + QLatin1Char('/') + QFileInfo(name).fileName())) {
            EXPECT_TRUE(queued.count(name)) << name.toStdString() << " is not listed";
        }
    }
    EXPECT_GT(killedWhileCopying, 0);  // some of the moments fell into a copy
}

}  // namespace
}  // namespace backup_test
