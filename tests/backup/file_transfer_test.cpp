// The copier on real files in a temporary folder: what it reports, what it leaves in the backup
// folder, and that no partial copy ever carries the final name.
#include "backup/file_transfer.h"

#include "backup/copier_texts.h"
#include "backup_test_support.h"
#include "platform/qt_test_app.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

namespace backup {
namespace {

using backup_test::patternBytes;
using backup_test::readBytes;
using backup_test::writeBytes;
constexpr qint64 kBlock = TFileTransfer::kBlockSize;

// What one copy did, in the order it happened.
struct CopyRun {
    std::vector<int> codes;
    QStringList texts;
    // Stays -1 when the start callback never came, which an empty file's size of 0 could not show.
    qint64 started = -1;
    std::vector<qint64> progress;
    QStringList order;  // "report <code>", "start", "progress", "end"
};

// Permissions do not stop root: the thread that starts the copier takes an ordinary user's file
// system identity, which the copier's worker thread inherits.
class AsOrdinaryUser {
public:
    // Without root there is nothing to change: permissions already bind the test's own user.
    AsOrdinaryUser() : root_(geteuid() == 0) {
        if (root_) {
            // Changes the calling thread only. Leaving file system user 0 also takes away the
            // capabilities that override file permissions, and the destructor's return to 0 brings
            // them back.
            setfsuid(65534);
        }
    }
    ~AsOrdinaryUser() {
        if (root_) {
            setfsuid(0);
        }
    }

private:
    bool root_;
};

// The members are public because the case tables below hold functions that reach the fixture
// through a Copier reference, which protected members would not allow.
class Copier : public ::testing::Test {
public:
    Copier() {
        testsupport::coreApp();
        // Searchable by anyone, so that a copy as an ordinary user gets as far as the test wants.
        ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
        QDir(dir.path()).mkdir(QStringLiteral("backup"));
        ::chmod(QFile::encodeName(folder()).constData(), 0755);
    }

    QString folder() const { return dir.filePath(QStringLiteral("backup")); }
    QString source() const { return dir.filePath(QStringLiteral("data.vrg")); }
    QString target() const { return dir.filePath(QStringLiteral("backup/data.vrg")); }

    // Runs one copy to its end and returns what the callbacks noted. The finished signal is
    // connected and prepare is called before the copy starts, so neither a quick end nor the first
    // block can be missed. The copier is declared after run and finished, which its callbacks
    // refer to, so it goes before them.
    CopyRun copy(const QString& from, const QString& to,
                 const std::function<void(TFileTransfer&)>& prepare = {}, bool asOrdinaryUser = false) {
        CopyRun run;
        bool finished = false;
        TFileTransfer copier([&run](int code, const QString& text) {
            run.codes.push_back(code);
            run.texts.append(text);
            run.order.append(QStringLiteral("report %1").arg(code));
        });
        QObject::connect(&copier, &TFileTransfer::finished, [&finished] { finished = true; });
        if (prepare) {
            prepare(copier);
        }
        {
            // Only the call that starts the copy runs under the other identity; the end of this
            // block gives the test thread its own back before the loop runs and the results are
            // checked.
            std::optional<AsOrdinaryUser> user;
            if (asOrdinaryUser) {
                user.emplace();
            }
            copier.CopyOneFile(
                from, to, [&run] { run.order.append(QStringLiteral("end")); },
                [&run](qint64 bytes) {
                    run.progress.push_back(bytes);
                    run.order.append(QStringLiteral("progress"));
                },
                [&run](qint64 size) {
                    run.started = size;
                    run.order.append(QStringLiteral("start"));
                });
        }
        // An ASSERT would not compile here, since it returns without a value and this function
        // returns one.
        EXPECT_TRUE(backup_test::pumpUntil([&finished] { return finished; }));
        return run;
    }

