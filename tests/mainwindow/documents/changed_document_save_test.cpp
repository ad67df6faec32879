// A whole document saved again writes only what changed: the file is byte for byte the whole
// rewrite's through block boundaries, layout changes, part switches and files replaced behind the
// program's back; a power cut at every step of a save in place leaves the previous or the new
// document, and opening the document afterwards settles the journal and reads it.

#include "mainwindow/documents/changed_document_save.h"
#include "mainwindow/documents/documents.h"

#include "mainwindow/document_samples_support.h"
#include "mainwindow/program_objects_fixture.h"
#include "support/in_place_cut_rig.h"

#include "foundation/text/lang.h"
#include "foundation/util/file_identity.h"
#include "foundation/util/file_journal.h"
#include "foundation/util/file_sync.h"
#include "foundation/util/saved_image.h"
#include "measuring/list/multi_line.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mainwindow {
namespace {

namespace fu = foundation::util;
using mainwindow_test::buildSetUp;

// A file that cannot be opened gives empty bytes, the same as an empty file, so a caller that
// needs the file to exist has to check that separately.
QByteArray contentOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A missing file gives 0. The inode of a file just created then never equals the one read before
// the save, so a first save counts as a replacement.
std::uint64_t inodeOf(const QString& path) {
    const auto id = fu::fileIdentity(path);
    return id ? id->inode : 0;
}

// The file's bytes replaced in place (same inode), as a disk holds them after a cut.
void putContent(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // ReadWrite keeps the old bytes, so the file is emptied first; shorter content would otherwise
    // leave the tail of the longer one behind it.
    ASSERT_TRUE(f.resize(0));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Without bytes the document ends up with no journal at all; any earlier journal is removed in
// both cases.
void putJournal(const QString& path, const std::optional<QByteArray>& bytes) {
    QFile::remove(fu::journalName(path));
    if (bytes) {
        QFile f(fu::journalName(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(*bytes);
    }
}

// One sample more on every line, as a cycle stores it.
void storeCycle() {
    for (const auto& line : measuring::list::MultiLine().snapshot()) {
        if (line->getKanalNumber() > 100)
            continue;
        // The time follows from the number of samples already there, on the same grid buildSetUp
        // uses. With 997 samples the new one is number 998, at 100 + 9970 = 10070 with the value
        // 249.25.
        const std::int32_t n = line->getAnzahl();
        measuring::line::TWertRecord r;
        measuring::line::BelegeWertRecord(r, 100 + 10 * n, 0, n * 0.25);
        line->AddDatenNoAction(n + 1, r);
    }
}

// A stored sample of logger 1's channel given another value, at the time it has.
void overwriteSample(int channel, std::int32_t index, double value) {
    measuring::line::TWertRecord r;
    // The index counts from 1, so the time is that of index - 1 steps: sample 1500 lies at 100 +
    // 14990 = 15090. With the time unchanged, the value alone differs.
    measuring::line::BelegeWertRecord(r, 100 + 10 * (index - 1), 0, value);
    measuring::list::MultiLine().FindALineByDeviceAndChannel(1, channel)->AddDatenNoAction(index, r);
}

// Each test starts without a saved image, so its first save has nothing to compare with and the
// following ones build on it. The image outlives a TDocuments object, which is why it is forgotten
// both before and after a test.
class ChangedDocumentSave : public mainwindow_test::ProgramObjectsTest {
protected:
    void SetUp() override {
        ProgramObjectsTest::SetUp();
        documents = std::make_unique<TDocuments>(host);
        documents->ZustandNeu();
        forgetSavedImage();
    }
    void TearDown() override {
        // An observer may hold references to a test's local variables. A test that ends early on a
        // failed ASSERT would leave it installed, so it is removed here too.
        fu::setSyncObserver({});
        forgetSavedImage();
        documents.reset();
        ProgramObjectsTest::TearDown();
    }

    bool save(const QString& file) {
        QString error;
        const bool ok = writeDocumentFile(file, DocumentLayout::Whole, 0, 0, false, &error);
        EXPECT_TRUE(ok) << error.toStdString();
        return ok;
    }
    // What the whole rewrite writes for the program's state now.
    QByteArray wholeRewrite() {
        // The reference goes to a file name of its own and past writeDocumentFile. It must not
        // disturb the saved image of the document under test, because later steps still expect
        // saves in place.
        const QString ref = folder() + "reference.VRG";
        QString error;
        EXPECT_TRUE(replaceDocumentFile(ref, false, &error, [&](QIODevice& stream) {
            return writeDocumentBlocks(stream, DocumentLayout::Whole, 0, 0, &error);
        }));
        return contentOf(ref);
    }

    DocumentHost host;
    std::unique_ptr<TDocuments> documents;
};

// The steps build on each other and cannot be reordered. From 997 samples the first save holds
// 998, the next ones 999 and 1000, which fills a block, and 1001 needs a new one. After 1002,
// another 2000 cycles give 3002 samples: three full blocks and a fourth begun.
TEST_F(ChangedDocumentSave, EverySaveWritesTheWholeRewritesBytesInPlaceOnlyWhereTheLayoutStays) {
    buildSetUp(997);
    const QString day = folder() + "day.VRG";
    const QString nextDay = folder() + "next.VRG";
    // The change runs before the save and may alter the file on disk as well as the program's
    // state; file is the name then saved to.
    struct Step {
        const char* what;
        std::function<void()> change;
        QString file;
        bool inPlace;  // written in place (the same inode), otherwise replaced
    };
    const std::vector<Step> steps = {
        {"first save", [] { storeCycle(); }, day, false},
        {"sample 999", [] { storeCycle(); }, day, true},
        {"sample 1000 fills the block", [] { storeCycle(); }, day, true},
        {"sample 1001 opens a block", [] { storeCycle(); }, day, false},
        {"sample 1002", [] { storeCycle(); }, day, true},
        {"the day grows to a fourth block",
         [] {
             for (int n = 0; n < 2000; ++n)
                 storeCycle();
         },
         day, false},
        // The full blocks go out as one piece: a change inside the run is found however deep it lies.
        {"a sample of a middle full block overwritten", [] { overwriteSample(2, 1500, 55.0); }, day, true},
        {"nothing new", [] {}, day, true},
        {"a line's colour", [] { measuring::list::MultiLine().FindALineByDeviceAndChannel(1, 2)->SetFarbe(0xFF); },
         day, true},
        {"a sample of a full block overwritten", [] { overwriteSample(1, 5, 77.0); }, day, true},
        {"a line's axis list grows (the layout moves)",
         [] { measuring::list::MultiLine().FindALineByDeviceAndChannel(1, 1)->setAchse(4711, 2); }, day, false},
        {"sample after the layout change", [] { storeCycle(); }, day, true},
        {"part switch: the next part written", [] { storeCycle(); }, nextDay, false},
        {"the next part's cycle", [] { storeCycle(); }, nextDay, true},
        {"back to the first name (save under another name)", [] { storeCycle(); }, day, false},
        {"the same file again", [] { storeCycle(); }, day, true},
        {"the file written in place by another program that put its time back",
         [&day] {
             // The identity is read before the foreign write because its modification time is put
             // back afterwards.
             const std::optional<fu::FileIdentity> before = fu::fileIdentity(day);
             ASSERT_TRUE(before);
             QFile other(day);
             ASSERT_TRUE(other.open(QIODevice::ReadWrite));
             const QByteArray first = other.read(1);
             ASSERT_TRUE(other.seek(0));
             // XOR with a nonzero value always changes the byte, while size and inode stay as they
             // were.
             ASSERT_EQ(other.write(QByteArray(1, char(first[0] ^ 0x5A))), 1);
             other.close();
             // UTIME_OMIT leaves the access time alone, and the nanoseconds are split into seconds
             // and rest: 1'500'000'000 becomes 1 s and 500'000'000 ns. Inode, size and
             // modification time now match the earlier ones, so a save relying on these three
             // would miss the foreign write.
             const timespec times[2] = {{0, UTIME_OMIT},
                                        {time_t(before->modifiedNs / 1'000'000'000),
                                         long(before->modifiedNs % 1'000'000'000)}};
             ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(day).constData(), times, 0), 0);
             storeCycle();
         },
         day, false},
        {"the file replaced by another program",
         [&day] {
             QByteArray bytes = contentOf(day);
             bytes[bytes.size() - 1] = char(bytes[bytes.size() - 1] ^ 0x5A);
             // QSaveFile writes a temporary file and renames it over the name, so the document
             // gets another inode, with the same size and a different last byte.
             QSaveFile other(day);
             ASSERT_TRUE(other.open(QIODevice::WriteOnly));
             other.write(bytes);
             ASSERT_TRUE(other.commit());
             storeCycle();
         },
         day, false},
        {"a second name to the file",
         [&day, this] {
             // A write in place would also change what link.VRG shows. A replacement gives day.VRG
             // a new inode and leaves the old bytes under the second name.
             ASSERT_EQ(::link(QFile::encodeName(day).constData(),
                              QFile::encodeName(folder() + "link.VRG").constData()),
                       0);
             storeCycle();
         },
         day, false},
        {"samples deleted", [] { measuring::list::MultiLine().deleteAllDaten(); }, day, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        if (step.file == nextDay && !QFile::exists(nextDay)) {
            // The part switch writes the period's part first, then the cycles save the whole document.
            QString error;
            // The range takes in every sample, the latest lying at 30130. The file exists from
            // here on, so the save below finds an inode and must still replace the file.
            ASSERT_TRUE(writeDocumentFile(nextDay, DocumentLayout::PeriodPart, 0, 2'000'000'000, false, &error));
        }
        // Read after the change, so that a file replaced by the step itself is not mistaken for
        // one replaced by the save.
        const std::uint64_t before = inodeOf(step.file);
        ASSERT_TRUE(save(step.file));
        const QByteArray expected = wholeRewrite();
        EXPECT_TRUE(contentOf(step.file) == expected) << "not the whole rewrite's bytes";
        EXPECT_EQ(inodeOf(step.file) == before, step.inPlace);
        EXPECT_FALSE(QFile::exists(fu::journalName(step.file)));
    }
}

TEST_F(ChangedDocumentSave, APowerCutAtEveryStepLeavesThePreviousOrTheNewDocumentWhichAStartOpens) {
    buildSetUp(500);
    const QString doc = folder() + "day.VRG";
    const QString journal = fu::journalName(doc);
    ASSERT_TRUE(save(doc));
    storeCycle();
    ASSERT_TRUE(save(doc));  // the image of a save in place
    const QByteArray previous = contentOf(doc);
    storeCycle();
    measuring::list::MultiLine().FindALineByDeviceAndChannel(1, 2)->SetFarbe(0x00FF00);
    const QByteArray next = wholeRewrite();
    // Samples 501 and 502 fall into the same block, so the size stays. Without equal sizes the
    // save would not be one in place and there would be no journal to cut.
    ASSERT_EQ(next.size(), previous.size());

    const std::uint64_t inode = inodeOf(doc);
    std::vector<testsupport::DiskAtCut> cuts;
    int syncs = 0;
    {
        testsupport::InPlaceCutRig rig(doc, previous, next);
        ASSERT_TRUE(save(doc));
        cuts = rig.saveReturned();
        syncs = rig.syncs();
        ASSERT_TRUE(rig.journalComesBackAtTheEnd()) << "the journal whose removal the cut undid";
    }
    ASSERT_EQ(inodeOf(doc), inode) << "the save was no save in place";
    ASSERT_EQ(contentOf(doc), next);
    // Syncing a file does not cover its folder entry, so the journal's folder needs a sync of its
    // own for the journal to be found after a cut.
    EXPECT_EQ(syncs, 3) << "journal, its folder, the document";

    for (const testsupport::DiskAtCut& cut : cuts) {
        SCOPED_TRACE(cut.what);
        // Each cut is put on disk afresh, so the cases do not depend on what the previous opening
        // left.
        ASSERT_TRUE(testsupport::InPlaceCutRig::putOnDisk(doc, cut));
        // The start: the program opens the document (as the restart does).
        documents->ZustandNeu();
        documents->setName(doc);
        EXPECT_TRUE(documents->OeffneDatei());
        const QByteArray after = contentOf(doc);
        EXPECT_TRUE(after == previous || after == next) << "neither the previous nor the new document";
        // For these cuts the previous document is not acceptable either, although the check above
        // would let it pass.
        if (cut.mustBeNew) {
            EXPECT_TRUE(after == next) << "the kept journal was not applied";
        }
        EXPECT_FALSE(QFile::exists(journal));
    }
}

TEST_F(ChangedDocumentSave, ALeftoverJournalIsAppliedOnlyToTheBytesItWasWrittenForAndTheTextLogSaysWhich) {
    buildSetUp(500);
    const QString doc = folder() + "day.VRG";
    ASSERT_TRUE(save(doc));
    storeCycle();
    ASSERT_TRUE(save(doc));
    const QByteArray previous = contentOf(doc);
    storeCycle();
    measuring::list::MultiLine().FindALineByDeviceAndChannel(1, 2)->SetFarbe(0x00FF00);
    // The journal as a cut just before the document's sync leaves it.
    QByteArray journal;
    // At this sync the journal is complete and still present, whereas after the save it is gone.
    // This is the moment to copy it.
    fu::setSyncObserver([&](fu::SyncKind kind, const QString& path) {
        if (kind == fu::SyncKind::File && path == doc)
            journal = contentOf(fu::journalName(doc));
    });
    ASSERT_TRUE(save(doc));
    fu::setSyncObserver({});
    const QByteArray next = contentOf(doc);
    // An empty copy would mean that the save went another way than in place, and the cases below
    // would prove nothing.
    ASSERT_FALSE(journal.isEmpty());
    // Another day part of the same layout: the same size, other samples in the last blocks.
    storeCycle();
    storeCycle();
    // The program now holds 504 samples against the 502 the journal was written for. The size is
    // equal, so it cannot tell the two documents apart.
    const QByteArray otherPart = wholeRewrite();
    ASSERT_EQ(otherPart.size(), previous.size());

    auto logLine = [&](const char* key) {
        return foundation::text::GetText(0, QString::fromLatin1(key))
            .arg(QDir::toNativeSeparators(doc), QDir::toNativeSeparators(fu::journalName(doc)));
    };
    const struct {
        const char* what;
        QByteArray onDisk;  // in the document's inode when the program opens it
        QByteArray opened;
        const char* logged;
    } cases[] = {
        {"another part in the reused inode", otherPart, otherPart, "StResJournalDropped"},
        {"its own document, the save cut before it wrote", previous, next, "StResJournalApplied"},
        {"its own document, written already", next, next, "StResJournalApplied"},
    };
    const QString textLog = folder() + "Logfile.txt";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::uint64_t inode = inodeOf(doc);
        putContent(doc, c.onDisk);
        putJournal(doc, journal);
        // The inode is the same in every case, so it cannot be the reason for dropping a journal;
        // the document's content has to decide.
        ASSERT_EQ(inodeOf(doc), inode);
        // The log starts empty for each case, because the comparison at the end expects exactly
        // one line, that of this opening.
        QFile::remove(textLog);
        documents->ZustandNeu();
        documents->setName(doc);
        EXPECT_TRUE(documents->OeffneDatei());
        EXPECT_TRUE(contentOf(doc) == c.opened) << "the document is not what the journal may leave";
        EXPECT_FALSE(QFile::exists(fu::journalName(doc)));
        EXPECT_EQ(QString::fromLatin1(contentOf(textLog)).split("\r\n", Qt::SkipEmptyParts),
                  QStringList{logLine(c.logged)});
    }
}

}  // namespace
}  // namespace mainwindow
