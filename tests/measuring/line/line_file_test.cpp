// The line stream in files: golden bytes, round trips of every kind of line, the older layouts and
// the partial saves.
#include "measuring/line/dline.h"

#include "foundation/util/le_bytes.h"
#include "line_fixture.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <vector>

namespace ft = foundation::time;
namespace fu = foundation::util;
using namespace measuring;
using namespace measuring::line;
using measuring::testing::FakeChannel;

namespace {

QByteArray saved(TDLine& line) {
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    QString error;
    EXPECT_TRUE(line.saveLine(b, &error)) << error.toStdString();
    return b.data();
}

// Reads the stream into a new line on the record (as the line list does).
std::unique_ptr<TDLine> loaded(const QByteArray& bytes, TKanalRecord* record, QString* error = nullptr,
                               bool expectOk = true) {
    QByteArray copy = bytes;
    QBuffer b(&copy);
    b.open(QIODevice::ReadOnly);
    auto line = std::make_unique<TDLine>(record);
    QString e;
    EXPECT_EQ(line->LoadLine(b, &e), expectOk) << e.toStdString();
    // A successful load must consume the stream to its last byte, so a miscounted block length
    // fails here even if the fields came out right.
    if (expectOk) {
        EXPECT_EQ(b.pos(), bytes.size());
    }
    if (error != nullptr) {
        *error = e;
    }
    return line;
}

using measuring::testing::sample;

// Positions count from 1 and times are one apart: fill(line, 1500, 1000) covers 1000 to 2499.
// Values are i % 100, so sample 6 holds 6 and sample 100 holds 0.
void fill(TDLine& line, int n, std::int32_t firstTime = 1000) {
    for (int i = 1; i <= n; ++i) {
        line.AddDatenNoAction(i, sample(i % 100, firstTime + i - 1));
    }
}

// T is written out at each call because it sets the field's width: a plain 1 would deduce int and
// overwrite three bytes after a one-byte field. Offset plus the size of T must stay inside the
// array.
template <typename T>
void put(QByteArray& bytes, int offset, T value) {
    fu::putLE<T>(
        std::span(reinterpret_cast<std::uint8_t*>(bytes.data()), static_cast<std::size_t>(bytes.size())),
        static_cast<std::size_t>(offset), value);
}

class LineFile : public ::testing::Test {
protected:
    measuring::testing::ScopedServices scoped;
    FakeChannel channel;
    TKanalRecord deviceRecord = measuring::testing::deviceRecord(channel, 5, 2);
};

// An empty line takes 290 bytes: a 4-byte marker, a 270-byte record, the axis block and the sample
// header. Bytes not written below are expected to be zero, so a new field in a gap shows up as a
// difference.
TEST_F(LineFile, AnEmptyLineIsTheLayoutWrittenByHand) {
    TDLine line(&deviceRecord);
    line.identity().LineHandle = 0x01020304;
    line.SetFarbe(0x00112233);
    line.display().LineStyle = 3;
    line.display().LineDicke = 2;
    line.display().ShowLV = 1;
    line.display().ShowMinMax = 1;
    line.display().CellWidth = 77;
    line.display().SignChar = QStringLiteral("°C");
    line.SetLastExportTime(-5);
    line.SetAlertDelay(600);
    line.SetFireCount(4);

    QByteArray expected(290, '\0');
    put<std::uint32_t>(expected, 0, 0xFA145BC2);
    const int r = 4;  // the record
    put<std::int32_t>(expected, r + 0, 0x01020304);
    put<std::int32_t>(expected, r + 4, 0x00112233);
    put<std::uint8_t>(expected, r + 8, 3);
    put<std::uint8_t>(expected, r + 9, 2);
    put<std::int16_t>(expected, r + 10, 5);
    put<std::int16_t>(expected, r + 12, 2);
    put<std::uint8_t>(expected, r + 14, 1);
    // Several fields follow a 32-bit marker of their own; this one belongs to the local cycle,
    // which is 1 on a new line.
    put<std::uint32_t>(expected, r + 20, 0xCAA20003);
    put<std::int32_t>(expected, r + 24, 1);
    put<std::uint32_t>(expected, r + 29, 0xCDEFFEDC);
    put<std::uint32_t>(expected, r + 34, 0xFD84F019);
    put<std::uint32_t>(expected, r + 39, 0x910F48DF);
    for (int i = 0; i < 7; ++i) {
        put<std::int32_t>(expected, r + 44 + 4 * i, -1);  // five composed-line and two time-line handles
    }
    put<std::uint32_t>(expected, r + 72, 0xFE4197DA);
    put<std::int32_t>(expected, r + 76, 600);
    put<std::uint8_t>(expected, r + 80, 4);
    put<std::uint32_t>(expected, r + 81, 0xDCFA782A);
    put<std::int32_t>(expected, r + 87, -1);
    put<std::uint32_t>(expected, r + 91, 0xED5EE9C9);
    // Three blocks of 51 bytes with equal defaults fill record offsets 95 to 247, so the next
    // field starts at 248.
    for (int axis = 0; axis < 3; ++axis) {
        const int a = r + 95 + 51 * axis;
        put<double>(expected, a, 0.0);
        put<double>(expected, a + 8, 100.0);
        put<double>(expected, a + 16, 20.0);
        put<double>(expected, a + 24, 5.0);
        put<std::int16_t>(expected, a + 32, 1);
        put<std::uint8_t>(expected, a + 34, 1);
        put<double>(expected, a + 36, 1.0);
        put<std::uint8_t>(expected, a + 44, 1);
    }
    put<std::uint8_t>(expected, r + 248, 1);
    put<std::int32_t>(expected, r + 249, -5);
    put<std::uint32_t>(expected, r + 253, 0xF48BA65D);
    put<std::int32_t>(expected, r + 257, 77);
    // The text is a length byte followed by one byte per character. The length is 2 because of
    // Windows-1252; UTF-8 would need three bytes for the same text.
    put<std::uint8_t>(expected, r + 261, 2);
    put<std::uint8_t>(expected, r + 262, 0xB0);  // "°" in Windows-1252
    put<std::uint8_t>(expected, r + 263, 'C');
    put<std::uint8_t>(expected, r + 265, 1);
    put<std::uint8_t>(expected, r + 266, 1);
    put<std::uint8_t>(expected, r + 267, 1);
    // The axis block follows the record directly, 4 + 270 = 274. Its marker and 16-bit count take
    // six bytes, which puts the next marker at 280.
    put<std::uint32_t>(expected, 274, 0x89324792);  // axis block, no entries
    put<std::uint32_t>(expected, 280, 0x323898AA);
    put<std::uint32_t>(expected, 284, 0xDAA20002);  // and the block count 0
    EXPECT_EQ(saved(line).toHex().toStdString(), expected.toHex().toStdString());
    EXPECT_FALSE(line.NeedToSave());
}

// Saving, loading and saving again must give the same bytes. A field that is written but not read
// back is caught only if its value differs from a new line's default, so a new field needs an
// unusual value here.
TEST_F(LineFile, SaveLoadSaveKeepsTheBytesOfEveryKindOfLine) {
    struct Case {
        const char* name;
        std::int16_t device;
        std::int16_t channel;
        int samples;
        bool extension;
        int axes;
    };
    const Case cases[] = {
        {"device line with samples in three blocks", 5, 2, 2500, false, 2},
        {"formula line with extension", -1, -3, 10, true, 0},
        {"comfort-value line", -4, -1, 3, false, 1},
        {"turbulence line", -6, -2, 0, false, 0},
    };
    for (const Case& c : cases) {
        TKanalRecord record = c.device > 0 ? measuring::testing::deviceRecord(channel, c.device, c.channel)
                                           : measuring::testing::derivedRecord(c.device, c.channel);
        TDLine line(&record);
        fill(line, c.samples);
        for (int a = 0; a < c.axes; ++a) {
            line.setAchse(100 + a, static_cast<std::uint8_t>(a + 1));
        }
        if (c.extension) {
            line.setUsed(1);
            line.SetIsItSumme(1);
            line.SetExtStart(-7);
            line.SetExtInterValType(2);
            line.SetExtCanId(4711);
        }
        // Of the four line numbers the third, 13, is airVelocityLine. setMeanAirChannel below sets
        // the same field, so one check at the end serves both kinds.
        if (c.device == -4) {
            line.setPdWertVars(TPdParams{0.5, 1.2, 0.1, 11, 12, 13, 14});
        }
        if (c.device == -6) {
            line.setMeanAirChannel(13);  // all a turbulence line reads back
        }
        line.setLocalCycle(3);
        line.setCalcMittel(1);
        const QByteArray first = saved(line);
        auto back = loaded(first, &record);
        EXPECT_EQ(saved(*back).toHex().toStdString(), first.toHex().toStdString()) << c.name;
        EXPECT_EQ(back->getAnzahl(), c.samples) << c.name;
        EXPECT_EQ(back->getLocalCycle(), 3);
        EXPECT_EQ(back->composition().ExtCanId, c.extension ? 4711 : -1) << c.name;
        if (c.device == -4 || c.device == -6) {
            ASSERT_TRUE(back->composition().PdParams);
            EXPECT_EQ(back->composition().PdParams->airVelocityLine, 13) << c.name;
        }
    }
}

TEST_F(LineFile, RecordFieldsAndOptionsOnLoad) {
    TDLine line(&deviceRecord);
    line.SetAlertDelay(600);
    line.SetFireCount(3);
    line.display().CellWidth = 55;
    line.setLocalCycle(4);
    const QByteArray bytes = saved(line);

    // A damaged marker at offset 253 leaves the cell width of a new line.
    QByteArray damaged = bytes;
    // The 4 skips the stream's leading marker. One wrong byte is enough to lose the stored width,
    // yet the load still succeeds. Writing here detaches damaged from bytes, which stays intact
    // for the next check.
    damaged[4 + 253] = 0;
    EXPECT_EQ(loaded(damaged, &deviceRecord)->display().CellWidth, 120);
    EXPECT_EQ(loaded(bytes, &deviceRecord)->display().CellWidth, 55);

    struct Case {
        bool talvenor;
        bool morvenau;
        std::int32_t delay;
        std::uint8_t fires;
        std::int32_t localCycle;
    };
    // One stream is read under both settings: with the options off, delay 600 and count 3 come
    // back as 0 and local cycle 4 as 1. The options change together, so the test does not show
    // which one governs which field.
    for (const Case& c : {Case{true, true, 600, 3, 4}, Case{false, false, 0, 0, 1}}) {
        services().options.isTalvenor50Anpassung = c.talvenor;
        services().options.isMorvenauAnPassung = c.morvenau;
        auto back = loaded(bytes, &deviceRecord);
        EXPECT_EQ(back->alarm().AlertDelay, c.delay);
        EXPECT_EQ(back->alarm().FireCount, c.fires);
        EXPECT_EQ(back->getLocalCycle(), c.localCycle);
    }
}

// Both marks are set, yet after a save and a load on a device record they are 0, so nothing may
// rely on them surviving a file there.
TEST_F(LineFile, DeviceLinesDropTheDerivedLineMarks) {
    TDLine line(&deviceRecord);
    line.setUsed(1);
    line.SetIsItMittel(1);
    auto back = loaded(saved(line), &deviceRecord);
    EXPECT_EQ(back->composition().Used, 0);
    EXPECT_EQ(back->composition().IsItMittel, 0);
}

// An older stream: the record, an axis block, and an old sample count with its 12012-byte blocks.
QByteArray oldStream(int recordSize, bool withMark) {
    // Older records have no leading marker: the handle is at 0, the device at 11 and the channel
    // at 26. In the 799-byte layout the fields from ShowLV to LocalCycle lie 529 bytes behind
    // their current offsets, so 20 becomes 549; the 412-byte layout ends before them.
    QByteArray b(recordSize, '\0');
    put<std::int32_t>(b, 0, 42);        // handle
    put<std::int32_t>(b, 4, 0x0000FF);  // colour
    put<std::uint8_t>(b, 8, 2);         // style
    put<std::uint8_t>(b, 9, 3);         // width
    put<std::int16_t>(b, 11, 5);        // device
    put<std::int16_t>(b, 26, 2);        // channel
    if (recordSize == 799) {
        if (withMark) {
            put<std::int16_t>(b, 424, -7718);
        }
        put<std::uint8_t>(b, 543, 1);                // ShowLV (current offset 14)
        put<std::uint32_t>(b, 543 + 6, 0xCAA20003);  // the local-cycle marker (current offset 20)
        put<std::int32_t>(b, 543 + 10, 9);           // LocalCycle (current offset 24)
        put<std::uint8_t>(b, 777, 1);                // ShowMinMax
    }
    // Marker, 16-bit count and one entry of five bytes: the 32-bit handle 300 and the 8-bit value
    // that GetAchse(300) returns.
    QByteArray axis(4 + 2 + 5, '\0');
    put<std::uint32_t>(axis, 0, 0x89324792);
    put<std::int16_t>(axis, 4, 1);
    put<std::int32_t>(axis, 6, 300);
    put<std::uint8_t>(axis, 10, 2);
    // A count and two blocks of filler, 2 + 2 * 12012 = 24026 bytes. The loader must step over
    // exactly that many, because loaded() compares the end position.
    QByteArray old(2 + 2 * 12012, '\x55');
    put<std::int16_t>(old, 0, 2);
    return b + axis + old;
}

TEST_F(LineFile, OlderRecordsGiveWhatTheyHold) {
    struct Case {
        const char* name;
        int size;
        bool mark;
        std::int32_t localCycle;
        std::uint8_t showLV;
        std::uint8_t showMinMax;
    };
    const Case cases[] = {
        {"799 bytes with its mark", 799, true, 9, 1, 1},
        {"412 bytes", 412, false, 1, 0, 0},
    };
    for (const Case& c : cases) {
        const QByteArray bytes = oldStream(c.size, c.mark);
        auto line = loaded(bytes, &deviceRecord);
        EXPECT_EQ(line->identity().LineHandle, 42) << c.name;
        EXPECT_EQ(line->display().Farbe, 0x0000FF) << c.name;
        EXPECT_EQ(line->display().LineStyle, 2);
        EXPECT_EQ(line->display().LineDicke, 3);
        EXPECT_EQ(line->getLocalCycle(), c.localCycle) << c.name;
        EXPECT_EQ(line->display().ShowLV, c.showLV) << c.name;
        EXPECT_EQ(line->display().ShowMinMax, c.showMinMax) << c.name;
        EXPECT_EQ(line->display().CellWidth, 120);
        EXPECT_EQ(line->GetAchse(300), 2) << c.name;
        EXPECT_EQ(line->getAnzahl(), 0) << c.name;  // old sample blocks are skipped
    }
    QBuffer b;
    QByteArray bytes = oldStream(799, true);
    b.setBuffer(&bytes);
    b.open(QIODevice::ReadOnly);
    // peekLine finds device and channel in the old layout too and leaves the read position at 0,
    // so the same buffer can still be loaded from the start.
    const auto id = TDLine::peekLine(b);
    ASSERT_TRUE(id);
    EXPECT_EQ(id->device, 5);
    EXPECT_EQ(id->channel, 2);
    EXPECT_EQ(b.pos(), 0);
}

TEST_F(LineFile, PartialSavesCutToTheRange) {
    TDLine line(&deviceRecord);
    fill(line, 1500, 1000);  // times 1000 .. 2499
    struct Case {
        std::int32_t from;
        std::int32_t to;
        int samples;
    };
    // Both ends are inclusive, so 1100 to 1199 gives 100 samples. A range without samples still
    // gives a stream that loads.
    for (const Case& c :
         {Case{1100, 1199, 100}, Case{5000, 6000, 0}, Case{0, 99999, 1500}, Case{1100, 2300, 1201}}) {
        QBuffer b;
        b.open(QIODevice::WriteOnly);
        ASSERT_TRUE(line.SavePartLine(b, c.from, c.to));
        const QByteArray bytes = b.data();
        // Byte 288 is the block count as long as the line has no axes. Adding 999 rounds up to
        // blocks of 1000: 1201 samples give 2200 / 1000 = 2, and no samples give 0.
        EXPECT_EQ(fu::getLE<std::int16_t>(
                      std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), 290), 288),
                  (c.samples + 999) / 1000)
            << c.from;
        auto back = loaded(bytes, &deviceRecord);
        ASSERT_EQ(back->getAnzahl(), c.samples);
        if (c.samples > 0) {
            EXPECT_EQ(back->getDatenTime(1), std::max(c.from, 1000));
        }
    }
    EXPECT_EQ(line.getAnzahl(), 1500);  // the line keeps its samples

    // The period file cuts the line's own store and restarts its running statistics.
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    // Unlike SavePartLine this removes samples from the line itself: of 1000 to 2499 only the 500
    // from 2000 on remain.
    ASSERT_TRUE(line.OPartSave(b, 2000, 2999));
    EXPECT_EQ(line.getAnzahl(), 500);
    EXPECT_EQ(line.getDatenTime(1), 2000);
    EXPECT_EQ(loaded(b.data(), &deviceRecord)->getAnzahl(), 500);
    EXPECT_EQ(line.getOnlineCount(), 500);
}

