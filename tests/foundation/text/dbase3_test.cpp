/*
 * Checks the dBase III table class and the image builder for the language database against byte
 * layouts worked out by hand. Most tests write a small table into a temporary folder, open it
 * through TDBase3Plus and compare fields, record counts or file sizes. Sizes follow one sum: 321
 * header bytes, 1819 bytes for each record and one end marker. Records are numbered from 0 but
 * fields from 1, so field f of the table is element f - 1 of a LanguageRecord. The later tests
 * deal with the bytes a table keeps between two opens and with reads that leave the position
 * alone.
 */
#include "foundation/text/dbase3.h"
#include "catalogue_fixture.h"
#include "foundation/text/catalogue_source.h"
#include "foundation/text/language_database.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace foundation::text;
using namespace catalogue_test;

namespace {

// The empty language database, written out by hand from the table layout.
QByteArray handMadeEmptyTable() {
    // The fixed part is 32 bytes: 4 for version and date, 4 for the count, 2 for each length and
    // 20 reserved. Numbers are little-endian, so 41 01 reads as 0x0141 = 321, which is 32 + 9 * 32
    // descriptor bytes + 1 terminator.
    QByteArray b;
    b += QByteArray::fromHex("03600805");                      // version, date 1996-08-05
    b += QByteArray::fromHex("00000000");                      // no records
    b += QByteArray::fromHex("4101");                          // header length 321
    // 1b 07 reads as 0x071B = 1819: one flag byte, seven fields of 254 and two of 20, or 1 + 1778
    // + 40.
    b += QByteArray::fromHex("1b07");                          // record length 1819
    b += QByteArray(17, '\0') + '\x0f' + QByteArray(2, '\0');  // reserved, byte 29 = 0x0F
    // The order fixes each field's offset inside a record. Names are code page 850 bytes, where
    // 0x9A is Ü.
    const std::pair<QByteArray, int> fields[] = {{"COMPNAME", 254}, {"COMPINDEX", 20},  {"STRINDEX", 20},
                                                 {"DEUTSCH", 254},  {"ENGLISH", 254},   {"FRANZ", 254},
                                                 {"VIERTE", 254},   {"F\x9ANFTE", 254}, {"SECHSTE", 254}};
    for (const auto& [name, width] : fields) {
        // A descriptor is 32 bytes: the name zero-filled to 11, the type letter, 4 zeros, the
        // width and 15 zeros.
        QByteArray d = name.leftJustified(11, '\0');
        d += 'C';
        d += QByteArray(4, '\0');
        // 254 is beyond a signed char, but the cast keeps the low eight bits, so the file gets the
        // byte 0xFE.
        d += static_cast<char>(width);
        d += QByteArray(15, '\0');
        b += d;
    }
    // 0x0D ends the descriptors and counts as the last of the 321 header bytes. 0x1A marks the end
    // of the file and lies outside the header length, which makes 322 bytes for a table without
    // records.
    b += '\x0d';
    b += '\x1a';
    return b;
}

}  // namespace

TEST(LanguageDatabase, EmptyTableIsTheFixedImage) {
    const QByteArray expected = handMadeEmptyTable();
    ASSERT_EQ(expected.size(), 322);
    EXPECT_EQ(languageDatabaseImage({}), expected);
}

// Reads the catalogue sources again and compares them, field by field, with the database generated
// from them. The count is asserted first, because the loop indexes the expected records by the
// table's own record numbers.
TEST(LanguageDatabase, GeneratedDatabaseGivesEveryRowBack) {
    const CatalogueSource source = readCatalogueFolder(catalogueFolder());
    ASSERT_FALSE(source.hasErrors());
    const std::vector<LanguageRecord> expected = languageRecords(source.rows);

    TDBase3Plus table;
    table.SetFileName(generatedDatabase());
    ASSERT_TRUE(table.Open());
    ASSERT_EQ(table.FieldCount(), kLanguageFieldCount);
    ASSERT_EQ(table.RecordCount(), static_cast<int>(expected.size()));
    for (int n = 0; n < table.RecordCount(); ++n) {
        table.Seek(n);
        for (int f = 1; f <= kLanguageFieldCount; ++f) {
            EXPECT_EQ(table.Field(f), expected[n][f - 1]) << "record " << n << " field " << f;
        }
    }
}

