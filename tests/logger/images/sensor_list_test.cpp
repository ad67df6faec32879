// The sensor list over a small "DefSens.Dat" written from the record layout: two standard sensors
// ("Pt 100" number 0, "Feuchte" number 7) and one user sensor ("Eigener Fühler" number 160).

#include "logger/images/sensor_list.h"
#include "support/test_paths_qt.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace logger::images {
namespace {

// The bytes of a record as the layout writes them: name, number, and everything else zero.
QByteArray recordBytes(const QByteArray& cp1252Name, std::uint8_t number) {
    // The buffer starts zeroed, so name bytes past the length and the fields not set here compare
    // as zero against the file. Byte 0 holds the name length, the name starts at byte 1, and the
    // number sits at byte 63.
    QByteArray r(66, '\0');
    r[0] = static_cast<char>(cp1252Name.size());
    for (qsizetype i = 0; i < cp1252Name.size(); ++i)
        r[1 + i] = cp1252Name[i];
    r[63] = static_cast<char>(number);
    return r;
}

SensorRecord record(const QString& name) {
    SensorRecord r;
    r.setName(name);
    return r;
}

// A file that cannot be opened gives an empty array, so a missing file and an empty one look the
// same to the comparisons.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Gives each test its own writable copy of the fixture in a temporary folder, so changes made
// through the list never reach the shared test data. The bytes read at the start stay in `fixture`
// as the baseline for later comparisons.
class SensorList : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("DefSens.Dat");
        ASSERT_TRUE(QFile::copy(testpaths::qTestData("/logger/DefSens.Dat"), path));
        // QFile::copy carries the source's permissions over, so a read-only fixture would give a
        // copy that refuses every write.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        fixture = fileBytes(path);
        ASSERT_EQ(fixture.size(), 3 * 66);
    }
    // Replaces the whole file. The local QFile flushes and closes on return, so a list constructed
    // afterwards reads the complete bytes.
    void writeFile(const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    QTemporaryDir dir;
    QString path;
    QByteArray fixture;
};

// Three ways of addressing a record meet here: getSensorByOrder takes the stored number (7),
// getUserSensor counts user sensors from 1, and GetSensorByName returns the zero-based position,
// ignoring case.
TEST_F(SensorList, LoadsTheRecordsAndFindsThemByNumberNameAndUserIndex) {
    tIxonSensoren list(path);
    EXPECT_EQ(list.getMaxSensoren(), 3);
    EXPECT_EQ(list.getMaxUserSensoren(), 1);
    SensorRecord r;
    list.getSensorByOrder(7, r);
    EXPECT_EQ(r.name(), "Feuchte");
    EXPECT_EQ(r.sensorKind(), 14);
    EXPECT_FLOAT_EQ(r.physicalMax(), 100.0f);
    // The explicit length keeps the three trailing zeros; without it the array would end at the
    // first one.
    EXPECT_EQ(r.unit(), QByteArray("%rF\0\0\0", 6));
    EXPECT_TRUE(r.needsC12C76());
    EXPECT_EQ(r.responseTime(), 1000);
    list.getUserSensor(1, r);
    EXPECT_EQ(r.name(), "Eigener Fühler");
    EXPECT_EQ(r.partnerIndex(), -1);
    EXPECT_EQ(list.GetSensorByName("FEUCHTE"), 1);
    EXPECT_EQ(list.GetSensorByName("missing"), -1);
    EXPECT_TRUE(list.isUserSensorByName("EIGENER FÜHLER"));
    EXPECT_FALSE(list.isUserSensorByName("Pt 100"));
}

TEST_F(SensorList, AddingGivesTheNextNumberAndAUniqueName) {
    tIxonSensoren list(path);
    // The result is the zero-based position, 3 after three existing records. "pt 100" matches "Pt
    // 100" regardless of case and gets " (1)"; the next "PT 100" finds that taken too and gets "
    // (2)".
    EXPECT_EQ(list.addUserSensor(record("pt 100")), 3);
    EXPECT_EQ(list.addUserSensor(record("PT 100")), 4);
    EXPECT_EQ(fileBytes(path), fixture + recordBytes("pt 100 (1)", 161) + recordBytes("PT 100 (2)", 162));
    EXPECT_EQ(list.getMaxUserSensoren(), 3);
    EXPECT_TRUE(list.lastError().isEmpty());
}

