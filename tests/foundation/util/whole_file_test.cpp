// Files written whole or not at all on a full disk, and the one notice of the failing state and of its
// end (the disk is a small tmpfs where the test may mount one, else the process's file size limit).

#include "foundation/util/whole_file.h"
#include "foundation/text/write_failure.h"
#include "foundation/util/qja_file_stream.h"
#include "foundation/util/save_monitor.h"
#include "support/full_disk.h"
#include "support/small_disk.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using foundation::util::appendWhole;
using foundation::util::SaveState;
using foundation::util::WholeFile;

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class WholeFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        foundation::util::setSaveStateListener([this](const SaveState& s) { states.push_back(s); });
        foundation::util::setFurtherFailureListener([this](const QString& file) { furtherFailures << file; });
    }
    void TearDown() override {
        foundation::util::setSaveStateListener({});
        foundation::util::setFurtherFailureListener({});
        // A state left failing would hide the next test's first failure.
        if (foundation::util::savingFails()) {
            for (const SaveState& s : states)
                if (s.failing)
                    appendWhole(s.path, {});
        }
    }
    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

    static bool replace(const QString& file, const QByteArray& bytes) {
        WholeFile out(file);
        return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
    }

    QTemporaryDir dir_;
    std::vector<SaveState> states;
    QStringList furtherFailures;  // files that failed while saving failed already
};

// On a full disk the old file stays byte for byte, with no temporary file beside it; room for only a
// part of the new file is no better than none. Once there is room, the new file replaces it whole.
TEST_F(WholeFileTest, AReplacedFileIsTheOldOrTheNewOneNeverACutOne) {
    const QByteArray old(465, 'o');
    const QByteArray fresh(600, 'n');
    for (const rlim_t room : {rlim_t(0), rlim_t(110)}) {
        SCOPED_TRACE(room);
        ASSERT_TRUE(replace(path("VRG7.INI"), old));
        {
            testsupport::FullDisk full(room);
            ASSERT_TRUE(full.ok());
            WholeFile out(path("VRG7.INI"));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(fresh);  // taken into Qt's buffer: the failure shows only when it is written out
            EXPECT_FALSE(out.commit());
            EXPECT_FALSE(out.failure().isEmpty());
        }
        EXPECT_EQ(readAll(path("VRG7.INI")), old);
        EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"VRG7.INI"});
        EXPECT_TRUE(replace(path("VRG7.INI"), fresh));
        EXPECT_EQ(readAll(path("VRG7.INI")), fresh);
    }
}

// A row that does not fit whole is cut back: the file ends after the last whole row, and the next row
// starts a line of its own.
TEST_F(WholeFileTest, AnAppendedRowThatDoesNotFitLeavesNoHalfRow) {
    const QString log = path("Logfile.txt");
    ASSERT_TRUE(appendWhole(log, "first row\r\n"));
    QString why;
    {
        testsupport::FullDisk full(15);  // room for 4 more bytes of this file
        ASSERT_TRUE(full.ok());
        EXPECT_FALSE(appendWhole(log, "17.16.12.2026 23:36:24;19.23\r\n", &why));
    }
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(readAll(log), "first row\r\n");
    ASSERT_TRUE(appendWhole(log, "third row\r\n"));
    EXPECT_EQ(readAll(log), "first row\r\nthird row\r\n");
}

// However many writes fail, the user hears once that saving fails (with the file and the reason) and
// once that it works again; a file that never failed (a small stamp that still fits) ends nothing.
// Each other file that fails meanwhile is heard of once, for the open notice to name it.
TEST_F(WholeFileTest, TheUserHearsOnceThatSavingFailsAndOnceThatItWorksAgain) {
    ASSERT_TRUE(replace(path("stamp"), "s"));
    {
        testsupport::FullDisk full;
        ASSERT_TRUE(full.ok());
        for (int cycle = 0; cycle < 5; ++cycle) {
            EXPECT_FALSE(replace(path("doc.VRG"), QByteArray(100, 'd')));
            EXPECT_FALSE(appendWhole(path("export.TXT"), "row\r\n"));
        }
    }
    EXPECT_TRUE(replace(path("stamp"), "t"));
    ASSERT_EQ(states.size(), 1u);
    EXPECT_TRUE(states[0].failing);
    EXPECT_EQ(states[0].path, path("doc.VRG"));
    EXPECT_FALSE(states[0].reason.isEmpty());
    EXPECT_EQ(furtherFailures, QStringList{path("export.TXT")});
    for (int cycle = 0; cycle < 3; ++cycle)
        EXPECT_TRUE(appendWhole(path("export.TXT"), "row\r\n"));
    ASSERT_EQ(states.size(), 2u);
    EXPECT_FALSE(states[1].failing);
    EXPECT_EQ(states[1].path, path("export.TXT"));
    EXPECT_FALSE(foundation::util::savingFails());
}

// A document that no longer fits where the small files still do (100 KB free, the document 212 KB
// or more): however its writer ends (the stream's commit, giving up after a write that stopped short,
// leaving without either), the save monitor hears that the document failed; the old document stays,
// no temporary file is left, and the small file beside it is written.
struct DocumentWriter {
    const char* name;
    qsizetype size;
    std::function<void(const QString& path, const QByteArray& bytes)> write;
};

