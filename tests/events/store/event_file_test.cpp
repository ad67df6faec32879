// The ".EVT" event file: the current format with its header record, the older 377-byte format,
// damaged files, part files and failed saves.

#include "events/store/event_file.h"
#include "events/store/file_adapter.h"

#include "events/store/event_fixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <vector>

using namespace events;
using namespace events::test;

namespace {

// Each test gets its own folder and an empty store. The counter told goes up with every call of
// the store's notification, so tests that count calls set it back to 0 after their own
// preparations.
class EventFile : public ::testing::Test {
protected:
    EventFile() {
        store.SetOnAdded([this](std::int32_t, std::uint8_t) { ++told; });
        // Called on the empty store, after which added events are numbered from 0. The part file
        // and conversion tests look records up by such handles.
        store.GetLargestHandle();
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    // A file of the current format: the header record, then these records.
    QByteArray currentFile(const std::vector<EventRecord>& records) const {
        QByteArray bytes = recordBytes(eventFileHeader());
        for (const auto& r : records)
            bytes += recordBytes(r);
        return bytes;
    }

    QTemporaryDir dir;
    TFileBasedEventFileAdapter store;
    int told = 0;
};

// A record of the older format, written out by hand from its layout.
QByteArray oldRecord(std::uint8_t kind) {
    // Bytes not put below stay zero. Texts start with a length byte and numbers have their lowest
    // byte first: 15 CD 5B 07 is 0x075BCD15, which is 123456789.
    QByteArray b(377, '\0');
    auto put = [&b](int offset, std::initializer_list<std::uint8_t> bytes) {
        for (std::uint8_t v : bytes)
            b[offset++] = static_cast<char>(v);
    };
    put(0, {0x05, 0x00, 0x00, 0x00});  // handle 5
    put(4, {0x15, 0xCD, 0x5B, 0x07});  // time 123456789
    put(8, {4, 'I', 'X', '0', '1'});
    // The text has room for 10 characters, since its length byte is at 29 and the next text starts
    // at 40. A length of 255 taken at its word would run far into the following fields.
    put(29, {0xFF, 'K', 'u', 'r', 'z'});  // damaged length byte: cut to 10
    put(40, {4, 'H', 'a', 'l', 'l'});
    put(91, {kind});
    // From offset 92 on the layout depends on the kind: a limit violation has its first double
    // there, a user action its action number. For another kind this part stays zero.
    if (kind == kLimitViolation) {
        put(92, {0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x35, 0x40});   // 21.5
        put(100, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x32, 0x40});  // 18.0
        put(108, {0x76, 0x3B, 0x77, 0x30, 0xD1, 0x42, 0xEE, 0x7F});  // 1.7e308
        put(116, {1});
        put(117, {0x00, 0x3A, 0x19, 0x80});  // no time
        put(121, {3, 'E', 'v', 'a'});
    } else if (kind == kUserAction) {
        put(92, {8});
        put(93, {3, 'E', 'v', 'a'});
    }
    return b;
}

}  // namespace

// The handles 3, 4 and 8 have a gap and must come back unchanged, since loading, unlike joining,
// keeps them. The umlauts check that texts outside ASCII survive both ways. Saving goes to a
// second name, so the comparison cannot simply meet the untouched source file.
TEST_F(EventFile, SaveThenLoadReproducesTheFileBytes) {
    EventRecord acknowledged = alarm(kLimitViolation, 200, QStringLiteral("Kühlraum"));
    acknowledged.set(field::AlarmAckTime, 250);
    acknowledged.setText(field::AlarmAckUser, QStringLiteral("Müller"));
    const QByteArray original =
        currentFile({withHandle(alarm(kSensorBreak, 100, QStringLiteral("IX01M01")), 3),
                     withHandle(acknowledged, 4), withHandle(action(300), 8)});
    writeBytes(path("a.EVT"), original);

    store.SetFileName(path("a.EVT"));
    ASSERT_TRUE(store.LoadFromFile().ok);
    EXPECT_EQ(store.GetCount(), 3);
    EXPECT_EQ(told, 3);  // one notification per loaded event
    EXPECT_EQ(store.getItemByHandle(4)->text(field::AlarmAckUser), QStringLiteral("Müller"));

    store.SetFileName(path("b.EVT"));
    ASSERT_TRUE(store.SaveToFile().ok);
    EXPECT_EQ(fileBytes(path("b.EVT")), original);
}

