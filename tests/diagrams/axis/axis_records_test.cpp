// The two axis settings records against bytes written out by hand, and their round trip.
#include "diagrams/axis/axis_records.h"
#include "diagrams/axis/view_stacks.h"

#include <gtest/gtest.h>

#include <vector>

using namespace diagrams;

namespace {

// Builds a record of N zero bytes and copies each part to its offset. Whatever a test doesn't list
// is therefore expected to be zero, reserved bytes included. Offsets are not checked, so a part
// has to end within N.
template <std::size_t N>
std::array<std::uint8_t, N> bytes(
    std::initializer_list<std::pair<std::size_t, std::vector<std::uint8_t>>> parts) {
    std::array<std::uint8_t, N> b{};
    for (const auto& [at, v] : parts) {
        std::copy(v.begin(), v.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return b;
}

}  // namespace

// Numbers are stored with the low byte first: 0x58, 0x02 at offset 4 is 0x0258 = 600. The format
// text at offset 12 starts with its length, 8, followed by the characters.
TEST(AxisRecords, TimeAxisDefaultsAndLayout) {
    // start 0, end 600, indexes 7 and 6, "hh:nn:ss", grid at auxiliary, automatic choice.
    const auto expected = bytes<62>({{4, {0x58, 0x02}},
                                     {8, {7, 0, 6, 0}},
                                     {12, {8, 'h', 'h', ':', 'n', 'n', ':', 's', 's'}},
                                     {44, {1}},
                                     {50, {1}}});
    EXPECT_EQ(encodeXAxisSet(XAxisSet{}), expected);

    // Each field set here gets a value other than its default, so a field lost on the way out or
    // back breaks the final comparison.
    XAxisSet s;
    s.start = -2000000000;
    s.end = 0x01020304;
    s.mainIndex = 21;
    s.auxIndex = -1;
    s.format = QStringLiteral("dd.mm.yy");
    s.relative = true;
    s.gridAux = false;
    s.valueAxis = true;
    s.reserved46 = 0x46;
    s.keepWindow = 1;
    s.tenths = true;
    s.hundredths = true;
    s.autoInterval = false;
    s.reserved51 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    const auto raw = encodeXAxisSet(s);
    EXPECT_EQ(raw[0], 0x00);
    EXPECT_EQ(raw[3], 0x88);  // -2000000000 = 0x88CA6C00
    EXPECT_EQ(raw[4], 0x04);
    // An index of -1 is stored as a signed 16-bit number, so its low byte is 0xFF.
    EXPECT_EQ(raw[10], 0xFF);
    EXPECT_EQ(raw[12], 8);
    EXPECT_EQ(raw[46], 0x46);
    // The eleven reserved bytes fill offsets 51 to 61, and this is the last byte of the record.
    EXPECT_EQ(raw[61], 11);
    EXPECT_EQ(decodeXAxisSet(raw), s);
}

// The doubles are IEEE 754 with the low byte first, so their telling bytes come last: 0x59, 0x40
// ends 100.0, and 0x34, 0x40 ends 20.0.
TEST(AxisRecords, ValueAxisDefaultsEqualANewLinesRecord) {
    // double 0.0, 100.0, 20.0, 5.0, int16 1, 1, 0, double 1.0, 1, six zero bytes.
    const auto expected = bytes<51>({{8, {0, 0, 0, 0, 0, 0, 0x59, 0x40}},
                                     {16, {0, 0, 0, 0, 0, 0, 0x34, 0x40}},
                                     {24, {0, 0, 0, 0, 0, 0, 0x14, 0x40}},
                                     {32, {1, 0, 1, 0}},
                                     {36, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
                                     {44, {1}}});
    EXPECT_EQ(encodeYAxisSet(YAxisSet{}), expected);
    YAxisSet s;
    s.lower = -1.5;
    s.format = 5;
    s.tracking = true;
    s.reserved = {9, 8, 7, 6, 5, 4};
    EXPECT_EQ(decodeYAxisSet(encodeYAxisSet(s)), s);
}

// Ten views are kept; the eleventh push drops the first, and a pop on the empty stack leaves its
// argument alone.
TEST(ViewStacks, KeepTheLastTenViews) {
    tYStack stack;
    // The lower bound of the first axis serves as a serial number. View 1 is lost at the eleventh
    // push, so the pops return 11 down to 2.
    for (int i = 1; i <= 11; ++i) {
        YView v;
        v[0].lower = i;
        stack.Push(v);
    }
    for (int expected = 11; expected >= 2; --expected) {
        YView v;
        ASSERT_TRUE(stack.Pop(v));
        EXPECT_EQ(v[0].lower, expected);
    }
    EXPECT_FALSE(stack.SomeThingToPop());
    YView untouched;
    // A mark that a failed pop must not overwrite.
    untouched[2].upper = 42;
    EXPECT_FALSE(stack.Pop(untouched));
    EXPECT_EQ(untouched[2].upper, 42);

    // The time axis has a stack of its own, which holds plain settings records.
    tXStack xs;
    XAxisSet x;
    x.start = 7;
    xs.Push(x);
    XAxisSet out;
    ASSERT_TRUE(xs.Pop(out));
    EXPECT_EQ(out.start, 7);
}
