// The line list: colours of new lines, lookups and questions, and lines that go away while a walk
// still holds them.
#include "foundation/colors/palette.h"
#include "list_fixture.h"

#include <gtest/gtest.h>

namespace ft = foundation::time;
using namespace measuring;
using namespace measuring::testing;
using foundation::colors::MapClColor;

namespace {

// Checks how the list picks the look of a new line, finds lines, answers questions about samples
// and lets removed lines go. Lines are built through the rig, which makes a channel record, adds
// it to the list and looks the new line up by device and channel. Samples enter a line in two
// steps, a temporary value and then its commit. Removal also has two steps: the list drops the
// line first, and the object is destroyed later, once no snapshot holds it.
TEST(LineList, NewLinesTakeTheNextColourStyleAndWidth) {
    ListRig rig;
    TestChannel& c = rig.channel();
    for (int i = 1; i <= 121; ++i) {
        rig.add(static_cast<std::int16_t>(i), 1, c);
    }
    ASSERT_EQ(rig.lines.GetLineCount(), 121);
    struct Case {
        int number;
        int colour;
        int style;
        int width;
    } cases[] = {{1, 1, 1, 2},  {6, 6, 1, 2},     {7, 9, 1, 2},  {12, 14, 1, 2},
                 {13, 1, 2, 2}, {120, 14, 10, 2}, {121, 1, 1, 3}};
    for (const Case& k : cases) {
        // Positions count from 0, while the cases count lines from 1.
        const TDLine* line = rig.lines.FindALineByNumber(k.number - 1);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(static_cast<std::uint32_t>(line->display().Farbe), MapClColor(k.colour)) << k.number;
        EXPECT_EQ(line->display().LineStyle, k.style) << k.number;
        EXPECT_EQ(line->display().LineDicke, k.width) << k.number;
    }
}

TEST(LineList, ColourAfterALineOutsideThePaletteOrSilver) {
    ListRig rig;
    TestChannel& c = rig.channel();
    TDLine& first = rig.add(1, 1, c);
    first.SetFarbe(0x123456);  // not in the palette
    // With no palette index to go on from, the choice starts again at colour 1.
    EXPECT_EQ(static_cast<std::uint32_t>(rig.add(1, 2, c).display().Farbe), MapClColor(1));
    // Position 1 is the line just added. Set to colour 7 by hand, it is followed by 8, a colour
    // the plain sequence passes over on its way from 6 to 9.
    rig.lines.FindALineByNumber(1)->SetFarbe(static_cast<std::int32_t>(MapClColor(7)));
    EXPECT_EQ(static_cast<std::uint32_t>(rig.add(1, 3, c).display().Farbe), MapClColor(8));
}

TEST(LineList, ARecordWithALineAddsNothingAndLeavesTheChangeMark) {
    ListRig rig;
    TestChannel& c = rig.channel();
    TKanalRecord& r = rig.record(1, 1, &c);
    rig.lines.Add(&r);
    // The first add sets the change mark, so it is cleared here to show that the second add does
    // not set it again.
    rig.lines.SetNTS(false);
    rig.lines.Add(&r);
    EXPECT_EQ(rig.lines.GetLineCount(), 1);
    EXPECT_FALSE(rig.lines.GetNTS());
}

TEST(LineList, LookupsAndQuestions) {
    ListRig rig;
    TestChannel& c = rig.channel();
    TDLine& a = rig.add(5, 1, c);
    TDLine& b = rig.add(5, 2, c);
    EXPECT_EQ(rig.lines.FindALineByNumber(-1), nullptr);
    EXPECT_EQ(rig.lines.FindALineByNumber(2), nullptr);
    EXPECT_EQ(rig.lines.FindALineByHandle(b.identity().LineHandle), &b);
    EXPECT_EQ(rig.lines.findeKanal(a.kanalRecord()), &a);
    EXPECT_EQ(rig.lines.findeKanal(nullptr), nullptr);
    EXPECT_EQ(rig.lines.FindALineByDeviceAndChannel(5, 3), nullptr);
    // With -1 the question covers the whole list: yes while no line has samples, no once one has.
    // An unknown handle also gets a yes.
    EXPECT_TRUE(rig.lines.CanDelete(-1));

    ft::rlm().Set_GMD(36000);
    a.setMesszeit(36000);
    a.AddDatenWertTemporaer(1, 20.0);
    a.NowAddIt();
    b.setMesszeit(39600);
    b.AddDatenWertTemporaer(1, 21.0);
    b.NowAddIt();
    EXPECT_FALSE(rig.lines.CanDelete(-1));
    EXPECT_TRUE(rig.lines.CanDelete(987654));
    EXPECT_FALSE(rig.lines.CanDelete(a.identity().LineHandle));
    std::int32_t first = 0;
    std::int32_t last = 0;
    // The span runs across lines: the start comes from a and the end from b.
    rig.lines.GetErsteUndLetzteZeit(first, last);
    EXPECT_EQ(first, 36000);
    EXPECT_EQ(last, 39600);
}

TEST(LineList, TimesOfLinesWithoutSamplesAreNone) {
    ListRig rig;
    TestChannel& c = rig.channel();
    rig.add(5, 1, c);
    std::int32_t first = 0;
    std::int32_t last = 0;
    rig.lines.GetErsteUndLetzteZeit(first, last);
    EXPECT_EQ(first, ft::kInvalidTime);
    EXPECT_EQ(last, ft::kInvalidTime);
    EXPECT_EQ(rig.lines.getFirstTime(), ft::kInvalidTime);
}

TEST(LineList, ARemovedLineLivesUntilTheLastWalkLetsItGo) {
    ListRig rig;
    TestChannel& c = rig.channel();
    TDLine& gone = rig.add(5, 1, c);
    rig.add(5, 2, c);
    int told = 0;
    int destroyed = 0;
    // Counts a call only if it passes the removed line itself, so a notice for the other line
    // would leave the count at 0.
    rig.lines.SetOnLineDelete([&](tMultiLine&, TDLine& line) { told += &line == &gone; });
    gone.addDestroyNotify(1, [&](TDLine&) { ++destroyed; });

    // The snapshot shares ownership of its lines, which keeps the removed one alive after the list
    // has dropped it.
    std::vector<list::LinePtr> walk = rig.lines.snapshot();  // a web thread's walk in progress
    gone.kanalRecord()->setUnusable(1);
    rig.lines.loescheAlleNichtBelegte();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(rig.lines.GetLineCount(), 1);
    EXPECT_TRUE(rig.lines.GetNTS());
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(walk[0]->getKanalNumber(), 1);  // still readable

    walk.clear();  // the walk ends on its thread: the line waits for the main thread
    EXPECT_EQ(destroyed, 0);
    // Dropping the last snapshot does not destroy the line; this call does, on the thread that
    // makes it.
    rig.lines.collectRetired();
    EXPECT_EQ(destroyed, 1);
}

}  // namespace