TEST_F(EventFile, HeaderOnlyAndMissingFilesLoadNothing) {
    // An event is held beforehand, so that a count of 0 shows that loading clears the list. A
    // missing file counts as an empty one and is no error.
    store.Add(action(1));
    writeBytes(path("h.EVT"), currentFile({}));
    store.SetFileName(path("h.EVT"));
    EXPECT_TRUE(store.LoadFromFile().ok);
    EXPECT_EQ(store.GetCount(), 0);

    store.SetFileName(path("missing.EVT"));
    EXPECT_TRUE(store.LoadFromFile().ok);
    EXPECT_EQ(store.GetCount(), 0);
}

TEST_F(EventFile, DamagedFilesLoadWhatIsWholeAndReportTheRest) {
    const QByteArray two = currentFile({withHandle(action(1), 1), withHandle(action(2), 2)});
    struct Case {
        const char* name;
        QByteArray bytes;
        int loaded;
    };
    // Loading goes on up to the damage and still reports failure. The 600 bytes are longer than
    // one 377-byte record, yet nothing may be loaded from them: a file with a cut header must not
    // pass for the older format. The last case has 387 bytes, one older record and 10 bytes of the
    // next.
    const Case cases[] = {
        {"trailing partial record", two + recordBytes(action(3)).left(500), 2},
        {"cut inside the last record", two.left(two.size() - 1), 1},
        {"cut inside the header", two.left(600), 0},
        {"shorter than any record", two.left(100), 0},
        {"older format with a partial record", oldRecord(kUserAction) + oldRecord(kUserAction).left(10), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path("d.EVT"), c.bytes);
        store.SetFileName(path("d.EVT"));
        // Loading replaces the events of the case before, so each count belongs to its own file.
        const StoreResult result = store.LoadFromFile();
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.message.isEmpty());
        EXPECT_EQ(store.GetCount(), c.loaded);
    }
}

TEST_F(EventFile, RecordsWithoutValidityTagLoseTheirPreAlarmFlag) {
    EventRecord r = alarm(kLimitViolation, 100, QStringLiteral("x"));
    // Without the tag the flag's byte means nothing. Loading therefore clears the flag and sets
    // the tag, so such a record does not keep its bytes through load and save.
    r.set(field::Validity, 0);
    r.set(field::PreAlarm, std::uint8_t{1});
    writeBytes(path("v.EVT"), currentFile({withHandle(r, 1)}));
    store.SetFileName(path("v.EVT"));
    ASSERT_TRUE(store.LoadFromFile().ok);
    const EventRecord* held = store.getItemByHandle(1);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->get(field::Validity), kValidityTag);
    EXPECT_EQ(held->get(field::PreAlarm), 0);
}

TEST_F(EventFile, OlderFormatConverts) {
    writeBytes(path("old.EVT"),
               oldRecord(kLimitViolation) + oldRecord(kUserAction) + oldRecord(kSystemFailure));
    store.SetFileName(path("old.EVT"));
    // All three old records carry handle 5. Joining numbers them anew from 0 in file order, which
    // is why the limit violation has handle 0 below.
    ASSERT_TRUE(store.LadeDatenDazu().ok);  // adding gives new handles
    ASSERT_EQ(store.GetCount(), 3);

    // Rows count from 1 within one kind, so row 1 is asked for three times and gives three
    // different records.
    const EventRecord* limit = store.getNamedItem(1, kLimitViolation);
    ASSERT_NE(limit, nullptr);
    EXPECT_EQ(limit->handle(), 0);
    EXPECT_EQ(limit->time(), 123456789);
    EXPECT_EQ(limit->channel(), QStringLiteral("IX01"));
    // Looks at the raw length byte rather than the text: the 255 in the file must have become 10
    // in the record itself.
    EXPECT_EQ(limit->bytes()[field::ShortText.offset], 10);
    EXPECT_EQ(limit->text(field::Description), QStringLiteral("Hall"));
    EXPECT_EQ(limit->get(field::Validity), kValidityTag);
    EXPECT_EQ(limit->get(field::PreAlarm), 0);
    // The old record has neither tag, pre-alarm flag nor end time. The conversion sets the tag and
    // leaves the other two at 0.
    EXPECT_EQ(limit->get(field::EndTime), 0);
    EXPECT_EQ(limit->get(field::Value), 21.5);
    EXPECT_EQ(limit->get(field::LowerLimit), 18.0);
    // The old file's 1.7e308 stood for no limit and must arrive as kNoLimit, not as a number.
    EXPECT_EQ(limit->get(field::UpperLimit), kNoLimit);
    EXPECT_EQ(limit->get(field::Decimals), 1);
    EXPECT_EQ(limit->get(field::AlarmAckTime), kNoTime);
    EXPECT_EQ(limit->text(field::AlarmAckUser), QStringLiteral("Eva"));
    EXPECT_TRUE(limit->isUnacknowledged());

    const EventRecord* act = store.getNamedItem(1, kUserAction);
    ASSERT_NE(act, nullptr);
    EXPECT_EQ(act->get(field::Action), 8);
    EXPECT_EQ(act->text(field::ActionUser), QStringLiteral("Eva"));

    // Other kinds keep only the common part: the kind part stays zero.
    const EventRecord* failure = store.getNamedItem(1, kSystemFailure);
    ASSERT_NE(failure, nullptr);
    for (std::size_t i = 608; i < kEventRecordSize; ++i)
        ASSERT_EQ(failure->bytes()[i], 0) << i;
}