    // The backup folder holds nothing but what the test put there: no part of a copy is left.
    QStringList folderContents() const {
        // Hidden and system entries are listed too, so a part left under a dot name would show.
        return QDir(folder()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

    QTemporaryDir dir;
};

TEST_F(Copier, CopiesInBlocksOf65537BytesAndReportsEachStep) {
    struct Case {
        qint64 size;
        std::vector<qint64> progress;
        bool throughBuffer;  // read and written by the program instead of copied in the kernel
    };
    // Progress is the running total, not the size of the last block: three full blocks and a final
    // block of one byte give four reports, the last equal to the file's size.
    const std::vector<qint64> steps{kBlock, 2 * kBlock, 3 * kBlock, 3 * kBlock + 1};
    const Case cases[] = {
        {0, {}, false},
        {3 * kBlock + 1, steps, false},
        {3 * kBlock + 1, steps, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.size << (c.throughBuffer ? " through a buffer" : " in the kernel"));
        const QByteArray bytes = patternBytes(c.size);
        writeBytes(source(), bytes);
        // Each case finds a file already at the target, so success also means that it was
        // replaced.
        writeBytes(target(), "an earlier backup");
        const CopyRun run = copy(source(), folder(), [&c](TFileTransfer& copier) {
            if (c.throughBuffer) {
                // Setting any reader makes the copy go through the buffer; this one reads as
                // usual, so both ways must give the same result.
                copier.setBlockReader(
                    [](int fd, void* buffer, std::size_t size) { return ::read(fd, buffer, size); });
            }
        });
        EXPECT_EQ(run.codes, (std::vector<int>{copy_state::kCreated, copy_state::kNoError}));
        EXPECT_EQ(run.texts.at(1), copyStateText(copy_state::kNoError));
        EXPECT_EQ(run.started, c.size);
        EXPECT_EQ(run.progress, c.progress);
        // The codes checked above are the 1 and 2 of these texts. An empty file gives report 1,
        // start, end, report 2, with no progress between. On success the end comes before the last
        // report; on failure it is the other way round.
        QStringList order{QStringLiteral("report 1"), QStringLiteral("start")};
        for (std::size_t i = 0; i < c.progress.size(); ++i) {
            order.append(QStringLiteral("progress"));
        }
        order << QStringLiteral("end") << QStringLiteral("report 2");
        EXPECT_EQ(run.order, order);
        EXPECT_EQ(readBytes(target()), bytes);
        EXPECT_EQ(folderContents(), QStringList{QStringLiteral("data.vrg")});
    }
}

// A reader that fails in its own way at the second block.
TFileTransfer::BlockReader secondBlock(
    const std::function<ssize_t(int fd, void* buffer, std::size_t size)>& then) {
    // Shared because a std::function may be copied: with a counter of its own, each copy would
    // start again at zero and the second block could be missed.
    auto calls = std::make_shared<int>(0);
    return [calls, then](int fd, void* buffer, std::size_t size) -> ssize_t {
        return ++*calls == 2 ? then(fd, buffer, size) : ::read(fd, buffer, size);
    };
}

// Each case spoils one thing, either the files through arrange or the copier through prepare, and
// names the code that must follow. The cases with ended false fail before a target is created; the
// others break off a copy that has begun.
TEST_F(Copier, AFailedCopyLeavesTheEarlierBackupAndNoPartOfItself) {
    struct Case {
        const char* what;
        std::function<void(Copier&)> arrange;                  // on the files
        std::function<void(Copier&, TFileTransfer&)> prepare;  // on the copier
        bool asOrdinaryUser;
        int code;
        bool ended;  // the target had been created, so the end callback came
    };
    const Case cases[] = {
        {"unreadable source",
         [](Copier& t) { ::chmod(QFile::encodeName(t.source()).constData(), 0); },
         {},
         true,
         copy_state::kOpenAccessError,
         false},
        {"missing source",
         [](Copier& t) { QFile::remove(t.source()); },
         {},
         false,
         copy_state::kOpenError,
         false},
        {"backup folder unwritable",
         [](Copier& t) { ::chmod(QFile::encodeName(t.folder()).constData(), 0555); },
         {},
         true,
         copy_state::kCreateAccessError,
         false},
        {"stop asked before the first block, copied in the kernel",
         {},
         [](Copier&, TFileTransfer& copier) { copier.StopCopy(); },
         false,
         copy_state::kCopyStopped,
         true},
        {"stop in the last block",
         {},
         [](Copier&, TFileTransfer& copier) {
             auto calls = std::make_shared<int>(0);
             copier.setBlockReader([calls, &copier](int fd, void* buffer, std::size_t size) {
                 // The source is three blocks and one byte, so the fourth read fetches the last
                 // byte. A stop asked here still counts, although nothing would be left to read
                 // afterwards.
                 if (++*calls == 4) {
                     copier.StopCopy();
                 }
                 return ::read(fd, buffer, size);
             });
         },
         false,
         copy_state::kCopyStopped,
         true},
        {"failing read",
         {},
         [](Copier&, TFileTransfer& copier) {
             copier.setBlockReader(secondBlock([](int, void*, std::size_t) -> ssize_t {
                 // Set together with the -1, as read() itself does, because the copier can learn
                 // the cause only from errno.
                 errno = EIO;
                 return -1;
             }));
         },
         false,
         copy_state::kCopyError,
         true},
        {"end of file before the size taken at the start",
         {},
         [](Copier&, TFileTransfer& copier) {
             // Zero means end of file, yet only one block of the expected three and a byte has
             // come.
             copier.setBlockReader(secondBlock([](int, void*, std::size_t) -> ssize_t { return 0; }));
         },
         false,
         copy_state::kCopyError,
         true},
        {"source written during the copy",
         {},
         [](Copier& t, TFileTransfer& copier) {
             // Held by value in the reader, which runs after this function has returned.
             const QString source = t.source();
             copier.setBlockReader(secondBlock([source](int fd, void* buffer, std::size_t size) {
                 QFile other(source);  // another program appends to the file
                 other.open(QIODevice::Append);
                 other.write("more");
                 other.close();
                 return ::read(fd, buffer, size);
             }));
         },
         false,
         copy_state::kCopyError,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::chmod(QFile::encodeName(folder()).constData(), 0755);
        // Earlier cases remove the source or close the folder to writing, so every case begins
        // with the folder's mode restored, a full source and an earlier backup.
        writeBytes(source(), patternBytes(3 * kBlock + 1));
        ::chmod(QFile::encodeName(source()).constData(), 0644);
        writeBytes(target(), "an earlier backup");
        if (c.arrange) {
            c.arrange(*this);
        }
        const CopyRun run = copy(
            source(), folder(),
            [&](TFileTransfer& copier) {
                if (c.prepare)
                    c.prepare(*this, copier);
            },
            c.asOrdinaryUser);
        // Even a source that cannot be opened gives two reports: kCreated comes first, then the
        // one error.
        EXPECT_EQ(run.codes, (std::vector<int>{copy_state::kCreated, c.code}));
        EXPECT_EQ(run.order.contains(QStringLiteral("end")), c.ended);
        if (c.ended) {
            // The error is reported as the copy breaks off, before its end.
            EXPECT_EQ(run.order.last(), QStringLiteral("end"));
        }
        // The old bytes show that the copy was not written straight into the target, and the
        // single name below shows that its part was removed.
        EXPECT_EQ(readBytes(target()), QByteArray("an earlier backup"));
        EXPECT_EQ(folderContents(), QStringList{QStringLiteral("data.vrg")});
    }
    ::chmod(QFile::encodeName(folder()).constData(), 0755);
}

TEST_F(Copier, TheBackupFolderMustBeAFolder) {
    writeBytes(source(), patternBytes(1000));
    // A folder that does not exist is not made, and a path that names a file is not written over.
    const QString missing = dir.filePath(QStringLiteral("missing/deeper"));
    const QString file = dir.filePath(QStringLiteral("a-file"));
    writeBytes(file, "keep me");
    // The second path exists but is a file, so nothing can be created below it; both must give the
    // same error.
    for (const QString& path : {missing, file}) {
        SCOPED_TRACE(path.toStdString());
        const CopyRun run = copy(source(), path);
        EXPECT_EQ(run.codes, (std::vector<int>{copy_state::kCreated, copy_state::kCreateError}));
        EXPECT_TRUE(run.texts.at(1).contains(QDir::cleanPath(path) + QStringLiteral("/data.vrg")))
            << run.texts.at(1).toStdString();
        EXPECT_FALSE(run.order.contains(QStringLiteral("end")));
    }
    // Looks at the upper of the two absent levels, so a half-made path would show as well.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing"))));
    EXPECT_EQ(readBytes(file), QByteArray("keep me"));
}

TEST_F(Copier, ErrorTextsNameTheFilesAndTheSystemError) {
    const QString missing = dir.filePath(QStringLiteral("gone.vrg"));
    const CopyRun run = copy(missing, folder());
    EXPECT_EQ(run.texts.at(1), copyStateText(copy_state::kOpenError, missing, QString(), ENOENT));
    // The comparison above takes its text from the same function, so a name or number lost there
    // would be lost on both sides; these two checks would notice.
    EXPECT_TRUE(run.texts.at(1).contains(missing));
    EXPECT_TRUE(run.texts.at(1).contains(QString::number(ENOENT)));
}

}  // namespace
}  // namespace backup
