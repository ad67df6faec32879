// The copier's worker thread and the thread that owns the copier: a stop and the copier's end reach
// a copy in progress without a race, and its reports arrive on the owner's thread.
#include "backup/copier_texts.h"
#include "backup/file_transfer.h"

#include "backup_test_support.h"
#include "platform/qt_test_app.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QThread>

namespace backup {
namespace {

using backup_test::patternBytes;
using backup_test::readBytes;
using backup_test::writeBytes;

class CopierThreads : public ::testing::Test {
protected:
    CopierThreads() {
        testsupport::coreApp();
        QDir(dir.path()).mkdir(QStringLiteral("backup"));
        // bytes is already filled here, as member initializers run before the constructor's body.
        writeBytes(source(), bytes);
    }
    QString source() const { return dir.filePath(QStringLiteral("data.vrg")); }
    QString folder() const { return dir.filePath(QStringLiteral("backup")); }
    QString target() const { return dir.filePath(QStringLiteral("backup/data.vrg")); }

    QTemporaryDir dir;
    // Sixty-four blocks leave most of the copy still to do when the gate holds the second read.
    const QByteArray bytes = patternBytes(64 * TFileTransfer::kBlockSize);
};

TEST_F(CopierThreads, AStopFromTheOwnerEndsTheCopyAfterItsBlock) {
    std::vector<int> codes;
    std::vector<qint64> progress;
    bool onOwnerThread = true;
    bool finished = false;
    backup_test::BlockGate gate;
    TFileTransfer copier([&](int code, const QString&) {
        codes.push_back(code);
        // The result stays false after one report on a wrong thread. The plain variables need no
        // lock as long as the reports do come on the owner's thread.
        onOwnerThread = onOwnerThread && QThread::currentThread() == QCoreApplication::instance()->thread();
    });
    QObject::connect(&copier, &TFileTransfer::finished, [&finished] { finished = true; });
    copier.setBlockReader(gate.reader());
    copier.CopyOneFile(source(), folder(), {}, [&](qint64 bytes) { progress.push_back(bytes); });
    ASSERT_TRUE(backup_test::pumpUntil([&] { return gate.reached(); }));
    // Asked while the worker is held, and only then is the gate opened. The other way round, the
    // worker could copy more blocks before the stop, and the progress below would vary.
    copier.StopCopy();
    gate.open();
    ASSERT_TRUE(backup_test::pumpUntil([&] { return finished; }));
    EXPECT_EQ(codes, (std::vector<int>{copy_state::kCreated, copy_state::kCopyStopped}));
    // The first block was copied before the gate and the second, held when the stop came, is still
    // completed; no third follows.
    EXPECT_EQ(progress, (std::vector<qint64>{TFileTransfer::kBlockSize, 2 * TFileTransfer::kBlockSize}));
    EXPECT_TRUE(onOwnerThread);
    // The fixture puts no earlier backup there, so a file here could only come from the stopped
    // copy.
    EXPECT_FALSE(QFile::exists(target()));
}

TEST_F(CopierThreads, FreeingACopierInTheMiddleOfACopyLeavesNoPart) {
    backup_test::BlockGate gate;
    {
        TFileTransfer copier;
        copier.setBlockReader(gate.reader());
        copier.CopyOneFile(source(), folder(), {}, [](qint64) {});
        ASSERT_TRUE(backup_test::pumpUntil([&] { return gate.reached(); }));
        // Opened before the copier goes, since its destructor waits for the held block.
        gate.open();
    }  // stops the copy and waits for its block, whatever block it has come to
    // From the open gate on, the copy races with the destructor, so two outcomes are right: an
    // empty folder or the finished file, whose bytes must then be complete.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden),
              QFile::exists(target()) ? QStringList{QStringLiteral("data.vrg")} : QStringList{});
    if (QFile::exists(target())) {
        EXPECT_EQ(readBytes(target()), bytes);
    }
}

}  // namespace
}  // namespace backup
