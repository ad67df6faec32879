// Writing changed pieces in place through a journal, and the image that tells a save which pieces the
// file holds already: what a leftover journal does to its file, and when a save of changes gives up
// for a whole rewrite.

#include "foundation/util/file_journal.h"
#include "foundation/util/file_sync.h"
#include "foundation/util/saved_image.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace foundation::util {
namespace {

// A missing file and an empty one both give an empty array, so tests that care ask QFile::exists
// as well.
QByteArray contentOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE needs a function returning void, and on failure it leaves just this helper, not the
// test that called it.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Writes bytes over the file's start in place: the same inode and size, another content.
void overwriteInPlace(const QString& path, const QByteArray& bytes) {
    // ReadWrite keeps the existing content, whereas WriteOnly alone would truncate. Bytes shorter
    // than the file therefore leave its tail standing: "0123X" changes five bytes of sixteen.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

TEST(FileJournal, ALeftoverJournalIsAppliedToItsOwnBytesOnlyAndThenGone) {
    const QByteArray before("0123456789abcdef");
    const QByteArray after("0123XY6789abcdeZ");
    // Each piece is an offset and the bytes that go there: XY replaces 45 at offset 4, and Z
    // replaces the f at offset 15. The size stays 16.
    const std::vector<ChangedPiece> pieces = {{4, "XY"}, {15, "Z"}};
    struct Case {
        const char* what;
        std::function<void(const QString& file, const QString& journal)> afterCut;
        JournalSettled settled;
        QByteArray content;
    };
    // The expected outcome depends on what the file holds where the pieces go. Old bytes, new
    // bytes or a mix such as X5 at offset 4 belong to the interrupted save, and the journal is
    // applied. In "0123XYfedcba9876" offset 4 fits, but offset 15 holds 6, neither f nor Z, so the
    // journal is dropped and even the fitting piece is left unwritten.
    const Case cases[] = {
        {"whole journal, nothing applied yet", [](const QString&, const QString&) {}, JournalSettled::Applied,
         after},
        {"whole journal, file half written",
         [](const QString& file, const QString&) {
             QFile f(file);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             // Just the first piece is written; offset 15 still holds the old f.
             f.seek(4);
             f.write("XY");
         },
         JournalSettled::Applied, after},
        {"whole journal, a piece cut off inside", [](const QString& file, const QString&) { overwriteInPlace(file, "0123X"); },
         JournalSettled::Applied, after},
        {"whole journal, the file holds the new bytes already (its removal undone)",
         [&after](const QString& file, const QString&) { overwriteInPlace(file, after); }, JournalSettled::Applied,
         after},
        {"another file of the same size in the reused inode",
         [](const QString& file, const QString&) { overwriteInPlace(file, "fedcba9876543210"); },
         JournalSettled::Dropped, "fedcba9876543210"},
        {"another file that shares the bytes of one piece only",
         [](const QString& file, const QString&) { overwriteInPlace(file, "0123XYfedcba9876"); },
         JournalSettled::Dropped, "0123XYfedcba9876"},
        {"torn journal",
         [](const QString&, const QString& journal) {
             // Three bytes are missing at the end, as when the cut came while the journal itself
             // was being written.
             const QByteArray j = contentOf(journal);
             writeFile(journal, j.first(j.size() - 3));
         },
         JournalSettled::Dropped, before},
        {"one byte of the journal changed",
         [](const QString&, const QString& journal) {
             QByteArray j = contentOf(journal);
             // One bit is flipped and the length stays right, so the size of the journal alone
             // cannot give this away.
             j[30] = char(j[30] ^ 1);
             writeFile(journal, j);
         },
         JournalSettled::Dropped, before},
        {"the file replaced since (another file of that name)",
         [&before](const QString& file, const QString&) {
             // QSaveFile writes a new file and renames it into place. The bytes equal the old
             // ones, so the content would fit; what differs is the file itself, and that must be
             // enough to drop the journal.
             QSaveFile other(file);
             ASSERT_TRUE(other.open(QIODevice::WriteOnly));
             other.write(before);
             ASSERT_TRUE(other.commit());
         },
         JournalSettled::Dropped, before},
        {"no journal", [](const QString&, const QString& journal) { QFile::remove(journal); },
         JournalSettled::None, before},
    };
    std::vector<JournalSettled> told;
    // The listener notes each outcome it is told, to be compared with what settleJournal returns.
    setJournalSettledListener([&told](const QString&, JournalSettled outcome) { told.push_back(outcome); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        told.clear();
        QTemporaryDir dir;
        const QString file = dir.filePath("doc.VRG");
        writeFile(file, before);
        // The journal of a save cut off before the file was written: as it stood when the file was
        // about to be synced, with the file's old bytes put back in place.
        QByteArray journal;
        // The copy has to be taken during the save, because writeInPlace removes its journal
        // before it returns. The path is compared so that a sync of something else does not take a
        // copy.
        setSyncObserver([&](SyncKind kind, const QString& path) {
            if (kind == SyncKind::File && path == file)
                journal = contentOf(journalName(file));
        });
        ASSERT_TRUE(writeInPlace(file, before.size(), pieces));
        // The copy must stay as taken, whatever is synced from here on.
        setSyncObserver({});
        ASSERT_EQ(contentOf(file), after);
        ASSERT_FALSE(QFile::exists(journalName(file)));
        {
            // The inner scope closes the file, which flushes the buffered bytes before
            // settleJournal looks at them.
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            f.write(before);
        }
        writeFile(journalName(file), journal);
        c.afterCut(file, journalName(file));
        EXPECT_EQ(settleJournal(file), c.settled);
        EXPECT_EQ(contentOf(file), c.content);
        EXPECT_FALSE(QFile::exists(journalName(file)));
        // The listener hears of a journal applied or dropped, once, and hears nothing when there
        // was none.
        const std::vector<JournalSettled> expectedTold =
            c.settled == JournalSettled::None ? std::vector<JournalSettled>{} : std::vector{c.settled};
        EXPECT_EQ(told, expectedTold);
    }
    setJournalSettledListener({});
}

}  // namespace
}  // namespace foundation::util
