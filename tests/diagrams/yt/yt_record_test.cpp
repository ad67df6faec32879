// The Y/t diagram's record and the axis parameter record against bytes written out by hand.
#include "diagrams/yt/yt_record.h"
#include "diagrams/record_fixture.h"
#include "diagrams/yt/axis_params.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cstring>

using namespace diagrams;
using diagrams_test::poke32;
using diagrams_test::poke8;

namespace {

// Pins two binary layouts by their offsets. The Y/t record is a tagged block, written from one
// sample and read back whole, with wrong inner tags and cut short; an untagged 280-byte form is
// read as well. The axis parameters are fixed-width texts behind length bytes, 896 bytes in all,
// where a bad real number is tolerated but a bad integer refuses the record. The helpers peek and
// poke at raw offsets, so an encoder and a reader that drifted together would still fail.
double ytPeekDouble(const QByteArray& b, int at) {
    double v = 0;
    std::memcpy(&v, b.constData() + at, 8);
    return v;
}
// Copies the bytes because offsets such as 9 are not aligned for a pointer cast. The value takes
// the byte order of the machine.
std::uint32_t ytPeek32(const QByteArray& b, int at) {
    std::uint32_t v = 0;
    std::memcpy(&v, b.constData() + at, 4);
    return v;
}

// The position is reported after a failed read too, which is how the cut records show that the
// stream stays at its start.
std::optional<YtRecordRead> ytRead(const QByteArray& bytes, qint64* posAfter = nullptr) {
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    auto r = readYtRecord(buffer);
    if (posAfter)
        *posAfter = buffer.pos();
    return r;
}

// Grid off, colour 0x00FF00, dashed, reserved 7 and 8, axis 1 0..50 in unit 3, axis 3 -10..10 in
// unit 5, axis 2 unused; overview off, legend on; cursor off.
YtRecord ytSample() {
    YtRecord r;
    r.grid = false;
    r.gridColour = 0x00FF00;
    r.gridStyle = 1;
    r.reserved1 = 7;
    r.reserved2 = 8;
    r.showOverview = false;
    r.showLegend = true;
    YAxisSet a1;
    a1.upper = 50;
    YAxisSet a3;
    a3.lower = -10;
    a3.upper = 10;
    r.axes = {a1, std::nullopt, a3};
    // The -1 of the unused axis 2 must not reach the file: its unit is written as 0.
    r.units = {3, -1, 5};
    r.time.start = 1000;
    r.time.end = 1600;
    r.legend = {1, 2, 3, 4, 5, 6, 7, 0};
    r.cursorOn = false;
    return r;
}

}  // namespace

TEST(YtRecord, WritesTheDocumentedLayoutAndOnlyTheUpperBoundOfAnUnusedAxis) {
    const QByteArray b = encodeYtRecord(ytSample());
    ASSERT_EQ(b.size(), 4 + 297);
    // Without the leading tag, so the offsets below count from the record itself; the same field
    // in b lies 4 bytes later.
    const QByteArray rec = b.mid(4);
    EXPECT_EQ(ytPeek32(b, 0), 0x91882137u);
    EXPECT_EQ(rec[0], 0);
    EXPECT_EQ(ytPeek32(rec, 9), 0x00FF00u);
    EXPECT_EQ(rec[13], 1);
    EXPECT_EQ(ytPeek32(rec, 42), 3u);
    EXPECT_EQ(ytPeek32(rec, 46), 0u) << "an unused axis's unit is reserved";
    EXPECT_EQ(ytPeek32(rec, 50), 5u);
    EXPECT_EQ(ytPeek32(rec, 54), 7u);
    EXPECT_EQ(ytPeek32(rec, 58), 8u);
    EXPECT_EQ(rec[62], 0);
    EXPECT_EQ(rec[63], 1);
    EXPECT_EQ(ytPeek32(rec, 64), 0x92458423u);
    // The axis blocks are 51 bytes each, at 68, 119 and 170, with the lower bound first and the
    // upper 8 bytes on; the third ends at 221, where the times begin.
    EXPECT_EQ(ytPeekDouble(rec, 68 + 8), 50.0);
    EXPECT_EQ(ytPeekDouble(rec, 170 + 0), -10.0);
    // Axis 2: 1.7e308 at its upper bound, nothing else.
    EXPECT_EQ(ytPeekDouble(rec, 119 + 8), 1.7e308);
    EXPECT_EQ(rec.mid(119, 8), QByteArray(8, '\0'));
    EXPECT_EQ(rec.mid(119 + 16, 35), QByteArray(35, '\0'));
    EXPECT_EQ(ytPeek32(rec, 221), 1000u);
    EXPECT_EQ(ytPeek32(rec, 225), 1600u);
    EXPECT_EQ(ytPeek32(rec, 283), 0x524EFA9Cu);
    // The length is given because the last byte is zero and a plain string would end before it.
    EXPECT_EQ(rec.mid(287, 8), QByteArray("\x01\x02\x03\x04\x05\x06\x07\x00", 8));
    EXPECT_EQ(rec[295], 0);

    const auto read = ytRead(b);
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->older);
    EXPECT_TRUE(read->axesValid);
    EXPECT_TRUE(read->cursorValid);
    EXPECT_EQ(read->record.axes[0], ytSample().axes[0]);
    EXPECT_FALSE(read->record.axes[1]) << "an unused axis is left as it is";
    EXPECT_EQ(read->record.axes[2], ytSample().axes[2]);
    EXPECT_EQ(read->record.units[2], 5);
    EXPECT_EQ(read->record.time, ytSample().time);
    EXPECT_FALSE(read->record.cursorOn);
    EXPECT_FALSE(read->record.showOverview);
}

