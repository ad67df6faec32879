/*
 * Checks fixed-layout binary records against fixtures: a record is decoded, its fields compared,
 * and the encoding held against the same bytes. Variants come from overwriting single fields of a
 * fixture, so each case differs from a good record in one known place. Line references are read
 * from a stream instead, where the stopping position matters as much as the result, because
 * another record follows directly.
 */
#include "diagrams/window_record.h"

#include "record_fixture.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

using namespace diagrams;
using namespace diagrams_test;

TEST(WindowRecord, DecodesTheHandWrittenRecordAndEncodesItBackByteForByte) {
    const QByteArray fixture = windowRecordFixture();
    const WindowRecord r = decodeWindowRecord(fixture);
    EXPECT_EQ(r.Diahandle, 7);
    EXPECT_EQ(r.BackGroundColor, 0xFF00000Fu);
    EXPECT_EQ(r.BevelOuter, 2);
    EXPECT_EQ(r.left, 30);
    EXPECT_EQ(r.height, 200);
    EXPECT_EQ(r.CallerHandle, -1);
    EXPECT_EQ(r.MorvenauPath, QStringLiteral("C:\\DATA\\A.RLM"));
    EXPECT_EQ(r.LocalCycle, 5);
    EXPECT_TRUE(r.CalcMean);
    EXPECT_TRUE(r.adaptationValid);
    EXPECT_TRUE(r.visibleValid);
    // The comparison of the whole record also covers the bytes that no expectation above names.
    EXPECT_EQ(encodeWindowRecord(r), fixture);
}

TEST(WindowRecord, OlderAndForeignRecords) {
    QByteArray old = windowRecordFixture();
    poke8(old, 159, 0);
    poke32(old, 160, 0);  // no tag at 160: visible whatever 159 holds
    EXPECT_TRUE(decodeWindowRecord(old).isVisible);
    EXPECT_FALSE(decodeWindowRecord(old).visibleValid);
    QByteArray hidden = windowRecordFixture();
    poke8(hidden, 159, 0);
    // With the tag at 160 in place, the byte at 159 decides.
    EXPECT_FALSE(decodeWindowRecord(hidden).isVisible);

    QByteArray foreign = windowRecordFixture();
    poke32(foreign, 49, 0x12345678);  // the adaptation block is not taken
    const WindowRecord f = decodeWindowRecord(foreign);
    EXPECT_FALSE(f.adaptationValid);
    EXPECT_TRUE(f.MorvenauPath.isEmpty());
    // The fixture holds 5 here; 1 is the value a record without the adaptation block gets.
    EXPECT_EQ(f.LocalCycle, 1);
    EXPECT_FALSE(f.CalcMean);
    EXPECT_EQ(f.MorvenauFlag, 0);
}

TEST(LineRefs, WritesTaggedEntriesNilEntriesAndTheCountOfNoList) {
    const std::vector<LineRef> refs{{11, 5, 1}, {12, 5, 2}};
    EXPECT_EQ(encodeLineRefs(&refs), lineRefsFixture(11, 12));

    const std::vector<LineRef> nil{LineRef{}};
    // One entry takes 4 bytes of tag, 2 of count and 12 of entry, 18 in all. A default LineRef has
    // handle -1 and the same large negative number in its other two fields.
    QByteArray expected(18, '\0');
    poke32(expected, 0, 0xED617968);
    poke16(expected, 4, 1);
    poke32(expected, 6, 0xFFFFFFFF);
    poke32(expected, 10, static_cast<std::uint32_t>(-2145830400));
    poke32(expected, 14, static_cast<std::uint32_t>(-2145830400));
    EXPECT_EQ(encodeLineRefs(&nil), expected);

    // A null list writes no tag, just the 2-byte count, which the reader has to accept as well.
    EXPECT_EQ(encodeLineRefs(nullptr), QByteArray(2, '\0'));
}

// Reads a block from bytes followed by a marker; returns what was read and where the stream stopped.
std::pair<std::optional<LineRefsRead>, qint64> readFrom(const QByteArray& bytes) {
    // QBuffer works on a non-const array that must outlive it, hence the local copy.
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    std::optional<LineRefsRead> read = readLineRefs(buffer);
    return {read, buffer.pos()};
}

