/*
 * Checks a file stream that either reads a file or replaces it as a whole. While writing, the
 * named file keeps its previous contents; only finishing the stream, by Commit, close or its
 * destructor, puts the new contents in place and, if asked, keeps the previous ones as .BAK. The
 * tests work in temporary folders and compare both file contents and folder listings. Saves that
 * are killed or run out of room happen in a forked child, so that the test process survives and
 * can look at what is left.
 */
#include "foundation/util/qja_file_stream.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

using foundation::util::FileCreateError;
using foundation::util::TQJAFileStream;

namespace {

// The marker tells a file that is not there from one that is empty.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A failed ASSERT returns from this helper only; the calling test goes on.
void put(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Hidden files are listed too, so a temporary file left behind shows up whatever its name.
QStringList entries(const QTemporaryDir& dir) {
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Runs body in a child process and answers how it ended.
template <typename Body>
int inChild(Body body) {
    const pid_t pid = fork();
    if (pid == 0) {
        body();
        // _exit ends the child without exit handlers and without flushing output buffers copied
        // from the parent, and keeps it from running the remaining tests.
        _exit(0);
    }
    // This is the raw wait status; callers take it apart with WIFEXITED, WEXITSTATUS and WTERMSIG.
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

}  // namespace

TEST(QJAFileStream, BackupKeepsThePreviousContents) {
    QTemporaryDir dir;
    const QString data = dir.filePath("data.vrg");
    put(data, "old contents");
    // A backup is already there, so the first save has to replace it rather than fail on the
    // existing name.
    put(dir.filePath("data.BAK"), "older contents");
    { TQJAFileStream stream(data, true, false); }
    EXPECT_EQ(contents(dir.filePath("data.BAK")), "old contents");
    // Nothing was written, yet leaving the scope finishes the stream, so the new file is empty.
    EXPECT_EQ(contents(data), "");
    EXPECT_EQ(entries(dir), (QStringList{"data.BAK", "data.vrg"}));

    {
        TQJAFileStream stream(data, true, false);
        EXPECT_EQ(stream.Write("second", 6), 6);
    }
    {
        // This save finishes with an explicit Commit, the one before by its destructor; both must
        // move the backup on by one version.
        TQJAFileStream stream(data, true, false);
        EXPECT_EQ(stream.Write("third", 5), 5);
        EXPECT_TRUE(stream.Commit());
    }
    EXPECT_EQ(contents(dir.filePath("data.BAK")), "second")
        << "saving twice keeps one .BAK, the previous version";
    EXPECT_EQ(contents(data), "third");
}

TEST(QJAFileStream, WithoutBackupOnlyTheFileIsReplaced) {
    QTemporaryDir dir;
    const QString data = dir.filePath("data.vrg");
    put(data, "old");
    put(dir.filePath("data.BAK"), "kept");
    {
        TQJAFileStream stream(data, false, false);
        stream.Write("new", 3);
    }
    EXPECT_EQ(contents(data), "new");
    EXPECT_EQ(contents(dir.filePath("data.BAK")), "kept");

    // A new file with backup asked: there is nothing to keep.
    const QString fresh = dir.filePath("fresh.vrg");
    { TQJAFileStream stream(fresh, true, false); }
    EXPECT_EQ(contents(fresh), "");
    EXPECT_EQ(contents(dir.filePath("data.BAK")), "kept");
}

// Only the last extension goes, and only within the file name: the dot in the folder "/a.b" does
// not count, so "data" simply gains .BAK.
TEST(QJAFileStream, BackupNameReplacesTheExtension) {
    EXPECT_EQ(TQJAFileStream::backupName("/a/data.vrg"), "/a/data.BAK");
    EXPECT_EQ(TQJAFileStream::backupName("/a/archive.tar.gz"), "/a/archive.tar.BAK");
    EXPECT_EQ(TQJAFileStream::backupName("/a.b/data"), "/a.b/data.BAK");
}

TEST(QJAFileStream, PreviousFileStaysUntilTheStreamIsFinished) {
    QTemporaryDir dir;
    const QString data = dir.filePath("data.vrg");
    put(data, "old");
    TQJAFileStream stream(data, true, false);
    stream.Write("new contents", 12);
    // The stream is still open here, so neither the replacement nor the backup may have happened
    // yet.
    EXPECT_EQ(contents(data), "old");
    EXPECT_EQ(contents(dir.filePath("data.BAK")), "<missing>");
    stream.close();
    EXPECT_FALSE(stream.Opened());
    EXPECT_EQ(contents(data), "new contents");
    EXPECT_EQ(contents(dir.filePath("data.BAK")), "old");
    EXPECT_TRUE(stream.Commit()) << "later calls answer the first result";
}

TEST(QJAFileStream, SaveInterruptedInTheMiddleLeavesThePreviousFileWhole) {
    const QByteArray previous(100000, 'p');
    struct Case {
        const char* name;
        // True ends the child by SIGKILL, false by _exit. In both cases the stream's destructor
        // does not run, so nothing finishes the save.
        bool kill;
    };
    for (const Case& c : {Case{"_exit", false}, Case{"SIGKILL", true}}) {
        QTemporaryDir dir;
        const QString data = dir.filePath("data.vrg");
        put(data, previous);
        const int status = inChild([&] {
            TQJAFileStream stream(data, true, false);
            const QByteArray half(50000, 'n');
            stream.Write(half.constData(), half.size());
            // Going back to overwrite the start, as a writer filling in a header would, must not
            // touch the previous file either.
            stream.Seek(0, 0);
            stream.Write("NEW", 3);
            if (c.kill) {
                ::kill(getpid(), SIGKILL);
            }
            // Reached only without the kill. The code 3 differs from the 0 that inChild gives when
            // the body returns.
            _exit(3);
        });
        if (c.kill) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << c.name;
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << c.name;
        }
        EXPECT_EQ(contents(data), previous) << c.name;
        EXPECT_EQ(contents(dir.filePath("data.BAK")), "<missing>") << c.name;
    }
}

TEST(QJAFileStream, FullDiskFailsTheSaveAndKeepsThePreviousFile) {
    QTemporaryDir dir;
    const QString data = dir.filePath("data.vrg");
    put(data, "old contents");
    // The child may write at most 4 KiB per file: the save runs out of room like on a full disk.
    const int status = inChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        // The loop below asks for 100 * 1000 bytes against a limit of 4096. With SIGXFSZ ignored,
        // a write past the limit fails with an error instead of ending the child. The limit holds
        // for the child alone.
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        TQJAFileStream stream(data, true, false);
        const QByteArray block(1000, 'n');
        for (int i = 0; i < 100; ++i) {
            stream.Write(block.constData(), block.size());
        }
        // The code is 0 when Commit reports the failure, so success here means a failed save.
        // _exit also skips the destructor: the temporary file must be gone by the time Commit
        // returns.
        _exit(stream.Commit() ? 1 : 0);
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "Commit must report the failure";
    EXPECT_EQ(contents(data), "old contents");
    EXPECT_EQ(entries(dir), QStringList{"data.vrg"}) << "no backup, no leftover temporary file";
}

TEST(QJAFileStream, FileThatCannotBeCreatedRaises) {
    QTemporaryDir dir;
    // The folder "missing" does not exist, so no file can be created in it.
    const QString name = dir.filePath("missing/data.vrg");
    try {
        TQJAFileStream stream(name, false, false);
        FAIL() << "no error raised";
    } catch (const FileCreateError& error) {
        EXPECT_EQ(error.text(), QStringLiteral("Datei %1 kann nicht erstellt werden").arg(name));
    }
}

TEST(QJAFileStream, ReadingAMissingFileLeavesTheStreamClosed) {
    QTemporaryDir dir;
    // The third argument opens for reading. Unlike writing, a failure raises nothing here: callers
    // have to ask Opened(), and reads and writes move 0 bytes.
    TQJAFileStream stream(dir.filePath("missing.vrg"), false, true);
    EXPECT_FALSE(stream.Opened());
    char buffer[4];
    EXPECT_EQ(stream.Read(buffer, 4), 0);
    EXPECT_EQ(stream.Write("x", 1), 0);
    EXPECT_EQ(entries(dir), QStringList{}) << "reading creates nothing";
}

TEST(QJAFileStream, ReadingAndSeeking) {
    QTemporaryDir dir;
    const QString data = dir.filePath("data.vrg");
    put(data, "0123456789");
    // The backup is asked for as well, to show at the end that a reading stream ignores it.
    TQJAFileStream stream(data, true, true);
    ASSERT_TRUE(stream.Opened());
    EXPECT_EQ(stream.GetSize(), 10);
    char buffer[16] = {};
    EXPECT_EQ(stream.Read(buffer, 4), 4);
    EXPECT_EQ(QByteArray(buffer, 4), "0123");
    EXPECT_EQ(stream.Write("x", 1), 0) << "a reading stream does not write";

    struct Case {
        qint64 offset;
        int origin;
        qint64 position;
    };
    // Each case starts where the one before ended. Origin 0 counts from the start, 1 from the
    // position, 2 from the end: 2, then 2 + 3 = 5, 5 - 1 = 4, 10 - 3 = 7. The unknown origin 7 and
    // the target before the start both leave the position at 10.
    const Case cases[] = {
        {2, 0, 2}, {3, 1, 5}, {-1, 1, 4}, {-3, 2, 7}, {0, 2, 10}, {1, 7, 10}, {-20, 0, 10}, {0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stream.Seek(c.offset, c.origin), c.position) << c.offset << " from " << c.origin;
        EXPECT_EQ(stream.Position(), c.position);
    }
    stream.Seek(6, 0);
    EXPECT_EQ(stream.Read(buffer, 16), 4) << "the bytes moved, up to the end";
    EXPECT_EQ(QByteArray(buffer, 4), "6789");
    EXPECT_EQ(stream.Read(buffer, 16), 0);
    // On a reading stream too, SetSize moves the position and leaves the size at 10; the next byte
    // read is therefore '3'.
    stream.SetSize(3);
    EXPECT_EQ(stream.Position(), 3);
    EXPECT_EQ(stream.GetSize(), 10);
    EXPECT_EQ(stream.Read(buffer, 1), 1);
    EXPECT_EQ(buffer[0], '3');
    EXPECT_TRUE(stream.Commit());
    EXPECT_EQ(contents(data), "0123456789");
    EXPECT_EQ(entries(dir), QStringList{"data.vrg"}) << "reading makes no backup";
}

TEST(QJAFileStream, WritingSeeksAndSetSizeOnlyMovesThePosition) {
    QTemporaryDir dir;
    const QString data = dir.filePath("data.vrg");
    {
        TQJAFileStream stream(data, false, false);
        EXPECT_EQ(stream.Write("abcdef", 6), 6);
        EXPECT_EQ(stream.GetSize(), 6);
        EXPECT_EQ(stream.Seek(2, 0), 2);
        EXPECT_EQ(stream.Write("XY", 2), 2);
        char buffer[2];
        EXPECT_EQ(stream.Read(buffer, 2), 0) << "a writing stream does not read";
        stream.SetSize(1);
        EXPECT_EQ(stream.Position(), 1);
        EXPECT_EQ(stream.GetSize(), 6) << "the file is not cut";
        EXPECT_EQ(stream.Write("Z", 1), 1);
        EXPECT_EQ(stream.Seek(0, 2), 6);
        EXPECT_EQ(stream.Write("!", 1), 1);
    }
    // "abcdef" becomes "abXYef" by the write at 2, "aZXYef" by the one at 1, and gains "!" at the
    // end.
    EXPECT_EQ(contents(data), "aZXYef!");
}

TEST(QJAFileStream, WorksAsAQtDevice) {
    QTemporaryDir dir;
    const QString data = dir.filePath("data.vrg");
    {
        TQJAFileStream stream(data, false, false);
        QDataStream out(&stream);
        // QDataStream writes big-endian by default. With this setting 0x01020304 is stored as 04
        // 03 02 01, and the reader below has to use the same order.
        out.setByteOrder(QDataStream::LittleEndian);
        out << qint32(0x01020304) << quint16(0xBEEF);
    }
    EXPECT_EQ(contents(data), QByteArray::fromHex("04030201EFBE"));
    TQJAFileStream stream(data, false, true);
    QDataStream in(&stream);
    in.setByteOrder(QDataStream::LittleEndian);
    qint32 a = 0;
    quint16 b = 0;
    in >> a >> b;
    EXPECT_EQ(a, 0x01020304);
    EXPECT_EQ(b, 0xBEEF);
    EXPECT_EQ(in.status(), QDataStream::Ok);
}

TEST(QJAFileStream, CancelDropsWhatWasWrittenAndKeepsThePreviousFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("DATA.RLM");
    put(path, "previous");
    {
        TQJAFileStream stream(path, true, false);
        ASSERT_EQ(stream.Write("half", 4), 4);
        stream.Cancel();
        // The destructor runs after this and must not put the file into place either, which the
        // checks after the scope show.
        EXPECT_FALSE(stream.Commit()) << "a cancelled stream is never put into place";
    }
    EXPECT_EQ(contents(path), QByteArray("previous"));
    EXPECT_EQ(entries(dir), QStringList{"DATA.RLM"}) << "no backup and no temporary file are left";
}

// Runs larger than one write call go out in pieces; wherever they start, after a seek into the middle too,
// the file holds exactly the bytes written.
TEST(QJAFileStream, LargeWritesAtAnyPositionLandByteForByte) {
    QTemporaryDir dir;
    const QString data = dir.filePath("data.vrg");
    auto pattern = [](qint64 size, int seed) {
        QByteArray bytes(size, Qt::Uninitialized);
        for (qint64 i = 0; i < size; ++i) {
            // 251 is prime, so the pattern repeats only every 251 bytes and does not line up with
            // power-of-two pieces: a piece written at a wrong offset shows as a difference.
            bytes[i] = char((i * 31 + seed) % 251);
        }
        return bytes;
    };
    const QByteArray head("header!");
    // The sizes are odd on purpose for the pieces: 3 MiB + 5 bytes starting at offset 7, then 1.5
    // MiB + 3 bytes starting at 100001, so neither begins nor ends on a round border.
    const QByteArray run = pattern((qint64(3) << 20) + 5, 1);
    const QByteArray middle = pattern((qint64(3) << 19) + 3, 7);
    QByteArray expected = head + run;
    // Replaces as many bytes as it inserts, so the length stays the same. The range ends at 100001
    // + 1572867 = 1672868, well inside the 3145740 bytes.
    expected.replace(100'001, middle.size(), middle);
    expected += "end";
    {
        TQJAFileStream stream(data, false, false);
        ASSERT_EQ(stream.Write(head.constData(), head.size()), head.size());
        ASSERT_EQ(stream.Write(run.constData(), run.size()), run.size());
        ASSERT_EQ(stream.Seek(100'001, 0), 100'001);
        ASSERT_EQ(stream.Write(middle.constData(), middle.size()), middle.size());
        // After the write in the middle the position is 1672868; without this seek "end" would
        // overwrite part of the run.
        stream.Seek(0, 2);
        ASSERT_EQ(stream.Write("end", 3), 3);
        ASSERT_TRUE(stream.Commit());
    }
    // Compared as a plain bool, so a failure does not print megabytes of bytes.
    EXPECT_TRUE(contents(data) == expected);
}