TEST_F(EventFile, PartFileKeepsTheRangeAndCarriedOverAlarms) {
    EventRecord carried = alarm(kSensorBreak, 10, QStringLiteral("carried"));
    // The mark keeps this alarm in the part file although its time 10 lies before the range. Of
    // the others only the event at 200 lies within 100 to 500; those at 20 and 900 go.
    carried.set(field::CarriedOver, std::uint8_t{1});
    store.Add(carried);
    store.Add(action(20));
    store.Add(action(200));
    store.Add(action(900));
    told = 0;

    store.SetFileName(path("part.EVT"));
    ASSERT_TRUE(store.SavePartToFile(500, 100).ok);  // bounds swapped: the same as 100..500
    // One notification for the whole save, although two events were dropped. The part save takes
    // them out of the store too, not just out of the file.
    EXPECT_EQ(told, 1);
    EXPECT_EQ(store.GetCount(), 2);
    EXPECT_EQ(fileBytes(path("part.EVT")),
              currentFile({*store.getItemByHandle(0), *store.getItemByHandle(2)}));

    // Nothing outside the range: nobody is told.
    told = 0;
    ASSERT_TRUE(store.SavePartToFile(0, 1000).ok);
    EXPECT_EQ(told, 0);
}

TEST_F(EventFile, FailedSavesAreReported) {
    store.Add(action(1));
    // A folder of the same name as the temporary file's target cannot be replaced by a file.
    QDir(dir.path()).mkpath(QStringLiteral("blocked.EVT"));
    // Three ways to fail: a folder in the file's place, a parent folder that does not exist, and
    // no name at all. For the empty name only the part save is required to fail.
    for (const QString& target : {path("blocked.EVT"), path("nofolder/x.EVT"), QString()}) {
        SCOPED_TRACE(target.toStdString());
        store.SetFileName(target);
        const StoreResult whole = store.SaveToFile();
        const StoreResult part = store.SavePartToFile(0, 10);
        if (!target.isEmpty()) {
            EXPECT_FALSE(whole.ok);
            EXPECT_FALSE(whole.message.isEmpty());
        }
        EXPECT_FALSE(part.ok);
    }
    // The event at time 1 lies within 0 to 10, so the part save has nothing to drop and the event
    // must still be held after all the failures.
    EXPECT_EQ(store.GetCount(), 1);
}

TEST_F(EventFile, RewritingReplacesTheFileInsteadOfTruncatingIt) {
    const QByteArray old = currentFile({withHandle(action(1), 1)});
    store.Add(action(2));
    store.Add(action(3));
    store.SetFileName(path("r.EVT"));
    for (const bool part : {false, true}) {
        SCOPED_TRACE(part ? "part file" : "whole file");
        // Written again in each round, so that the file is not the one the last save left.
        // Otherwise the second save could go in place and the open reader would see its bytes.
        writeBytes(path("r.EVT"), old);
        // Opened before the save and read only after it. The open handle stays with the old file
        // even when the name already leads to the new one.
        QFile reader(path("r.EVT"));
        ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
        ASSERT_TRUE(part ? store.SavePartToFile(0, 10).ok : store.SaveToFile().ok);
        // A reader of the old file still sees it whole: the new file was written beside it and renamed.
        EXPECT_EQ(reader.readAll(), old);
        // The header record and the two events held, in place of the two records the old file had.
        EXPECT_EQ(fileBytes(path("r.EVT")).size(), qsizetype(3 * kEventRecordSize));
    }
}