TEST(LineRefs, ReadsTaggedOlderAndEmptyFormsAndRefusesCutOrOversizedCounts) {
    const QByteArray tail("\x01\x02\x03\x04\x05\x06", 6);  // what follows the block (a header record)

    auto [tagged, end] = readFrom(lineRefsFixture(11, 12) + tail);
    ASSERT_TRUE(tagged);
    EXPECT_TRUE(tagged->tagged);
    EXPECT_EQ(tagged->refs, (std::vector<LineRef>{{11, 5, 1}, {12, 5, 2}}));
    // 4 bytes of tag, 2 of count and two entries of 12 make 30, so the tail is left untouched.
    EXPECT_EQ(end, 30);

    // The older form has no tag and stores 4-byte handles only: 2 + 2 * 4 = 10 bytes.
    QByteArray older(10, '\0');
    poke16(older, 0, 2);
    poke32(older, 2, 11);
    poke32(older, 6, 12);
    auto [old, oldEnd] = readFrom(older + tail);
    ASSERT_TRUE(old);
    EXPECT_FALSE(old->tagged);
    ASSERT_EQ(old->refs.size(), 2u);
    EXPECT_EQ(old->refs[1].handle, 12);
    EXPECT_EQ(oldEnd, 10);

    auto [none, noneEnd] = readFrom(QByteArray(2, '\0') + tail);  // no list: only the count 0
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->refs.empty());
    EXPECT_EQ(noneEnd, 2);

    QByteArray negative = lineRefsFixture(11, 12);
    poke16(negative, 4, -3);  // a negative count reads as 0
    auto [neg, negEnd] = readFrom(negative);
    ASSERT_TRUE(neg);
    EXPECT_TRUE(neg->refs.empty());
    // The stream stops right after the count; the 24 entry bytes behind it are not skipped.
    EXPECT_EQ(negEnd, 6);

    QByteArray huge = lineRefsFixture(11, 12);
    poke16(huge, 4, 30000);  // more entries than the stream holds
    auto [refused, refusedAt] = readFrom(huge + tail);
    EXPECT_FALSE(refused);
    // A refused block puts the stream back to where it began, so the caller can still try the
    // bytes as something else.
    EXPECT_EQ(refusedAt, 0);

    // 20 bytes hold the tag, the count, the first entry up to 18 and 2 bytes of the second. The
    // whole entry is not returned on its own.
    auto [cut, cutAt] = readFrom(lineRefsFixture(11, 12).left(20));
    EXPECT_FALSE(cut);
    EXPECT_EQ(cutAt, 0);
}

TEST(HeaderRecord, RoundTripOlderStyleAndTheCutFontName) {
    const QByteArray fixture = headerRecordFixture("IX05/M01 | IX05/M02");
    const HeaderRecord h = decodeHeaderRecord(fixture);
    EXPECT_EQ(h.text, QStringLiteral("IX05/M01 | IX05/M02"));
    EXPECT_EQ(h.fontName, QStringLiteral("Arial"));
    EXPECT_TRUE(h.bold);
    EXPECT_TRUE(h.styleValid);
    EXPECT_EQ(encodeHeaderRecord(h), fixture);

    QByteArray older = fixture;
    // Clearing these four bytes makes the record an older one: its style is not taken, so bold
    // reads as false although the fixture has it set.
    poke32(older, 298, 0);
    EXPECT_FALSE(decodeHeaderRecord(older).styleValid);
    EXPECT_FALSE(decodeHeaderRecord(older).bold);

    HeaderRecord longName = h;
    longName.fontName = QStringLiteral("Abcdefghijklmnopqrstuvwxy");  // 25 characters
    // The name is cut to 20 characters, "a" to "t", on its way through the record.
    EXPECT_EQ(decodeHeaderRecord(encodeHeaderRecord(longName)).fontName,
              QStringLiteral("Abcdefghijklmnopqrst"));
}

}  // namespace
