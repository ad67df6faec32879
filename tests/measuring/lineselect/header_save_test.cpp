// The column layout store and its ".hed" file.
#include "measuring/lineselect/header_save.h"

#include "measuring/text_log.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace measuring::lineselect;

namespace {

// A column header whose layout is whatever the test puts there.
struct FakeHeader final : ColumnHeader {
    // The default is an empty layout, for tests that only load into the header.
    explicit FakeHeader(QByteArray l = {}) : layout(std::move(l)) {}
    QByteArray saveLayout() const override { return layout; }
    // Accepts every layout, so a false from LoadHeader can only mean that no record was found.
    bool restoreLayout(const QByteArray& l) override {
        layout = l;
        return true;
    }
    QByteArray layout;
};

// Takes ints because a value such as 0x89 does not fit a signed char and would be refused in a
// braced list of char; the cast keeps the low eight bits.
QByteArray bytesOf(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values)
        out.append(static_cast<char>(v));
    return out;
}

// Records "A" (layout "a1") then "B" (layout "b22"), as the file holds them: B first.
const QByteArray kTwoRecords = bytesOf({0x89, 0xFD, 0x79, 0x0A, 2, 0, 0, 0,               // signature, count
                                        1, 0, 0, 0, 'B', 3, 0, 0, 0, 'b', '2', '2',      // "B"
                                        1, 0, 0, 0, 'A', 2, 0, 0, 0, 'a', '1'});         // "A"

// Joins name and layout as "name=layout", so one comparison covers the names, the layouts and the
// order of the records.
std::vector<std::string> namesOf(const std::vector<THeaderSaveRec>& records) {
    std::vector<std::string> names;
    for (const THeaderSaveRec& r : records)
        names.push_back(r.name.toStdString() + "=" + r.layout.toStdString());
    return names;
}

// Records are written last to first but read in file order, so each save followed by a load turns
// the order of the store round.
TEST(HedFile, LayoutsAThenBAreWrittenBFirstAndReadBack) {
    THeaderSaveClass store;
    store.AddLocalHeader(QStringLiteral("A"), FakeHeader("a1"));
    store.AddLocalHeader(QStringLiteral("B"), FakeHeader("b22"));
    EXPECT_EQ(hedBytes(store.records()), kTwoRecords);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("VRG7-15.hed"));
    ASSERT_TRUE(store.SaveToFile(file));
    THeaderSaveClass reread;
    reread.LoadFromFile(file);
    // Read in file order: what was written last to first comes back reversed.
    EXPECT_EQ(namesOf(reread.records()), (std::vector<std::string>{"B=b22", "A=a1"}));
}

