// The event file saved again writes only its changed records in place and appends new ones: the file
// holds the whole rewrite's bytes after every save, it is written whole wherever it is not the file the
// last save left, and a power cut at every step of a save in place leaves the previous or the new file.

#include "events/store/event_file.h"
#include "events/store/file_adapter.h"

#include "events/store/event_fixtures.h"
#include "support/in_place_cut_rig.h"

#include "foundation/util/file_identity.h"
#include "foundation/util/file_journal.h"

#include <gtest/gtest.h>

#include <QSaveFile>
#include <QTemporaryDir>

#include <unistd.h>

#include <functional>
#include <vector>

using namespace events;
using namespace events::test;

namespace {

namespace fu = foundation::util;

// The store, and the bytes a whole rewrite of its events gives.
class Store : public TFileBasedEventFileAdapter {
public:
    // Built from the events the store holds now, not from the file: the header record, then each
    // record in the order forEachRecord gives them. A test compares it with the file after the
    // save, since a part save also drops events from the store.
    QByteArray wholeRewrite() const {
        QByteArray bytes = recordBytes(eventFileHeader());
        forEachRecord([&bytes](const EventRecord& r) { bytes += recordBytes(r); });
        return bytes;
    }
};

// A missing file gives 0. Before the first save the file does not exist, so 0 is compared with the
// new file's inode and the step counts as not in place.
std::uint64_t inodeOf(const QString& path) {
    const auto id = fu::fileIdentity(path);
    return id ? id->inode : 0;
}

class EventFileInPlace : public ::testing::Test {
protected:
    // Forty events at the times 1000 to 1390, every fourth an alarm, then the alarm at 1500 that
    // later steps keep changing. The part saves from 1100 on rely on these times: the events from
    // 1000 to 1090 lie before that range.
    EventFileInPlace() {
        file = dir.filePath("part.EVT");
        store.SetFileName(file);
        store.GetLargestHandle();
        for (int i = 0; i < 40; ++i)
            store.Add(i % 4 == 0 ? alarm(kLimitViolation, 1000 + 10 * i, QStringLiteral("IX%1").arg(i % 3))
                                 : action(1000 + 10 * i));
        openAlarm = store.Add(alarm(kLimitViolation, 1500, QStringLiteral("Lager")));
    }

    // The open alarm's violation goes on: its end time moves, as each cycle moves it.
    void alarmGoesOn(std::int32_t until) {
        // The record is fetched, changed and handed to Change under one lock. Both fields depend
        // on until, so a new time changes the record's bytes: 1600 gives the value 1612.25.
        store.LockList();
        EventRecord* r = store.getItemByHandle(openAlarm);
        r->set(field::EndTime, until);
        r->set(field::Value, 12.25 + until);
        store.Change(openAlarm, kLimitViolation, r);
        store.UnlockList();
    }