TEST_F(SensorList, FreeNumbersFollowTheHighestUserNumber) {
    struct Case {
        std::vector<std::uint8_t> numbers;
        int expected;  // number of the added sensor, -1 when none is free
    };
    // Without a user sensor numbering starts at 151. With 254 in use nothing is free, even though
    // 151 to 253 are unused, because gaps below the highest number are not searched.
    const Case cases[] = {
        {{0, 7}, 151}, {{0, 151, 160}, 161}, {{160, 151}, 161},  // the highest, not the last
        {{254}, -1},   {{151, 253}, 254},
    };
    for (const Case& c : cases) {
        QByteArray bytes;
        for (std::size_t i = 0; i < c.numbers.size(); ++i) {
            // The names S0, S1 and so on differ from each other and from "New", so no suffix
            // disturbs the byte comparison.
            bytes += recordBytes("S" + QByteArray::number(static_cast<int>(i)), c.numbers[i]);
        }
        writeFile(bytes);
        tIxonSensoren list(path);
        const int index = list.addUserSensor(record("New"));
        if (c.expected < 0) {
            EXPECT_EQ(index, -1);
            EXPECT_EQ(fileBytes(path), bytes);
            EXPECT_FALSE(list.lastError().isEmpty());
        } else {
            ASSERT_EQ(index, static_cast<int>(c.numbers.size()));
            EXPECT_EQ(fileBytes(path), bytes + recordBytes("New", static_cast<std::uint8_t>(c.expected)));
        }
    }
}

TEST_F(SensorList, DeletingShiftsTheUserIndexAndKeepsNumbers) {
    tIxonSensoren list(path);
    list.addUserSensor(record("Zwei"));
    list.addUserSensor(record("Drei"));
    ASSERT_EQ(list.getMaxUserSensoren(), 3);
    // User sensor 2 is "Zwei" with number 161. Removing it moves "Drei" from user index 3 to 2,
    // while its number stays 162.
    EXPECT_TRUE(list.DeleteUserSensor(2));
    SensorRecord r;
    list.getUserSensor(2, r);
    EXPECT_EQ(r.name(), "Drei");
    EXPECT_EQ(r.number(), 162);
    EXPECT_EQ(fileBytes(path), fixture + recordBytes("Drei", 162));
    // Only two user sensors remain, so index 3 is past the end, and 0 is below the first index.
    EXPECT_FALSE(list.DeleteUserSensor(3));
    EXPECT_FALSE(list.DeleteUserSensor(0));
    // A number below the highest that was freed is not given again.
    EXPECT_EQ(list.addUserSensor(record("Vier")), 4);
    list.getUserSensor(3, r);
    EXPECT_EQ(r.number(), 163);
}

TEST_F(SensorList, SettingReplacesOrAddsAndKeepsNamesUnique) {
    tIxonSensoren list(path);
    SensorRecord changed = record("Eigener Fühler");
    changed.setNumber(160);
    changed.setSensorKind(2);
    // The record being replaced does not count as a clash with its own name, otherwise this would
    // come back with a suffix.
    ASSERT_TRUE(list.setUserSensor(1, changed));
    SensorRecord r;
    list.getUserSensor(1, r);
    EXPECT_EQ(r.name(), "Eigener Fühler");  // unchanged name stays
    EXPECT_EQ(r.sensorKind(), 2);

    changed.setName("feuchte");  // another record's name
    ASSERT_TRUE(list.setUserSensor(1, changed));
    list.getUserSensor(1, r);
    EXPECT_EQ(r.name(), "feuchte (1)");

    // The new sensor is appended as user sensor 2, not placed at index 5, and gets 161, the number
    // after 160.
    ASSERT_TRUE(list.setUserSensor(5, record("Neu")));  // no user sensor 5: added
    EXPECT_EQ(list.getMaxUserSensoren(), 2);
    list.getUserSensor(2, r);
    EXPECT_EQ(r.number(), 161);
}