const std::vector<DocumentWriter>& documentWriters() {
    static const std::vector<DocumentWriter> table = {
        {"the stream, whole at its commit", 212 * 1024,
         [](const QString& path, const QByteArray& bytes) {
             foundation::util::TQJAFileStream stream(path, true, false);
             for (qsizetype at = 0; at < bytes.size(); at += 4096)
                 stream.Write(bytes.constData() + at, std::min<qsizetype>(4096, bytes.size() - at));
             EXPECT_FALSE(stream.Commit());
         }},
        {"the stream, given up on a short write", 3 << 20,
         [](const QString& path, const QByteArray& bytes) {
             foundation::util::TQJAFileStream stream(path, true, false);
             const qint64 piece = 1 << 20;  // large pieces go to the file at once
             for (qsizetype at = 0; at < bytes.size(); at += piece) {
                 if (stream.Write(bytes.constData() + at, piece) != piece) {
                     stream.Cancel();
                     return;
                 }
             }
             ADD_FAILURE() << "every write went whole";
         }},
        {"a replaced file, left without commit", 212 * 1024,
         [](const QString& path, const QByteArray& bytes) {
             WholeFile out(path);
             ASSERT_TRUE(out.open(QIODevice::WriteOnly));
             EXPECT_NE(out.write(bytes), bytes.size());
         }},
    };
    return table;
}

class DocumentThatNoLongerFits : public WholeFileTest {
protected:
    // full: makes the disk full but for 100 KB while it lives.
    void check(const std::function<std::shared_ptr<void>()>& full) {
        const QString document = path("26_12_17.VRG");
        for (const DocumentWriter& w : documentWriters()) {
            SCOPED_TRACE(w.name);
            states.clear();
            ASSERT_TRUE(replace(document, "the document saved last"));
            {
                const std::shared_ptr<void> disk = full();
                ASSERT_TRUE(disk);
                w.write(document, QByteArray(w.size, 'd'));
                EXPECT_TRUE(replace(path("WatchDog.txt"), "17.12.2026 05:30:00")) << "the small file fits";
            }
            EXPECT_EQ(readAll(document), "the document saved last");
            EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files),
                      (QStringList{"26_12_17.VRG", "WatchDog.txt"}));
            ASSERT_EQ(states.size(), 1u) << "the save monitor never heard of the document";
            EXPECT_TRUE(states[0].failing);
            EXPECT_EQ(states[0].path, document);
            EXPECT_FALSE(states[0].reason.isEmpty());
            // Room again: the document is saved and saving works again.
            ASSERT_TRUE(replace(document, QByteArray(w.size, 'n')));
            ASSERT_EQ(states.size(), 2u);
            EXPECT_FALSE(states[1].failing);
        }
    }
};

TEST_F(DocumentThatNoLongerFits, OnASmallFileSystemIsAFailedSave) {
    const std::string folder = QFile::encodeName(dir_.path()).toStdString();
    testsupport::SmallDisk disk(folder, 8 << 20);
    if (!disk.ok())
        GTEST_SKIP() << "no small file system here: " << disk.why();
    check([&disk]() -> std::shared_ptr<void> {
        if (!disk.fill(100 * 1024))
            return nullptr;
        return std::shared_ptr<void>(
            &disk, [](void* filled) { static_cast<testsupport::SmallDisk*>(filled)->makeRoom(); });
    });
}

// The same where the test may not mount: the file size limit stops the document's write short.
TEST_F(DocumentThatNoLongerFits, UnderAFileSizeLimitIsAFailedSave) {
    check([]() -> std::shared_ptr<void> {
        auto full = std::make_shared<testsupport::FullDisk>(rlim_t(100 * 1024));
        return full->ok() ? full : nullptr;
    });
}

}  // namespace

namespace {

// A folder on a read-only file system: a save there fails before its first byte, which is a failed
// save as much as one that stops half-way. The save monitor hears of each file with the system's
// reason, which the notice says as "read-only", and the files stay as they were.
TEST_F(WholeFileTest, AWriteThatAReadOnlyFolderRefusesIsAFailedSave) {
    testsupport::SmallDisk disk(QFile::encodeName(dir_.path()).toStdString(), 1 << 20);
    if (!disk.ok())
        GTEST_SKIP() << "no small file system here: " << disk.why();
    const QString document = path("26_12_17.VRG");
    ASSERT_TRUE(replace(document, "the document saved last"));
    ASSERT_TRUE(disk.makeReadOnly());
    // The document's stream, a small stamp beside it, the document again at the next cycle.
    EXPECT_THROW(foundation::util::TQJAFileStream(document, false, false), foundation::util::FileCreateError);
    EXPECT_FALSE(replace(path("WatchDog.txt"), "17.12.2026 05:30:00"));
    EXPECT_FALSE(replace(document, "a second try"));
    ASSERT_EQ(states.size(), 1u) << "the save monitor never heard of the document";
    EXPECT_TRUE(states[0].failing);
    EXPECT_EQ(states[0].path, document);
    EXPECT_EQ(foundation::text::writeFailureOf(states[0].reason), foundation::text::WriteFailure::ReadOnly)
        << states[0].reason.toStdString();
    EXPECT_EQ(furtherFailures, QStringList{path("WatchDog.txt")});
    EXPECT_EQ(readAll(document), "the document saved last");
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"26_12_17.VRG"});
}

}  // namespace