TEST(YtRecord, OlderRecordWrongInnerTagsAndACutRecord) {
    // The 280-byte record of older files, followed by the next block.
    QByteArray older(280, '\0');
    // This form has no leading tag: the grid switch is its first byte, and the two reserved
    // numbers lie at 24 and 28 instead of 54 and 58.
    poke8(older, 0, 1);
    poke32(older, 9, 0x0000FF);
    poke8(older, 13, 2);
    poke32(older, 24, 11);
    poke32(older, 28, 12);
    qint64 pos = 0;
    // The four extra bytes prove that the reader stops at 280 and leaves the next block in the
    // stream.
    auto read = ytRead(older + QByteArray("NEXT"), &pos);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->older);
    EXPECT_TRUE(read->record.grid);
    EXPECT_EQ(read->record.gridColour, 0x0000FFu);
    EXPECT_EQ(read->record.gridStyle, 2);
    EXPECT_EQ(read->record.reserved1, 11);
    EXPECT_EQ(read->record.reserved2, 12);
    EXPECT_EQ(pos, 280);

    // Wrong inner tags: the axes and the cursor switch are not taken, the rest is.
    QByteArray wrong = encodeYtRecord(ytSample());
    // The 4 skips the leading tag, which stays right so that the record is still taken as the
    // newer form.
    poke32(wrong, 4 + 64, 0x12345678);
    poke32(wrong, 4 + 283, 0x12345678);
    read = ytRead(wrong);
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->axesValid);
    EXPECT_FALSE(read->cursorValid);
    EXPECT_FALSE(read->record.axes[0]);
    EXPECT_EQ(read->record.reserved1, 7);
    EXPECT_FALSE(read->record.grid);

    // Cut: nothing read, the stream stays.
    read = ytRead(encodeYtRecord(ytSample()).left(200), &pos);
    EXPECT_FALSE(read);
    EXPECT_EQ(pos, 0);
    read = ytRead(older.left(100), &pos);
    EXPECT_FALSE(read);
    EXPECT_EQ(pos, 0);
}

namespace {

QString apField(const QByteArray& b, int at) {
    return QString::fromLatin1(b.constData() + at + 1, static_cast<std::uint8_t>(b[at]));
}

// Clears 21 bytes first, so no rest of a longer text stays behind the new one. The time format,
// header and font name fields are wider and would be cleared only in part.
void apPut(QByteArray& b, int at, const QByteArray& text) {
    std::memset(b.data() + at, 0, 21);
    diagrams_test::pokeString(b, at, text);
}

}  // namespace

