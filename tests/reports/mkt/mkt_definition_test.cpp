// The ".mktconfig" file against bytes laid out by hand, damaged files, the stored name and the lines
// the line list no longer has.
#include "mkt_fixture.h"
#include "reports/mkt/mkt_definition_file.h"

#include "foundation/settings/folders.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstring>

namespace reports::mkt {
namespace {

using testing::MktTest;
using testing::secs;

// Writes the raw bytes of the value in the machine's own byte order. The type decides how many
// bytes are overwritten, so callers name std::int32_t where the width matters. There is no range
// check: at + sizeof(T) must not pass the end of the array. Using memcpy allows offsets that are
// not aligned for T.
template <typename T>
void poke(QByteArray& bytes, qsizetype at, T value) {
    std::memcpy(bytes.data() + at, &value, sizeof(T));
}

QString mktFolder() {
    return foundation::settings::welcherPfad(kMktFolderKind, true);
}

// Two lines (device -1, channels -1 and -2) and two periods, in the order the file keeps them.
QByteArray goldenFile(const QByteArray& name) {
    // The fixed part takes 330 bytes up to and including the line count. Then come two lines of 8
    // bytes, the period count of 4 bytes at 346 and two periods of 8 bytes, 366 bytes in all.
    QByteArray b(334 + 8 * 2 + 8 * 2, '\0');
    const char banner[] = "Varnel MKT Definitions 1.0, Release 1\x03";
    // A length byte precedes the text: 37 visible characters and the closing \x03 make 38. The
    // literal's terminating zero is not copied.
    b[0] = 38;
    std::memcpy(b.data() + 1, banner, 38);
    // The name also has a length byte, and its bytes may fill 52 to 306 before the next field
    // begins. The name passed in must therefore not exceed 255 bytes.
    b[51] = static_cast<char>(name.size());
    std::memcpy(b.data() + 52, name.constData(), name.size());
    b[307] = 0;                  // incomplete intervals left out
    poke(b, 308, 0.0083144);     // R
    poke(b, 316, 83.144);        // deltaH
    b[324] = 3;                  // week, min and max
    b[325] = 1;                  // kelvin
    poke<std::int32_t>(b, 326, 2);
    poke<std::int32_t>(b, 330, -1);
    poke<std::int32_t>(b, 334, -1);
    poke<std::int32_t>(b, 338, -1);
    poke<std::int32_t>(b, 342, -2);
    poke<std::int32_t>(b, 346, 2);
    poke<std::int32_t>(b, 350, secs(1, 3, 2024));
    poke<std::int32_t>(b, 354, secs(5, 3, 2024));
    poke<std::int32_t>(b, 358, secs(2, 3, 2024));
    poke<std::int32_t>(b, 362, secs(9, 3, 2024));
    return b;
}

void writeMktFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // A failing ASSERT returns from this helper only; the calling test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readMktFile(const QString& path) {
    QFile f(path);
    // A file that cannot be opened gives an empty array, so a comparison with expected bytes fails
    // instead of stopping the test.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void expectDefaults(const TMKTSaveClass& d) {
    EXPECT_TRUE(d.GetExtendInCompleteIntervals());
    EXPECT_EQ(d.GetR(), 0.0083144);
    EXPECT_EQ(d.GetDeltaH(), 83.144);
    EXPECT_EQ(d.GetMeanType(), kDayMean);
    EXPECT_FALSE(d.GetMKTInKelvin());
    EXPECT_TRUE(d.GetLineList().empty());
    EXPECT_TRUE(d.GetTimeList().empty());
}

TEST_F(MktTest, GoldenBytesLoadAndSaveEqual) {
    // The two lines get the channels -1 and -2 that the golden file names. Without them the load
    // would drop those entries.
    valueLine("°C", {});
    valueLine("°C", {});
    const QString path = QDir(mktFolder()).filePath("Zone A.mktconfig");
    const QByteArray golden = goldenFile(path.toLatin1());
    writeMktFile(path, golden);

    TMKTSaveClass& d = MktSaveClass();
    d.SetMKTName("Zone A");
    ASSERT_TRUE(d.LoadMKTConfig());
    EXPECT_FALSE(d.modified());
    EXPECT_EQ(d.GetMKTName(), path);
    EXPECT_FALSE(d.GetExtendInCompleteIntervals());
    EXPECT_EQ(d.GetMeanType(), kWeekMinMax);
    EXPECT_TRUE(d.GetMKTInKelvin());
    ASSERT_EQ(d.GetLineList().size(), 2u);
    EXPECT_EQ(d.GetLineList()[1].getKanalNumber(), -2);
    // The periods are sorted by start when loaded.
    EXPECT_EQ(d.GetTimeList(), (TTimeList{{secs(1, 3, 2024), secs(5, 3, 2024)}, {secs(2, 3, 2024), secs(9, 3, 2024)}}));

    // The file is removed first, so that the bytes compared come from the save. They can match
    // only because the golden periods are already in order of start, as loading sorts them.
    QFile::remove(path);
    ASSERT_TRUE(d.SaveMKTConfig());
    EXPECT_EQ(readMktFile(path), golden);
}

TEST_F(MktTest, UnreadableFilesLoadNothing) {
    valueLine("°C", {});
    valueLine("°C", {});
    const QString path = QDir(mktFolder()).filePath("Bad.mktconfig");
    const QByteArray golden = goldenFile(path.toLatin1());
    QByteArray foreign = golden;
    // Byte 5 lies inside the banner text.
    foreign[5] = 'x';
    QByteArray huge = golden;
    // The count claims far more lines than the 366 bytes can hold, and multiplied by 8 bytes a
    // line it no longer fits in 32 bits.
    poke<std::int32_t>(huge, 326, 0x7FFFFFFF);
    QByteArray negative = golden;
    poke<std::int32_t>(negative, 346, -1);
    std::vector<std::pair<std::string, QByteArray>> cases = {
        {"foreign banner", foreign}, {"n = 2^31 - 1", huge}, {"m negative", negative}, {"empty", {}}};
    // The cuts fall into different fields: 30 into the banner, 200 into the name, 320 into deltaH,
    // 333 into the first line's device and 340 into the second's. The last cut takes just the
    // final byte.
    for (qsizetype cut : {qsizetype(30), qsizetype(200), qsizetype(320), qsizetype(333), qsizetype(340),
                          golden.size() - 1}) {
        cases.emplace_back("cut at " + std::to_string(cut), golden.left(cut));
    }
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        writeMktFile(path, bytes);
        TMKTSaveClass& d = MktSaveClass();
        d.SetMKTName("Bad");
        // A mean type other than the default is set first, so the defaults found afterwards show
        // that a failed load resets the definition. The name is the exception and stays.
        d.SetMeanType(2);
        EXPECT_FALSE(d.LoadMKTConfig());
        expectDefaults(d);
        EXPECT_EQ(d.GetMKTName(), path);
    }
}