// Looks at the raw bytes instead of reading through the table, so a matching mistake in writer and
// reader cannot hide.
TEST(LanguageDatabase, RecordsAreBlankPaddedCodePage850) {
    QTemporaryDir dir;
    const QString path = writeDatabase(dir.path(), {{"Gr", {QStringLiteral("Größe"), "Size"}}});
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    ASSERT_EQ(bytes.size(), 321 + 1819 + 1);
    const QByteArray record = bytes.mid(321, 1819);
    // Byte 0 of a record is the deletion flag, blank for a live record, so the name starts at
    // offset 1. Its two letters leave 254 - 2 = 252 blanks, from offset 3 on.
    EXPECT_EQ(record.left(3), QByteArray(" Gr"));
    EXPECT_EQ(record.mid(3, 252), QByteArray(252, ' '));
    // The key is stored as decimal text, left-aligned in its 20 bytes at offset 255. After it and
    // the 20 bytes of the string index, the German text begins at 1 + 254 + 40 = 295.
    EXPECT_EQ(record.mid(1 + 254, 20), QByteArray("-822085636").leftJustified(20, ' '));
    EXPECT_EQ(record.mid(1 + 254 + 40, 6), QByteArray("Gr\x94\xE1"
                                                      "e "));  // ö 0x94, ß 0xE1
    EXPECT_EQ(bytes.back(), '\x1a');
}

// With two records, 2 is the first number past the end and -1 lies before the start. Such a
// position must empty the fields, or the caller would go on reading the texts of record 1.
TEST(DBase3, SeekingBeyondTheLastRecordGivesEmptyFields) {
    QTemporaryDir dir;
    TDBase3Plus table;
    table.SetFileName(writeDatabase(dir.path(), {{"A", {"a"}}, {"B", {"b"}}}));
    ASSERT_TRUE(table.Open());
    int seeks = 0;
    // Set after Open, so only the moves below are counted: one from GotoEnd and three from the
    // loop. The callback runs even when the target record does not exist.
    table.OnSeek = [&] { ++seeks; };
    table.GotoEnd();
    EXPECT_EQ(table.Field(kCompNameField), "B");
    for (int n : {2, 50, -1}) {
        table.Seek(n);
        for (int f = 1; f <= kLanguageFieldCount; ++f) {
            EXPECT_TRUE(table.Field(f).isEmpty()) << n;
        }
    }
    EXPECT_EQ(seeks, 4);
}

// NewRecord raises the count and moves to the new record at once, before Write stores it. The key
// of 255 digits must come back as 20, since a longer one would run into the next field.
TEST(DBase3, WritingCutsTextsToTheFieldWidthAndNewRecordsAppend) {
    QTemporaryDir dir;
    const QString path = writeDatabase(dir.path(), {{"A", {"a"}}});
    {
        TDBase3Plus table;
        table.SetFileName(path);
        ASSERT_TRUE(table.Open());
        table.NewRecord();
        EXPECT_EQ(table.RecordCount(), 2);
        EXPECT_EQ(table.CurrentRecord(), 1);
        table.SetField(kCompIndexField, QString(255, QLatin1Char('7')));
        table.SetField(kLanguageField, QStringLiteral("Tür"));
        table.Write(1);
    }
    // The first table is gone with its block, so these values come from what reached the file.
    TDBase3Plus table;
    table.SetFileName(path);
    ASSERT_TRUE(table.Open());
    EXPECT_EQ(table.RecordCount(), 2);
    table.Seek(1);
    EXPECT_EQ(table.Field(kCompIndexField), QString(20, QLatin1Char('7')));
    EXPECT_EQ(table.Field(kLanguageField), QStringLiteral("Tür"));
    table.Seek(0);
    EXPECT_EQ(table.Field(kLanguageField), "a");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // One end marker for two records: the appended record has to start where the old marker stood,
    // or the file would be a byte longer and the second record would be shifted.
    EXPECT_EQ(f.size(), 321 + 2 * 1819 + 1);
}