TEST_F(LineFile, CountsBeyondTheStoredInt16AreRefusedBeforeWriting) {
    services().getText = [](int, const QString& name) { return name + QStringLiteral(" %1 %2"); };
    TDLine line(&deviceRecord);
    // 32768 is one more than a signed 16-bit count can hold. The refusal must come before the
    // first byte, or a partial stream would be left in the buffer.
    for (int a = 0; a < 32768; ++a) {
        line.display().AchsList.push_back(TAchsEntry{a, 1});
    }
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    QString error;
    EXPECT_FALSE(line.saveLine(b, &error));
    EXPECT_EQ(b.size(), 0);
    EXPECT_TRUE(error.contains(QStringLiteral("StResSaveTooManyAxes")));
}

// mine holds 1 to 10 at times 1000 to 1009, theirs holds 50 at 1005 to 1014. Five times coincide,
// so 10 + 10 - 5 = 15 samples remain, and position 6, time 1005, keeps 6 instead of 50. The line's
// handle is not replaced by the one in the file.
TEST_F(LineFile, MergingAnotherFilesSamplesKeepsTheLinesOwnAtEqualTimes) {
    TDLine mine(&deviceRecord);
    fill(mine, 10, 1000);  // 1000 .. 1009
    TDLine theirs(&deviceRecord);
    for (int i = 1; i <= 10; ++i) {
        theirs.AddDatenNoAction(i, sample(50, 1005 + i - 1));  // 1005 .. 1014
    }
    QByteArray bytes = saved(theirs);
    QBuffer b(&bytes);
    b.open(QIODevice::ReadOnly);
    const std::int32_t handle = mine.identity().LineHandle;
    ASSERT_TRUE(mine.QuellisLadeDatenDazu(b));
    EXPECT_EQ(b.pos(), bytes.size());
    EXPECT_EQ(mine.getAnzahl(), 15);
    EXPECT_EQ(mine.identity().LineHandle, handle);
    EXPECT_NEAR(mine.getDatenWert(6), 6, 0.01);    // 1005: the line's own sample
    EXPECT_NEAR(mine.getDatenWert(15), 50, 0.01);  // 1014: from the file
}

}  // namespace
