// The unit table over a small "VRGEINH.DAT" written from the record layout: units 1 "%" (code "% "),
// 2 "°C" (code "°C"), 7 "mbar" (code "mb") and 3 "m/s" (code "ms").

#include "logger/setup/unit_table.h"
#include "support/test_paths_qt.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace logger::setup {
namespace {

// A file that cannot be opened gives the same empty result as an empty file; SetUp's size check
// rules out both for the fixture.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A record as the layout writes it; texts given as Windows-1252 bytes.
QByteArray unitRecord(std::int32_t index, const QByteArray& name, const QByteArray& code,
                      const QByteArray& cmd) {
    // Byte 0 stays zero and the index fills bytes 1 to 4, low byte first. Then come three
    // length-prefixed texts: name at 5 with room for 6 characters, code at 12 for 2, command at 15
    // for 4.
    QByteArray r(20, '\0');
    for (int i = 0; i < 4; ++i)
        r[1 + i] = static_cast<char>((index >> (8 * i)) & 0xFF);
    // Does not check the length: a name of more than six characters would run into the code field.
    auto put = [&r](int at, const QByteArray& text) {
        r[at] = static_cast<char>(text.size());
        for (qsizetype i = 0; i < text.size(); ++i)
            r[at + 1 + i] = text[i];
    };
    put(5, name);
    put(12, code);
    put(15, cmd);
    return r;
}

// Each test works on its own copy of the table, because the edits rewrite the file.
class UnitTable : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("VRGEINH.DAT");
        ASSERT_TRUE(QFile::copy(testpaths::qTestData("/logger/VRGEINH.DAT"), path));
        // QFile::copy takes over the permissions of the source, and a read-only copy could not be
        // edited.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        fixture = fileBytes(path);
        ASSERT_EQ(fixture.size(), 4 * 20);
    }

    QTemporaryDir dir;
    QString path;
    QByteArray fixture;
};

TEST_F(UnitTable, LooksUpUnitsByIndexPositionCodeAndName) {
    TEinheitDat table(path);
    EXPECT_EQ(table.MaxRecs(), 4);
    EXPECT_EQ(table.RTEinheitDat(7), "mbar");
    // Four records exist, but none has index 4: this lookup goes by index, not by position.
    EXPECT_EQ(table.RTEinheitDat(4), "");
    EXPECT_EQ(table.ReturnByOrder(2), "°C");
    EXPECT_EQ(table.ReturnByOrder(5), "");
    EinheitRecord r;
    // Returns the position and fills the record: index 3 is stored fourth.
    EXPECT_EQ(table.rtRecNoByIndex(3, r), 4);
    EXPECT_EQ(r.code(), "ms");
    EXPECT_EQ(r.command(), "");
    EXPECT_EQ(table.rtRecNoByIndex(99, r), -1);

    // The two-channel logger stores the code as two bytes of a word, in memory order.
    EXPECT_EQ(table.RtLong(static_cast<std::uint16_t>('m' | ('b' << 8))), "mbar");
    // 0xB0 is the degree sign in Windows-1252.
    EXPECT_EQ(table.RtLong(static_cast<std::uint16_t>(0xB0 | ('C' << 8))), "°C");
    EXPECT_EQ(table.RtLong(static_cast<std::uint16_t>('%' | (' ' << 8))), "%");
    EXPECT_EQ(table.RtLong(static_cast<std::uint16_t>('%' | (0 << 8))), "%");
    EXPECT_EQ(table.RtLong(static_cast<std::uint16_t>('x' | ('y' << 8))), "");
    // The eight-channel logger stores the name itself, padded with blanks or NULs.
    EXPECT_EQ(table.RtLongLong(QByteArray("m/s   ")), "m/s");
    // The literal is split because "C" would otherwise be read as a further hex digit. The
    // explicit length keeps the NULs.
    EXPECT_EQ(table.RtLongLong(QByteArray("\xB0"
                                          "C\0\0\0\0",
                                          6)),
              "°C");
    EXPECT_EQ(table.RtLongLong(QByteArray("kg    ")), "");
    EXPECT_EQ(table.RtKurz("m bar"), "mb");
    // An unknown name gives two blanks, a full-width code, not an empty text.
    EXPECT_EQ(table.RtKurz("kg"), "  ");
    // The search by name ignores blanks and case.
    EXPECT_EQ(table.RtWelches(" % "), 1);
    EXPECT_EQ(table.RtWelches("MBAR"), 7);
    EXPECT_EQ(table.RtWelches("°c"), 2);
    EXPECT_EQ(table.RtWelches("kg"), -1);
    // One above the highest index, 7, not above the number of records; a missing file starts at 1.
    EXPECT_EQ(table.NewMaxIndex(), 8);
    EXPECT_EQ(TEinheitDat(dir.filePath("none.dat")).NewMaxIndex(), 1);
}

TEST_F(UnitTable, EditsRewriteTheWholeFile) {
    TEinheitDat table(path);
    EinheitRecord kg;
    kg.setIndex(8);
    kg.setName("kg");
    kg.setCode("kg");
    kg.setCommand("U08");
    const QByteArray kgBytes = unitRecord(8, "kg", "kg", "U08");

    // Position 0 counts as success but writes nothing.
    EXPECT_TRUE(table.SaveToFilePos(kg, 0));  // nothing
    EXPECT_EQ(fileBytes(path), fixture);
    // Position 9 leaves no gap: the record becomes the fifth.
    ASSERT_TRUE(table.SaveToFilePos(kg, 9));  // beyond the end: appended
    EXPECT_EQ(fileBytes(path), fixture + kgBytes);
    // Position 2 covers bytes 20 to 39; the rest must stay byte for byte.
    ASSERT_TRUE(table.SaveToFilePos(kg, 2));  // replaces "°C"
    EXPECT_EQ(fileBytes(path), fixture.left(20) + kgBytes + fixture.mid(40) + kgBytes);
    // The later records move up, so the replaced one is now first.
    ASSERT_TRUE(table.deleteRecNo(1));
    EXPECT_EQ(fileBytes(path), kgBytes + fixture.mid(40) + kgBytes);
    EXPECT_EQ(table.ReturnByOrder(1), "kg");
    EXPECT_EQ(TEinheitDat(path).MaxRecs(), 4);
}

TEST_F(UnitTable, FileThatCannotBeReadWholeIsNeverRewritten) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::Append));
    // Makes 83 bytes: four whole records and a remainder of 3 that a rewrite would lose.
    f.write("cut");
    f.close();
    const QByteArray damaged = fileBytes(path);
    TEinheitDat table(path);
    EXPECT_EQ(table.MaxRecs(), 4);
    EinheitRecord r;
    // Even appending is refused, since it would rewrite the whole file.
    EXPECT_FALSE(table.SaveToFilePos(r, 9));
    EXPECT_FALSE(table.deleteRecNo(1));
    EXPECT_FALSE(table.lastError().isEmpty());
    EXPECT_EQ(fileBytes(path), damaged);
    EXPECT_EQ(table.MaxRecs(), 4);
}

}  // namespace
}  // namespace logger::setup