// Each image breaks one part of the table's structure. Open must refuse it and leave a count of 0,
// so that a caller who ignores the result still finds no records to loop over.
TEST(DBase3, MalformedOrMissingTablesStayClosed) {
    QTemporaryDir dir;
    const QByteArray good = languageDatabaseImage({makeLanguageRecord("A", {"a"})});
    QByteArray seventeenFields = good.left(32);
    for (int i = 0; i < 17; ++i) {
        // Repeats the first descriptor, which is the 32 bytes right after the fixed header.
        seventeenFields += good.mid(32, 32);
    }
    seventeenFields += '\x0d';
    QByteArray shortRecords = good;
    shortRecords[10] = 10;  // record length 10 cannot hold the fields
    shortRecords[11] = 0;
    QByteArray headerInsideDescriptors = good;
    // 64 is the end of the first descriptor, while the nine descriptors run on to byte 320.
    // Records would then start in the middle of the field list.
    headerInsideDescriptors[8] = 64;
    headerInsideDescriptors[9] = 0;
    const std::pair<const char*, QByteArray> cases[] = {
        {"truncated header", good.left(20)},
        {"seventeen fields", seventeenFields},
        {"record length too small", shortRecords},
        {"header length inside the descriptors", headerInsideDescriptors},
        {"no fields", good.left(32) + '\x0d'},
    };
    for (const auto& [what, bytes] : cases) {
        TDBase3Plus table;
        table.SetFileName(writeBytes(dir.filePath(QString::fromLatin1(what).remove(' ') + ".DBF"), bytes));
        EXPECT_FALSE(table.Open()) << what;
        EXPECT_FALSE(table.isOpen()) << what;
        EXPECT_EQ(table.RecordCount(), 0) << what;
    }
    TDBase3Plus missing;
    missing.SetFileName(dir.filePath("NOTHERE"));
    EXPECT_FALSE(missing.Open());
    EXPECT_FALSE(QFile::exists(dir.filePath("NOTHERE.DBF"))) << "the running program never creates the file";
}

// An existing file is found whatever its letter case, and FileName gives the spelling on disk.
// Without a match the name stays as given and only its last suffix is replaced: OTHER.x.y becomes
// OTHER.x.DBF.
TEST(DBase3, FileNameGetsTheDbfExtensionAndIsFoundWithoutRegardToCase) {
    QTemporaryDir dir;
    writeDatabase(dir.path(), {{"A", {"a"}}}, "lswitch.dbf");
    TDBase3Plus table;
    table.SetFileName(dir.filePath("LSWITCH"));
    EXPECT_EQ(table.FileName(), dir.filePath("lswitch.dbf"));
    table.SetFileName(dir.filePath("Lswitch.txt"));
    EXPECT_EQ(table.FileName(), dir.filePath("lswitch.dbf"));
    EXPECT_TRUE(table.Open());
    table.SetFileName(dir.filePath("OTHER.x.y"));
    EXPECT_EQ(table.FileName(), dir.filePath("OTHER.x.DBF"));
}

// Without write permission an ordinary user cannot open the file for reading and writing, so Open
// has to succeed with read access alone. No Seek is needed before the field is read: Open leaves
// the table on record 0.
TEST(DBase3, AWriteProtectedTableIsStillRead) {
    QTemporaryDir dir;
    const QString path = writeDatabase(dir.path(), {{"A", {"a"}}});
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    TDBase3Plus table;
    table.SetFileName(path);
    ASSERT_TRUE(table.Open());
    EXPECT_EQ(table.Field(kLanguageField), "a");
}

// The table keeps the file's bytes between two opens; what another writer changed must still be
// read at the next open, whether the change shows in the file's size, in its time of change, or in
// neither (a change within the same second as the first read).
TEST(DBase3, AnOpenAfterAnotherWritersChangeReadsTheNewTexts) {
    // Taken once, so the last case can set exactly the same time twice.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDateTime hourAgo = now.addSecs(-3600);
    const QByteArray one = languageDatabaseImage({makeLanguageRecord("A", {"a"})});
    const QByteArray changed = languageDatabaseImage({makeLanguageRecord("A", {"b"})});
    const QByteArray appended =
        languageDatabaseImage({makeLanguageRecord("A", {"b"}), makeLanguageRecord("B", {"c"})});
    struct Case {
        const char* what;
        QDateTime firstChange;
        QByteArray then;         // empty: left as it is
        QDateTime secondChange;  // invalid: the file is not touched
        QString expected;
        int records;
    };
    // The cases separate the signs of a change. "Changed in place" keeps the size and moves the
    // time; "appended" keeps the time and grows by 1819 bytes; the last keeps both, so size and
    // time alone cannot tell that the kept bytes are out of date.
    const Case cases[] = {
        {"unchanged", hourAgo, {}, {}, QStringLiteral("a"), 1},
        {"changed in place", hourAgo, changed, now.addSecs(-1800), QStringLiteral("b"), 1},
        {"appended", hourAgo, appended, hourAgo, QStringLiteral("b"), 2},
        {"changed in place within the same second", now, changed, now, QStringLiteral("b"), 1},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString path = writeBytes(dir.filePath("LSWITCH.DBF"), one);
        // ReadWrite leaves the content in place, where WriteOnly alone would truncate it. A failed
        // ASSERT in here leaves only the lambda, not the test.
        const auto setChanged = [&](const QDateTime& when) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
        };
        setChanged(c.firstChange);
        TDBase3Plus table;
        table.SetFileName(path);
        ASSERT_TRUE(table.Open()) << c.what;
        EXPECT_EQ(table.Field(kLanguageField), "a") << c.what;
        table.Close();
        // Writing sets the time of change to the present, so the wanted time has to be set
        // afterwards.
        if (!c.then.isEmpty())
            writeBytes(path, c.then);
        if (c.secondChange.isValid())
            setChanged(c.secondChange);
        ASSERT_TRUE(table.Open()) << c.what;
        EXPECT_EQ(table.RecordCount(), c.records) << c.what;
        EXPECT_EQ(table.Field(kLanguageField), c.expected) << c.what;
        table.GotoEnd();
        EXPECT_EQ(table.Field(kCompNameField), c.records == 2 ? "B" : "A") << c.what;
    }
}