TEST_F(EventFile, WithoutWholeFileOptionOnlyPartFilesAreWritten) {
    // With false, loading, joining and whole saves report success but do nothing. The count of 1
    // is the event added here, none of the two in o.EVT, and p.EVT appears only with the part
    // save.
    TFileBasedEventFileAdapter partsOnly(false);
    partsOnly.Add(action(5));
    writeBytes(path("o.EVT"), currentFile({withHandle(action(1), 1), withHandle(action(2), 2)}));
    partsOnly.SetFileName(path("o.EVT"));
    EXPECT_TRUE(partsOnly.LoadFromFile().ok);
    EXPECT_TRUE(partsOnly.LadeDatenDazu().ok);
    EXPECT_EQ(partsOnly.GetCount(), 1);

    partsOnly.SetFileName(path("p.EVT"));
    EXPECT_TRUE(partsOnly.SaveToFile().ok);
    EXPECT_FALSE(QFile::exists(path("p.EVT")));
    EXPECT_TRUE(partsOnly.SavePartToFile(0, 10).ok);
    EXPECT_EQ(fileBytes(path("p.EVT")).size(), qsizetype(2 * kEventRecordSize));
}

TEST_F(EventFile, JoiningAFileGivesItsEventsNewHandlesAboveTheHeldOnes) {
    // Handle 7 is held and also occurs in the file. Joining ignores the file's handles and goes on
    // above the largest held one, so 1 and 7 become 8 and 9 in file order.
    store.AddExisting(withHandle(action(1), 7));
    store.GetLargestHandle();
    writeBytes(path("j.EVT"), currentFile({withHandle(action(2), 1), withHandle(action(3), 7)}));
    store.SetFileName(path("j.EVT"));
    ASSERT_TRUE(store.LadeDatenDazu().ok);
    EXPECT_EQ(store.GetCount(), 3);
    EXPECT_EQ(store.getItemByHandle(8)->time(), 2);
    EXPECT_EQ(store.getItemByHandle(9)->time(), 3);
}

TEST_F(EventFile, RecordsOutOfOrderLoadSortedWithEqualsInReverseFileOrder) {
    // Equal (handle, time): adding one by one puts each in front of the other.
    EventRecord first = withHandle(action(50), 4);
    first.setText(field::UserText, QStringLiteral("first"));
    EventRecord second = withHandle(action(50), 4);
    second.setText(field::UserText, QStringLiteral("second"));
    writeBytes(path("o.EVT"),
               currentFile({withHandle(action(1), 9), first, second, withHandle(action(2), 2)}));
    store.SetFileName(path("o.EVT"));
    ASSERT_TRUE(store.LoadFromFile().ok);
    std::vector<QString> order;
    for (int row = 1; row <= store.GetActionCount(); ++row) {
        const EventRecord* r = store.getNamedItem(row, kUserAction);
        order.push_back(QString::number(r->handle()) + r->text(field::UserText));
    }
    // The handle decides before the time: the event with handle 9 comes last although its time 1
    // is the earliest. The two with handle 4 and time 50 appear in reverse, the one read later in
    // front.
    EXPECT_EQ(order, (std::vector<QString>{"2", "4second", "4first", "9"}));
}