    QTemporaryDir dir;
    QString file;
    Store store;
    std::int32_t openAlarm = 0;
};

// The steps build on each other: they share one store and one file, and whether a save may go in
// place depends on what the step before left. Moving or dropping a step can change the expected
// result of the next one.
TEST_F(EventFileInPlace, EverySaveWritesTheWholeRewritesBytesInPlaceWhereTheFileIsTheLastSavedOne) {
    struct Step {
        const char* what;
        // Returns void because the ASSERT macros inside need that. A failed ASSERT leaves only the
        // lambda, and the loop still goes on to the save.
        std::function<void()> change;
        bool inPlace;  // the same inode written, otherwise replaced
        bool save = true;  // SaveToFile; false: a part save from time 1100 on
    };
    const QString other = dir.filePath("other.EVT");
    const std::vector<Step> steps = {
        {"first save", [] {}, false},
        {"the open alarm goes on", [this] { alarmGoesOn(1600); }, true},
        {"nothing changed", [] {}, true},
        {"new events come", [this] {
             store.Add(action(1700));
             store.Add(alarm(kSensorBreak, 1710, QStringLiteral("IX9")));
         }, true},
        {"an alarm acknowledged and the open one goes on", [this] {
             ASSERT_TRUE(store.QuittiereEvent(1, QStringLiteral("gesehen"), 1720, QStringLiteral("Eva")));
             alarmGoesOn(1730);
         }, true},
        {"an event of an earlier time comes (the later records move)", [this] { store.Add(action(1005)); }, true},
        {"a part save drops the events before its range (the file shrinks)", [] {}, true, false},
        {"the file replaced by another program",
         [this] {
             // The same bytes are committed under another inode, so only the file's identity tells
             // that it is not the one last saved.
             QSaveFile replaced(file);
             ASSERT_TRUE(replaced.open(QIODevice::WriteOnly));
             replaced.write(fileBytes(file));
             ASSERT_TRUE(replaced.commit());
             alarmGoesOn(1800);
         },
         false},
        {"the file written in place by another program",
         [this] {
             // The first byte of the first event record, right behind the header record, is
             // overwritten. Inode and size stay as they were, so neither of them alone would show
             // this change.
             QFile inPlace(file);
             ASSERT_TRUE(inPlace.open(QIODevice::ReadWrite));
             ASSERT_TRUE(inPlace.seek(qint64(kEventRecordSize)));
             ASSERT_EQ(inPlace.write("x", 1), 1);
             alarmGoesOn(1810);
         },
         false},
        {"a second name to the file",
         [this] {
             // A hard link: both names lead to the same inode, and a write in place would change
             // link.EVT as well. Replacing the file leaves the link with the old bytes.
             ASSERT_EQ(::link(QFile::encodeName(file).constData(),
                              QFile::encodeName(dir.filePath("link.EVT")).constData()),
                       0);
             alarmGoesOn(1820);
         },
         false},
        {"the events loaded from the file (read back from it)",
         [this] {
             ASSERT_TRUE(store.LoadFromFile().ok);
             alarmGoesOn(1840);
         },
         false},
        {"the cycle after the load", [this] { alarmGoesOn(1850); }, true},
        {"another event file saved in between",
         [this, &other] {
             // Saving to other makes that the last saved file. Back at the first name the save is
             // whole again, although nobody touched that file meanwhile.
             store.SetFileName(other);
             ASSERT_TRUE(store.SaveToFile().ok);
             store.SetFileName(file);
             alarmGoesOn(1860);
         },
         false},
        {"the next cycle", [this] { alarmGoesOn(1870); }, true},
        {"many events of an earlier time come (most records move): written whole",
         [this] {
             // The times run from 1101 to 1107. After the part save only the event at 1100 is
             // earlier, so nearly all the records held before get a new place in the file.
             for (int i = 0; i < 300; ++i)
                 store.Add(action(1101 + i % 7));
             alarmGoesOn(1880);
         },
         false},
        {"the cycle after", [this] { alarmGoesOn(1890); }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        // Taken after the change, not before it: where the step itself replaces the file, the new
        // inode is the one the save has to be measured against.
        const std::uint64_t before = inodeOf(file);
        ASSERT_TRUE(step.save ? store.SaveToFile().ok : store.SavePartToFile(1100, 9999).ok);
        EXPECT_TRUE(fileBytes(file) == store.wholeRewrite()) << "not the whole rewrite's bytes";
        EXPECT_EQ(inodeOf(file) == before, step.inPlace);
        EXPECT_FALSE(QFile::exists(fu::journalName(file)));
    }
}

TEST_F(EventFileInPlace, APowerCutAtEveryStepOfASaveInPlaceLeavesThePreviousOrTheNewFile) {
    const struct {
        const char* what;
        std::function<void()> change;
        bool part;
    } saves[] = {
        {"the open alarm goes on and an event comes (the file grows)",
         [this] {
             alarmGoesOn(1600);
             store.Add(action(1610));
         },
         false},
        {"a part save drops events (the file shrinks)",
         [this] {
             alarmGoesOn(1620);
             store.FilterInRange(1100, 9999);  // what the part save drops, so that its bytes are known
         },
         true},
    };
    for (const auto& save : saves) {
        SCOPED_TRACE(save.what);
        // Makes the file the one last saved, which a save in place needs. In the second round it
        // also puts the store's events back over whatever the last cut left on disk.
        ASSERT_TRUE(store.SaveToFile().ok);
        const QByteArray previous = fileBytes(file);
        save.change();
        const QByteArray next = store.wholeRewrite();
        const std::uint64_t inode = inodeOf(file);
        std::vector<testsupport::DiskAtCut> cuts;
        {
            // The rig must be there before the save starts and is gone before the cuts are played
            // back. It gets both contents up front, which is why next is worked out before the
            // save.
            testsupport::InPlaceCutRig rig(file, previous, next);
            ASSERT_TRUE(save.part ? store.SavePartToFile(1100, 9999).ok : store.SaveToFile().ok);
            cuts = rig.saveReturned();
            EXPECT_EQ(rig.syncs(), 3) << "journal, its folder, the file";
            ASSERT_TRUE(rig.journalComesBackAtTheEnd()) << "the journal whose removal the cut undid";
        }
        // Had the save replaced the file, the cuts would say nothing about saving in place.
        ASSERT_EQ(inodeOf(file), inode) << "the save was no save in place";
        ASSERT_TRUE(fileBytes(file) == next);
        // One save has to grow the file and the other to shrink it. Differing sizes also prove
        // that previous and next are two distinct contents.
        ASSERT_NE(next.size(), previous.size());
        for (const testsupport::DiskAtCut& cut : cuts) {
            SCOPED_TRACE(cut.what);
            ASSERT_TRUE(testsupport::InPlaceCutRig::putOnDisk(file, cut));
            // The start: the event file is read beside its document.
            const EventFileContent content = readEventFile(file, 1'000'000);
            EXPECT_TRUE(content.result.ok) << content.result.message.toStdString();
            // Read only after readEventFile, because reading is what applies a journal the cut
            // left behind. Before that the file may hold a mixture of old and new records.
            const QByteArray after = fileBytes(file);
            EXPECT_TRUE(after == previous || after == next) << "neither the previous nor the new file";
            if (cut.mustBeNew) {
                EXPECT_TRUE(after == next) << "the kept journal was not applied";
            }
            EXPECT_FALSE(QFile::exists(fu::journalName(file)));
        }
    }
}

}  // namespace