// Writes through the table reach the file and the kept bytes alike: a second table on the file and
// the same table opened again read the same records.
TEST(DBase3, WrittenRecordsReadTheSameFromTheKeptBytesAndFromTheFile) {
    // The table that wrote is closed and opened again and may answer from its kept bytes. The
    // second object has none and has to read the file.
    QTemporaryDir dir;
    const QString path = writeDatabase(dir.path(), {{"A", {"a"}}, {"B", {"b"}}});
    TDBase3Plus table;
    table.SetFileName(path);
    ASSERT_TRUE(table.Open());
    table.Seek(1);
    table.SetField(kLanguageField, QStringLiteral("neu"));
    table.Write(1);
    table.NewRecord();
    table.SetField(kCompNameField, QStringLiteral("C"));
    table.SetField(kLanguageField, QStringLiteral("c"));
    table.Write(2);
    table.Close();
    ASSERT_TRUE(table.Open());
    TDBase3Plus fresh;
    fresh.SetFileName(path);
    ASSERT_TRUE(fresh.Open());
    ASSERT_EQ(table.RecordCount(), 3);
    ASSERT_EQ(fresh.RecordCount(), 3);
    for (int n = 0; n < 3; ++n) {
        table.Seek(n);
        fresh.Seek(n);
        for (int f = 1; f <= kLanguageFieldCount; ++f)
            EXPECT_EQ(table.Field(f), fresh.Field(f)) << "record " << n << " field " << f;
    }
    // Two equal tables could both still hold the old text, so the new one is checked by its value
    // too.
    fresh.Seek(1);
    EXPECT_EQ(fresh.Field(kLanguageField), "neu");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.size(), 321 + 3 * 1819 + 1);
}

// A field read without positioning is the slot that positioning on its record fills, for every
// field of every record of the generated database and for records beyond either end.
TEST(DBase3, AFieldReadWithoutPositioningIsTheSlotOfItsRecord) {
    TDBase3Plus table;
    table.SetFileName(generatedDatabase());
    ASSERT_TRUE(table.Open());
    // The record numbers run from -1 to count + 1 and the field numbers from 0 to one past the
    // last, so both ranges include invalid numbers at each end.
    const int count = table.RecordCount();
    ASSERT_GT(count, 100);
    int seeks = 0;
    table.OnSeek = [&] { ++seeks; };
    std::vector<int> records;
    for (int n = -1; n <= count + 1; ++n)
        records.push_back(n);
    for (int n : records) {
        // Read before Seek(n), while the table still stands on another record. A FieldOf that used
        // the current position would return that record's texts, and one that moved would raise
        // the counter.
        std::vector<QString> direct;
        for (int f = 0; f <= kLanguageFieldCount + 1; ++f)
            direct.push_back(table.FieldOf(n, f));
        EXPECT_EQ(seeks, 0) << n;
        table.Seek(n);
        seeks = 0;
        for (int f = 0; f <= kLanguageFieldCount + 1; ++f)
            EXPECT_EQ(direct[static_cast<std::size_t>(f)], table.Field(f))
                << "record " << n << " field " << f;
    }
    table.Close();
    EXPECT_TRUE(table.FieldOf(0, 1).isEmpty()) << "a closed table has no fields";
}