// Reading stops at the first record that is not whole and keeps those before it. Counts and
// lengths come from the file, so they must be held against the bytes really left before memory is
// taken for them.
TEST(HedFile, DamagedFilesKeepWhatWasWholeAndAllocateNothingForCounts) {
    struct Case {
        const char* name;
        QByteArray bytes;
        std::vector<std::string> records;
    };
    // Four signature bytes and the count, which still says 2; the cases built on it hold fewer
    // bytes than that count promises.
    const QByteArray header = kTwoRecords.left(8);
    // The first record ends at byte 20: 8 for the header, 4 + 1 for the name and 4 + 3 for the
    // layout. A cut at 22 therefore leaves two bytes of the second record.
    const Case cases[] = {
        {"another signature gives an empty store", bytesOf({0x88, 0xFD, 0x79, 0x0A}) + kTwoRecords.mid(4), {}},
        {"an empty file", QByteArray(), {}},
        {"cut inside the count", kTwoRecords.left(6), {}},
        {"cut inside the second name keeps the first record", kTwoRecords.left(22), {"B=b22"}},
        {"cut inside the second layout keeps the first record", kTwoRecords.left(kTwoRecords.size() - 1), {"B=b22"}},
        {"a negative count holds no record", bytesOf({0x89, 0xFD, 0x79, 0x0A, 0xFF, 0xFF, 0xFF, 0xFF}), {}},
        {"a huge count ends at the end of the file",
         bytesOf({0x89, 0xFD, 0x79, 0x0A, 0xFF, 0xFF, 0xFF, 0x7F}) + kTwoRecords.mid(8), {"B=b22", "A=a1"}},
        {"a huge name length is no record",
         header + bytesOf({0xFF, 0xFF, 0xFF, 0xFF, 'B', 3, 0, 0, 0, 'b', '2', '2'}), {}},
        {"a huge layout length is no record",
         header + bytesOf({1, 0, 0, 0, 'B', 0xF0, 0xFF, 0xFF, 0x7F, 'b', '2', '2'}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(namesOf(readHedBytes(c.bytes)), c.records);
    }
}

// Loading replaces the store's content even when there is no file: "X" is gone afterwards. Saving
// does not create folders and reports the failure by its result.
TEST(HedFile, AMissingFileGivesAnEmptyStoreAndAnUnwritableOneFailsWithoutHarm) {
    QTemporaryDir dir;
    THeaderSaveClass store;
    store.AddLocalHeader(QStringLiteral("X"), FakeHeader("x"));
    store.LoadFromFile(dir.filePath(QStringLiteral("none.hed")));
    EXPECT_EQ(store.GetCount(), 0);
    EXPECT_FALSE(store.SaveToFile(dir.filePath(QStringLiteral("no/such/folder/x.hed"))));
}

// Names are compared with their case, so "list" and "List" are two records. Adding a known name
// changes its layout in place: "list" keeps the first position.
TEST(HeaderSaveClass, LocalLayoutsReplaceTheirNameAndLoadExactly) {
    THeaderSaveClass store;
    store.AddLocalHeader(QStringLiteral("list"), FakeHeader("one"));
    store.AddLocalHeader(QStringLiteral("List"), FakeHeader("other case"));
    store.AddLocalHeader(QStringLiteral("list"), FakeHeader("two"));
    EXPECT_EQ(namesOf(store.records()), (std::vector<std::string>{"list=two", "List=other case"}));
    FakeHeader header;
    EXPECT_TRUE(store.LoadHeader(QStringLiteral("list"), header));
    EXPECT_EQ(header.layout, "two");
    EXPECT_FALSE(store.LoadHeader(QStringLiteral("LIST"), header));
    EXPECT_EQ(store.Iterate([](const THeaderSaveRec& r) { return r.layout == "other case"; })->name,
              QStringLiteral("List"));
}

// The address given to AddNotifier identifies the list: the same address again replaces the
// callback, and an empty callback removes it.
TEST(HeaderSaveClass, TheStandardDropsEveryRecordAndTellsTheListsInOrder) {
    THeaderSaveClass store;
    std::vector<std::string> told;
    int a = 0, b = 0, c = 0;
    store.AddNotifier(&a, [&] { told.push_back("a"); });
    store.AddNotifier(&b, [&] { told.push_back("b"); });
    store.AddNotifier(&c, [&] { told.push_back("c"); });
    store.AddNotifier(&a, [&] { told.push_back("a2"); });  // replaces, keeps its place
    store.AddNotifier(&b, {});                             // leaves
    store.AddLocalHeader(QStringLiteral("one"), FakeHeader("1"));

    // Only the new standard tells the lists. The local layout added just before told nobody,
    // otherwise told would hold more than these two calls.
    store.AddGlobalHeader(FakeHeader("std"));
    EXPECT_EQ(told, (std::vector<std::string>{"a2", "c"}));
    EXPECT_EQ(namesOf(store.records()), (std::vector<std::string>{"MYGLOBALHEADERNAMETULK=std"}));

    // Reset: the standard into the header and under the name.
    FakeHeader header("mine");
    // The record "one" was dropped with the others, so the reset has to create it again.
    store.ResetHeader(QStringLiteral("one"), header);
    EXPECT_EQ(header.layout, "std");
    EXPECT_EQ(store.FindByName(QStringLiteral("one"))->layout, "std");
}

// The first load finds no standard, stores the header's own layout as one and tells the lists. The
// second finds it, copies it into the other header and tells nobody.
TEST(HeaderSaveClass, WithoutAStandardTheHeaderBecomesIt) {
    THeaderSaveClass store;
    int told = 0;
    store.AddNotifier(&told, [&] { ++told; });
    FakeHeader header("current");
    store.LoadGlobalHeader(header);
    EXPECT_EQ(header.layout, "current");
    EXPECT_EQ(store.FindByName(kGlobalHeaderName)->layout, "current");
    EXPECT_EQ(told, 1);
    FakeHeader other("other");
    store.LoadGlobalHeader(other);
    EXPECT_EQ(other.layout, "current");
    EXPECT_EQ(told, 1);
}

// The variable must be set before the store is first used, since it decides the folder of the file
// that is read then.
TEST(HeaderSaveClass, TheProgramStoreIsReadAtFirstUseAndWrittenAtTheEnd) {
    QTemporaryDir dir;
    qputenv("VRG_PROGRAM_DIR", dir.path().toUtf8());
    const QString file = THeaderSaveClass::HeaderFileName();
    EXPECT_TRUE(file.startsWith(dir.path()));
    EXPECT_TRUE(file.endsWith(QStringLiteral("-15.hed")));
    FreeHeaderSaveClass();  // a store of an earlier test goes first
    {
        QFile f(file);
        // Opened after the old store was freed, because freeing writes a file and could replace
        // these records. The inner scope closes the file, so its bytes are on disk before the
        // store reads it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kTwoRecords);
    }
    EXPECT_EQ(HeaderSaveClass().GetCount(), 2);
    HeaderSaveClass().AddLocalHeader(QStringLiteral("C"), FakeHeader("c"));
    FreeHeaderSaveClass();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Loaded as B, A and extended by C, then written last to first: C, A, B.
    EXPECT_EQ(namesOf(readHedBytes(f.readAll())), (std::vector<std::string>{"C=c", "A=a1", "B=b22"}));
    qunsetenv("VRG_PROGRAM_DIR");
}

// The earlier store is freed while the folder still exists, so its write adds no failure here. The
// folder "gone" is never created, which makes the second write fail.
TEST(HeaderSaveClass, AStoreThatCannotBeWrittenAtProgramEndIsLogged) {
    QTemporaryDir dir;
    qputenv("VRG_PROGRAM_DIR", dir.path().toUtf8());
    FreeHeaderSaveClass();  // a store of an earlier test goes first
    qputenv("VRG_PROGRAM_DIR", dir.filePath(QStringLiteral("gone")).toUtf8());
    HeaderSaveClass().AddLocalHeader(QStringLiteral("A"), FakeHeader("a1"));
    QStringList logged;
    // Assigned just before the store is freed, so the one line expected below comes from the
    // failed write and not from the steps before it.
    measuring::LogFile().Assign([&logged](const QString& line) { logged << line; });
    FreeHeaderSaveClass();
    measuring::LogFile().Close();
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged.front().contains(QStringLiteral("gone/"))) << logged.front().toStdString();
    EXPECT_TRUE(logged.front().endsWith(QStringLiteral("-15.hed"))) << logged.front().toStdString();
    qunsetenv("VRG_PROGRAM_DIR");
}

}  // namespace