// Loaded events keep their records in the file they came from: saving reads them back, so every byte
// travels, also when the save replaces that very file and again afterwards; a record changed in place
// is written as changed.
TEST_F(EventFile, LoadedRecordsReadBackFromTheirFileSaveByteForByte) {
    std::vector<EventRecord> records;
    for (int i = 0; i < 600; ++i) {  // more than one block of the file's read buffer
        EventRecord r = withHandle(alarm(i % 3 == 0 ? kUserAction : kLimitViolation, 1000 + i / 2,
                                         QStringLiteral("IX%1").arg(i % 5)),
                                   i + 1);
        for (std::size_t at = 0; at < kEventRecordSize; at += 37)  // bytes no field reads
            r.bytes()[at] = static_cast<std::uint8_t>(i + at);
        // The pattern may have hit fields that loading and the list depend on, so they are set
        // again after it. The tag matters most: loading changes a record without it, and the bytes
        // would no longer match.
        r.set(field::Handle, i + 1);
        r.set(field::Time, 1000 + i / 2);
        r.set(field::Kind, std::uint8_t(i % 3 == 0 ? kUserAction : kLimitViolation));
        r.set(field::Validity, kValidityTag);
        r.set(field::AlarmAckTime, i % 4 == 0 ? kNoTime : 5);
        records.push_back(r);
    }
    const QByteArray original = currentFile(records);
    writeBytes(path("m.EVT"), original);
    store.SetFileName(path("m.EVT"));
    ASSERT_TRUE(store.LoadFromFile().ok);
    ASSERT_EQ(store.GetCount(), 600);

    // What the list keeps answers the counts and the unacknowledged lines without the records.
    int unacknowledged = 0;
    for (const auto& r : records)
        unacknowledged += r.isUnacknowledged() ? 1 : 0;
    EXPECT_EQ(store.GetUnquitCount(), unacknowledged);
    QStringList lines;
    store.FillStringsWithUnquit(lines, false);
    EXPECT_EQ(lines.size(), unacknowledged);
    // The count of limit violations serves as the row of the last one. A third of the 600 are user
    // actions, so this is row 400, and records[599] is a limit violation because 599 % 3 is 2.
    EXPECT_EQ(store.getNamedItem(store.getOverflowCount(), kLimitViolation)->bytes(), records[599].bytes());

    store.SetFileName(path("copy.EVT"));
    ASSERT_TRUE(store.SaveToFile().ok);
    EXPECT_EQ(fileBytes(path("copy.EVT")), original);
    store.SetFileName(path("m.EVT"));
    ASSERT_TRUE(store.SaveToFile().ok);  // replaces the file the records are read from
    // The save before has put a new file under this name. The records must still be found after
    // that, with every byte the same.
    ASSERT_TRUE(store.SaveToFile().ok);
    EXPECT_EQ(fileBytes(path("m.EVT")), original);

    ASSERT_TRUE(store.QuittiereEvent(8, QStringLiteral("gesehen"), 77, QStringLiteral("Eva")));
    ASSERT_TRUE(store.SaveToFile().ok);
    const QByteArray saved = fileBytes(path("m.EVT"));
    // The expected record starts from the original one, so the pattern bytes must survive the
    // acknowledgment. Apart from time, user and text, acknowledging also sets ReadoutMark to 0.
    EventRecord acknowledged = records[7];
    acknowledged.setAcknowledgment(77, QStringLiteral("Eva"));
    acknowledged.setText(field::UserText, QStringLiteral("gesehen"));
    acknowledged.set(field::ReadoutMark, std::int32_t{0});
    records[7] = acknowledged;
    EXPECT_EQ(saved, currentFile(records));
}

// Someone rewrote the loaded file in place: its records can no longer be read back, and a save says so
// instead of writing events of which only the list's part is left.
TEST_F(EventFile, ASourceFileChangedInPlaceIsNotSavedOver) {
    writeBytes(path("s.EVT"), currentFile({withHandle(action(1), 1), withHandle(action(2), 2)}));
    store.SetFileName(path("s.EVT"));
    ASSERT_TRUE(store.LoadFromFile().ok);
    {
        QFile inPlace(path("s.EVT"));
        ASSERT_TRUE(inPlace.open(QIODevice::ReadWrite));
        // Leaves the header record and 10 bytes of the first event, so neither event can be read
        // back. The block closes the file before the save starts.
        ASSERT_TRUE(inPlace.resize(qint64(kEventRecordSize) + 10));
    }
    // Another target than the damaged source: the failure then comes from reading back, not from
    // writing, and the save must not leave even a partial t.EVT.
    store.SetFileName(path("t.EVT"));
    const StoreResult result = store.SaveToFile();
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.contains(QStringLiteral("could not be read back"))) << result.message.toStdString();
    EXPECT_FALSE(QFile::exists(path("t.EVT")));
}