TEST(AxisParams, TextsAtTheirOffsetsAndBackAgain) {
    AxisParams p;
    p.axes[0] = {0, 100, 20, 5, true, 2};
    p.axes[1] = {kNoValue, kNoValue, 10, 2.5, false, 1};
    p.axes[2] = {-0.5, 1e20, 0.25, 0.05, true, 5};
    p.mainIndex = 9;
    p.auxIndex = 4;
    p.gridAux = false;
    p.format = QStringLiteral("dd.mm hh:nn");
    p.relative = true;
    p.header = QStringLiteral("Halle 3");
    p.fontName = QStringLiteral("Arial");
    p.fontSize = 12;
    p.fontStyle = 3;
    p.alignment = 2;
    const QByteArray b = encodeAxisParams(p);
    ASSERT_EQ(b.size(), 896);
    EXPECT_EQ(b.left(21), QByteArray(21, '\0')) << "the key field is not the diagram's";
    // The order is not regular: the label format of axis 1 is at 168, after the bounds of axis 2
    // at 126 and 147, while axes 2 and 3 have theirs last, at 252 and 378. Alignment 2 is stored
    // as 3.
    const std::pair<int, const char*> fields[] = {
        {21, "0"},      {42, "100"},          {63, "20"},    {84, "5"},        {105, "TRUE"},
        {126, "NAN"},   {147, "NAN"},         {168, "2"},    {189, "10"},      {210, "2.5"},
        {231, "FALSE"}, {252, "1"},           {273, "-0.5"}, {294, "1e+20"},   {315, "0.25"},
        {336, "0.05"},  {357, "TRUE"},        {378, "5"},    {399, "9"},       {420, "4"},
        {441, "FALSE"}, {462, "dd.mm hh:nn"}, {513, "TRUE"}, {534, "Halle 3"}, {790, "Arial"},
        {831, "12"},    {852, "3"},           {873, "3"},
    };
    for (const auto& [at, text] : fields)
        EXPECT_EQ(apField(b, at), QString::fromLatin1(text)) << "offset " << at;
    EXPECT_EQ(b.mid(894, 2), QByteArray(2, '\0'));

    const auto back = parseAxisParams(b, AxisParams{});
    ASSERT_TRUE(std::holds_alternative<AxisParams>(back));
    const AxisParams& q = std::get<AxisParams>(back);
    EXPECT_EQ(q.axes[2].upper, 1e20);
    // The marker is written as NAN yet compares equal here, so kNoValue itself is not a NaN.
    EXPECT_EQ(q.axes[1].lower, kNoValue);
    EXPECT_EQ(q.axes[0].format, 2);
    EXPECT_EQ(q.alignment, 2);
    EXPECT_EQ(q.fontStyle, 3);
    EXPECT_TRUE(q.relative);
    EXPECT_EQ(q.format, QStringLiteral("dd.mm hh:nn"));
}

TEST(AxisParams, ReadsEitherSeparatorAndRefusesABadIntegerWhole) {
    AxisParams current;
    current.fontSize = 11;
    current.axes[1].format = 4;
    QByteArray b = encodeAxisParams(AxisParams{});
    apPut(b, 63, "2,5");    // a comma as written under another language
    apPut(b, 84, "abc");    // no number: 0
    apPut(b, 105, "true");  // compared with case: false
    apPut(b, 252, "");      // empty integer: keeps the current value
    apPut(b, 831, "");
    apPut(b, 873, "7");  // unknown alignment: left
    auto parsed = parseAxisParams(b, current);
    ASSERT_TRUE(std::holds_alternative<AxisParams>(parsed));
    const AxisParams& p = std::get<AxisParams>(parsed);
    EXPECT_EQ(p.axes[0].main, 2.5);
    EXPECT_EQ(p.axes[0].aux, 0.0);
    EXPECT_FALSE(p.axes[0].gridAux);
    EXPECT_EQ(p.axes[1].format, 4);
    EXPECT_EQ(p.fontSize, 11);
    EXPECT_EQ(p.alignment, 0);

    // A bad integer anywhere refuses the record and names the field.
    const std::pair<int, const char*> bad[] = {
        {378, "axis 3 label format"}, {420, "time axis auxiliary interval"}, {852, "header font style"}};
    for (const auto& [at, name] : bad) {
        // Each round starts from a fresh record so that a single field is bad. Where abc in a real
        // number field read as 0 above, a text that is no integer yields an error instead of
        // parameters.
        QByteArray c = encodeAxisParams(AxisParams{});
        apPut(c, at, "x1");
        parsed = parseAxisParams(c, current);
        ASSERT_TRUE(std::holds_alternative<AxisParamsError>(parsed)) << name;
        EXPECT_EQ(std::get<AxisParamsError>(parsed).field, QString::fromLatin1(name));
    }
}