TEST_F(MktTest, StoredNameCountsOnlyInTheMktFolder) {
    valueLine("°C", {});
    writeMktFile(QDir(mktFolder()).filePath("Copy.mktconfig"), goldenFile("C:\\Elsewhere\\Stored.mktconfig"));
    TMKTSaveClass& d = MktSaveClass();
    d.SetMKTName("Copy");
    ASSERT_TRUE(d.LoadMKTConfig());
    const QString stored = QDir(mktFolder()).filePath("Stored.mktconfig");
    // Of the stored path only the file name counts, placed in the MKT folder. The next save
    // therefore writes "Stored" and not the "Copy" that was loaded.
    EXPECT_EQ(d.GetMKTName(), stored);
    ASSERT_TRUE(d.SaveMKTConfig());
    EXPECT_TRUE(QFile::exists(stored));

    // A stored name that cannot be a file name keeps the name the file was loaded under.
    writeMktFile(QDir(mktFolder()).filePath("Dots.mktconfig"), goldenFile(".."));
    d.SetMKTName("Dots");
    ASSERT_TRUE(d.LoadMKTConfig());
    EXPECT_EQ(d.GetMKTName(), QDir(mktFolder()).filePath("Dots.mktconfig"));
}

// Folder parts are dropped, with "/" and "\" both taken as separators, and what follows the dot
// gives way to the extension: "Zone 1.5" becomes "Zone 1.mktconfig".
TEST_F(MktTest, NamesBecomeFileNamesInTheMktFolder) {
    struct Case {
        const char* typed;
        const char* file;  // empty: refused
    } const cases[] = {
        {"Zone 1", "Zone 1.mktconfig"},
        {"Zone 1.5", "Zone 1.mktconfig"},
        {"../../etc/passwd", "passwd.mktconfig"},
        {"C:\\Data\\Old.mktconfig", "Old.mktconfig"},
        {"..", ""},
        {"a\x01", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TMKTSaveClass& d = MktSaveClass();
        d.SetMKTName(QString::fromUtf8(c.typed));
        if (*c.file == '\0') {
            // A refused name leaves the definition without any name, and saving then fails.
            EXPECT_TRUE(d.GetMKTName().isEmpty());
            EXPECT_FALSE(d.SaveMKTConfig());
        } else {
            EXPECT_EQ(d.GetMKTName(), QDir(mktFolder()).filePath(c.file));
        }
    }
}

TEST_F(MktTest, LineMissingFromTheDataIsDropped) {
    valueLine("°C", {});
    const QString path = QDir(mktFolder()).filePath("Gone.mktconfig");
    QByteArray bytes = goldenFile(path.toLatin1());
    // Offsets 338 and 342 hold the device and channel of the second line entry; the first entry
    // and both periods stay as they are.
    poke<std::int32_t>(bytes, 338, 5);  // second line: device 5, channel 2
    poke<std::int32_t>(bytes, 342, 2);
    writeMktFile(path, bytes);
    TMKTSaveClass& d = MktSaveClass();
    d.SetMKTName("Gone");
    ASSERT_TRUE(d.LoadMKTConfig());
    ASSERT_EQ(d.GetLineList().size(), 1u);
    EXPECT_EQ(d.GetLineList()[0].getKanalNumber(), -1);
    // Dropping a line must not disturb what follows it in the file: both periods are still read.
    EXPECT_EQ(d.GetTimeList().size(), 2u);
}

TEST_F(MktTest, SettersMarkModifiedExceptKelvin) {
    TMKTSaveClass& d = MktSaveClass();
    // The kelvin setting is tried first, because once another setter has marked the definition,
    // the flag stays set until a save and would hide the difference.
    d.SetMKTInKelvin(true);
    EXPECT_FALSE(d.modified());
    d.SetR(0.01);
    EXPECT_TRUE(d.modified());
    d.SetMKTName("M");
    ASSERT_TRUE(d.SaveMKTConfig());
    EXPECT_FALSE(d.modified());
    d.SetTimeList({{1, 2}});
    EXPECT_TRUE(d.modified());
}

}  // namespace
}  // namespace reports::mkt
