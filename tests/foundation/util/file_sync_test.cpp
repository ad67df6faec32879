// What the writers ask the disk to keep, and when: every sync passes the observer, which records it
// together with what the files held at that moment (reading a file back afterwards cannot tell whether
// its bytes reached the disk).

#include "foundation/util/file_sync.h"
#include "foundation/util/qja_file_stream.h"
#include "foundation/util/whole_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace foundation::util {
namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

struct Sync {
    SyncKind kind;
    QString path;
    QByteArray held;      // what the watched file held when the sync was made
    QStringList entries;  // the folder's files then
    bool operator==(const Sync&) const = default;
};

void PrintTo(const Sync& s, std::ostream* os) {
    *os << (s.kind == SyncKind::File ? "file " : "folder ") << s.path.toStdString() << " holding \""
        << s.held.toStdString() << "\" among " << s.entries.join(',').toStdString();
}

class SyncRecorder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        syncAppendedFiles();  // what other tests appended is none of this test's business
        previous_ = setSyncObserver([this](SyncKind kind, const QString& path) {
            syncs.push_back({kind, path, readAll(watched_), QDir(dir_.path()).entryList(QDir::Files)});
        });
    }
    void TearDown() override { setSyncObserver(std::move(previous_)); }
    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    QString folder() const { return QDir(dir_.path()).absolutePath(); }
    void watch(const QString& file) { watched_ = file; }

    QTemporaryDir dir_;
    std::vector<Sync> syncs;

private:
    SyncObserver previous_;
    QString watched_;
};

// A save that returned is on the disk: the new file is synced before the rename (the old one is still
// in place then), and the folder after it (the new one is in place, no temporary file beside it). The
// same for every whole-file writer: a replaced file, and the stream documents are saved through.
TEST_F(SyncRecorder, ASaveSyncsTheNewFileBeforeTheRenameAndTheFolderAfterIt) {
    struct Writer {
        const char* name;
        std::function<bool(const QString& target, const QByteArray& bytes)> save;
    };
    const Writer writers[] = {
        {"a replaced file",
         [](const QString& target, const QByteArray& bytes) {
             WholeFile out(target);
             return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
         }},
        {"the document stream",
         [](const QString& target, const QByteArray& bytes) {
             TQJAFileStream stream(target, false, false);
             return stream.Write(bytes.constData(), bytes.size()) == bytes.size() && stream.Commit();
         }},
    };
    const QString target = path("VRG7.INI");
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        ASSERT_TRUE(w.save(target, "old"));
        watch(target);
        syncs.clear();
        ASSERT_TRUE(w.save(target, "new"));
        ASSERT_EQ(syncs.size(), 2u);
        EXPECT_EQ(syncs[0].kind, SyncKind::File);
        EXPECT_EQ(syncs[0].path, target);
        EXPECT_EQ(syncs[0].held, "old") << "the new file is synced before it is renamed into place";
        EXPECT_EQ(syncs[1], (Sync{SyncKind::Folder, folder(), "new", {"VRG7.INI"}}))
            << "the folder is synced after the rename";
    }
}

// Appended rows are not synced one by one: each file appended to is synced once when the cycle ends,
// holding every row of the cycle, and the folder of a file the cycle made; a second sync has nothing
// left to do. A piece that must be on the disk at once is synced before its append returns.
TEST_F(SyncRecorder, AppendedRowsAreSyncedOnceAFileWhenTheCycleEnds) {
    const QString log = path("Logfile.txt");
    const QString exportFile = path("m.TXT");
    ASSERT_TRUE(appendWhole(log, "started\r\n"));
    syncAppendedFiles();
    watch(exportFile);
    syncs.clear();

    ASSERT_TRUE(appendWhole(exportFile, "head\r\n"));
    ASSERT_TRUE(appendWhole(exportFile, "row 1\r\n"));
    ASSERT_TRUE(appendWhole(log, "a time-out\r\n"));
    EXPECT_TRUE(syncs.empty()) << "no row is synced on its own";
    syncAppendedFiles();
    const QStringList both{"Logfile.txt", "m.TXT"};
    const std::vector<Sync> cycleEnd{{SyncKind::File, log, "head\r\nrow 1\r\n", both},
                                     {SyncKind::File, exportFile, "head\r\nrow 1\r\n", both},
                                     {SyncKind::Folder, folder(), "head\r\nrow 1\r\n", both}};
    EXPECT_EQ(syncs, cycleEnd) << "one sync a file, and the new file's folder";
    syncAppendedFiles();
    EXPECT_EQ(syncs, cycleEnd) << "nothing was appended since";

    syncs.clear();
    ASSERT_TRUE(appendWhole(exportFile, "row 2\r\n"));
    syncAppendedFiles();
    EXPECT_EQ(syncs, (std::vector<Sync>{{SyncKind::File, exportFile, "head\r\nrow 1\r\nrow 2\r\n", both}}))
        << "a file that existed needs no folder sync";

    syncs.clear();
    watch(log);
    ASSERT_TRUE(appendWhole(log, "a start\r\n", nullptr, AppendSync::Now));
    ASSERT_EQ(syncs.size(), 1u);
    EXPECT_EQ(syncs[0].kind, SyncKind::File);
    EXPECT_TRUE(syncs[0].held.endsWith("a start\r\n"));
    syncAppendedFiles();
    EXPECT_EQ(syncs.size(), 1u) << "a piece synced at once is not synced again";
}

// A power cut among appends tears the file's end: a cut last row, or bytes the disk never got (NUL
// bytes, possibly with rows after them). The file is cut back to its last whole row before them, and
// the cut is synced; a whole file stays as it is.
TEST_F(SyncRecorder, ATornEndIsCutBackToTheLastWholeRow) {
    const QByteArray whole = "Zeit;K1\r\n01.01.2027 10:00:00;17.5\r\n";
    struct Case {
        const char* name;
        QByteArray bytes;
        qint64 removed;
    };
    const Case cases[] = {
        {"whole", whole, 0},
        {"a cut last row", whole + "01.01.2027 10:00:10;1", 21},
        {"a row cut between its line ends", whole + "01.01.2027 10:00:10;17.6\r", 25},
        {"bytes never written", whole + QByteArray(657, '\0'), 657},
        {"half a row, then bytes never written", whole + "01.01.2027 10:00:10;17" + QByteArray(300, '\0'), 322},
        {"bytes never written, then a row", whole + QByteArray(4, '\0') + "01.01.2027 10:00:20;17.7\r\n", 30},
        {"nothing whole", QByteArray(8, '\0'), 8},
    };
    const QString file = path("m.TXT");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.bytes);
        }
        watch(file);
        syncs.clear();
        EXPECT_EQ(cutTornEnd(file), c.removed);
        const QByteArray expected = c.removed == 0 ? c.bytes : c.bytes.left(c.bytes.size() - c.removed);
        EXPECT_EQ(readAll(file), expected);
        if (c.removed > 0) {
            ASSERT_EQ(syncs.size(), 1u);
            EXPECT_EQ(syncs[0].held, expected) << "the cut is synced";
        } else {
            EXPECT_TRUE(syncs.empty());
        }
    }
    EXPECT_EQ(cutTornEnd(path("none.TXT")), 0);
}

}  // namespace
}  // namespace foundation::util
