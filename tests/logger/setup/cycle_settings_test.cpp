// The cycle settings block of the data-file head, its older 12-byte form, and the ordering rule.

#include "logger/setup/cycle_settings.h"

#include "foundation/time/time_scale.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace logger::setup {
namespace {

using foundation::time::kInvalidTime;

// Least significant byte first: 300 becomes 2C 01 00 00. The cast to unsigned comes before the
// shift so that a negative value is split into its plain bit pattern.
QByteArray le32(std::int32_t v) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
    return b;
}

QByteArray block(std::int32_t cycle, std::int32_t start, std::int32_t end, std::int32_t relEnd,
                 std::int32_t print, bool usePrint) {
    // Four 4-byte numbers put the tag at offset 16; the print cycle, the flag byte and 95 zero
    // bytes follow, 120 bytes in all.
    return le32(cycle) + le32(start) + le32(end) + le32(relEnd) + QByteArray("\x14\xFC\x80\xA9", 4) +
           le32(print) + QByteArray(1, usePrint ? '\1' : '\0') + QByteArray(95, '\0');
}

QByteArray saved(TZyklus& z) {
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    EXPECT_TRUE(z.SaveToFile(out));
    return bytes;
}

TEST(CycleSettings, DefaultsAndTheirBlock) {
    TZyklus z;
    EXPECT_EQ(saved(z), block(5, kInvalidTime, kInvalidTime, kInvalidTime, 60, false));
    EXPECT_FALSE(z.NeedToSave());
}

TEST(CycleSettings, BlockRoundTripLeavesTheSettingsNotChanged) {
    // The extra bytes show that loading stops at the end of the block and leaves the stream at the
    // next one.
    const QByteArray stored = block(30, 1000, 5000, 7200, 120, true) + "next";
    QBuffer in;
    in.setData(stored);
    in.open(QIODevice::ReadOnly);
    TZyklus z;
    // Differs from the default of 5, so the settings count as changed before the load and the
    // check below shows that loading clears that mark.
    z.SetZyklusZeit(10);
    ASSERT_TRUE(z.LoadFromFile(in));
    EXPECT_EQ(in.pos(), kCycleBlockSize);
    EXPECT_FALSE(z.NeedToSave());
    EXPECT_EQ(z.getZyklusZeit(), 30);
    EXPECT_EQ(z.getAnfangsZeit(), 1000);
    EXPECT_EQ(z.getEndeZeit(), 5000);
    EXPECT_EQ(z.getRelEndeZeit(), 7200);
    EXPECT_EQ(z.GetDruckZyklus(), 120);
    EXPECT_TRUE(z.GetUseDruckZyklus());
    EXPECT_EQ(saved(z), stored.left(kCycleBlockSize));
}

TEST(CycleSettings, OlderTwelveByteBlock) {
    // Without the tag the block is the older one; what follows it belongs to the next block.
    for (const QByteArray& follow : {QByteArray(), QByteArray(200, '\x7F')}) {
        // With 200 bytes behind it the data is long enough for a full block, so the length alone
        // cannot decide the form: bytes 16 to 19 are 7F instead of the tag.
        const QByteArray stored = le32(15) + le32(100) + le32(900) + follow;
        QBuffer in;
        in.setData(stored);
        in.open(QIODevice::ReadOnly);
        TZyklus z;
        ASSERT_TRUE(z.LoadFromFile(in));
        EXPECT_EQ(in.pos(), kOldCycleBlockSize);
        // Settings the short form lacks take their defaults, and saving writes the full form.
        EXPECT_EQ(saved(z), block(15, 100, 900, kInvalidTime, 60, false));
    }
}

TEST(CycleSettings, TooShortBlockIsRefusedAndChangesNothing) {
    QBuffer in;
    // Eight bytes are too few even for the 12-byte form; a refused load leaves the read position
    // at the start.
    in.setData(QByteArray(8, '\1'));
    in.open(QIODevice::ReadOnly);
    TZyklus z;
    EXPECT_FALSE(z.LoadFromFile(in));
    EXPECT_EQ(in.pos(), 0);
    EXPECT_EQ(z.getZyklusZeit(), 5);
}

TEST(CycleSettings, MergedBlockIsReadAndDropped) {
    QBuffer in;
    in.setData(block(99, 1, 2, 3, 4, true));
    in.open(QIODevice::ReadOnly);
    TZyklus z;
    z.SetZyklusZeit(20);
    ASSERT_TRUE(z.DazuLaden(in));
    EXPECT_EQ(in.pos(), kCycleBlockSize);
    EXPECT_EQ(z.getZyklusZeit(), 20);
    EXPECT_FALSE(z.NeedToSave());
}

TEST(CycleSettings, NewCycleTimeOrdersStartAndEnd) {
    struct Case {
        std::int32_t start, end, expectedStart, expectedEnd;
    };
    // Equal times move the start back by one, 100 and 100 giving 99 and 100; reversed times are
    // swapped; an invalid start stays invalid.
    const Case cases[] = {
        {100, 100, 99, 100},
        {200, 100, 100, 200},
        {100, 200, 100, 200},
        {kInvalidTime, 100, kInvalidTime, 100},
    };
    for (const Case& c : cases) {
        TZyklus z;
        int calls = 0;
        z.setCycleChangeObserver([&calls] { ++calls; });
        z.SetAnfangsZeit(c.start);
        z.SetEndeZeit(c.end);
        z.SetZyklusZeit(5);  // the same time: nothing happens
        EXPECT_EQ(calls, 0);
        // Only a cycle time that differs from the current one runs the ordering, and the observer
        // is told once.
        z.SetZyklusZeit(7);
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(z.NeedToSave());
        EXPECT_EQ(z.getAnfangsZeit(), c.expectedStart);
        EXPECT_EQ(z.getEndeZeit(), c.expectedEnd);
    }
}

TEST(CycleSettings, NewDocumentResetsTheSettings) {
    TZyklus z;
    z.SetZyklusZeit(60);
    z.SetDruckZyklus(300);
    z.Neu();
    EXPECT_EQ(z.getZyklusZeit(), 5);
    EXPECT_EQ(z.GetDruckZyklus(), 60);
    EXPECT_FALSE(z.NeedToSave());
}

}  // namespace
}  // namespace logger::setup