TEST_F(SensorList, LongNamesStayUniqueWhenCutToThirtyCharacters) {
    // 26 letters and 4 digits fill the 30 characters exactly. The four-character suffix " (1)"
    // therefore replaces the digits: 26 + 4 = 30.
    const QString thirty = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234";
    tIxonSensoren list(path);
    ASSERT_GE(list.addUserSensor(record(thirty)), 0);
    const int second = list.addUserSensor(record(thirty));
    // These 32 characters are cut to the same 30, and with " (1)" already taken the result is "
    // (2)".
    const int third = list.addUserSensor(record(thirty + "56"));
    SensorRecord r;
    list.GetSensor(second, r);
    EXPECT_EQ(r.name(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ (1)");
    list.GetSensor(third, r);
    EXPECT_EQ(r.name(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ (2)");
    EXPECT_EQ(list.GetSensorByName("ABCDEFGHIJKLMNOPQRSTUVWXYZ (1)"), second);
}

TEST_F(SensorList, MissingSensorsGiveTheErrorRecordWrittenOverOnlyItsOwnBytes) {
    tIxonSensoren list(path);
    for (int n : {0, 2, -1}) {
        SensorRecord r;
        // The 0xAA filler shows which bytes the call writes: any byte it leaves alone keeps this
        // value.
        r.bytes.fill(0xAA);
        list.getUserSensor(n, r);
        QByteArray expected(66, '\xAA');
        // 0x0F is the length of the 15-character text, so 16 bytes are replaced. The literal is
        // split because the E of ERROR would otherwise be read as another hex digit of the escape.
        expected.replace(0, 16,
                         QByteArray("\x0F"
                                    "ERROR NO SENSOR"));
        expected[63] = '\xFF';
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(r.bytes.data()), 66), expected) << n;
    }
    SensorRecord r;
    // Positions run from 0 to 2, so 3 is the first one past the end.
    list.GetSensor(3, r);
    EXPECT_EQ(r.number(), kNoSensor);
    list.getSensorByOrder(99, r);
    EXPECT_EQ(r.name(), "ERROR NO SENSOR");
}

TEST_F(SensorList, FileThatCannotBeReadWholeRefusesEveryChangeAndStaysAsItWas) {
    // 208 bytes are not a multiple of 66. The three whole records stay readable, but writing them
    // back would lose the ten trailing bytes.
    const QByteArray damaged = fixture + QByteArray(10, '\x01');  // a cut-off fourth record
    writeFile(damaged);
    tIxonSensoren list(path);
    EXPECT_EQ(list.getMaxSensoren(), 3);
    EXPECT_EQ(list.addUserSensor(record("Neu")), -1);
    EXPECT_FALSE(list.lastError().isEmpty());
    EXPECT_FALSE(list.setUserSensor(1, record("X")));
    EXPECT_FALSE(list.DeleteUserSensor(1));
    EXPECT_EQ(fileBytes(path), damaged);
    EXPECT_EQ(list.getMaxSensoren(), 3);

    // A folder in the file's place cannot be read either.
    QFile::remove(path);
    ASSERT_TRUE(QDir(dir.path()).mkdir("DefSens.Dat"));
    tIxonSensoren blocked(path);
    EXPECT_EQ(blocked.addUserSensor(record("Neu")), -1);
    EXPECT_TRUE(QFileInfo(path).isDir());
}

TEST_F(SensorList, MissingFileIsAnEmptyListThatTheFirstChangeCreates) {
    QFile::remove(path);
    // Unlike an unreadable file, a missing one does not block changes: the first add creates it,
    // at position 0 with number 151.
    tIxonSensoren list(path);
    EXPECT_EQ(list.getMaxSensoren(), 0);
    EXPECT_EQ(list.addUserSensor(record("Erster")), 0);
    EXPECT_EQ(fileBytes(path), recordBytes("Erster", 151));
}

TEST_F(SensorList, OverlongNameLengthIsClampedWhenReadAndKeptInTheFile) {
    QByteArray bytes = fixture;
    bytes[0] = 40;  // "Pt 100" with a length byte above the capacity of 30
    writeFile(bytes);
    tIxonSensoren list(path);
    SensorRecord r;
    list.GetSensor(0, r);
    // The 30 characters are "Pt 100" and the 24 zero bytes after it.
    EXPECT_EQ(r.name().size(), 30);
    ASSERT_TRUE(list.DeleteUserSensor(1));
    // Deleting the third record leaves the first two byte for byte, including the length byte 40,
    // so the clamp applies to the name as read and not to the stored record.
    EXPECT_EQ(fileBytes(path), bytes.left(2 * 66));
}

// Both ends, 151 and 254, belong to the range.
TEST(SensorNumbers, UserRange) {
    EXPECT_FALSE(tIxonSensoren::isUserSensor(150));
    EXPECT_TRUE(tIxonSensoren::isUserSensor(151));
    EXPECT_TRUE(tIxonSensoren::isUserSensor(254));
    EXPECT_FALSE(tIxonSensoren::isUserSensor(255));
}

}  // namespace
}  // namespace logger::images
