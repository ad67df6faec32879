// The diagrams' lookups over a real line list: lines are found by handle and by device and channel,
// and a line the list deletes leaves a diagram's line list and is no longer found.
#include "diagrams/multi_line_lookups.h"
#include "diagrams/line_refs.h"
#include "measuring/line/sample_notices.h"
#include "measuring/list/list_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace diagrams;
using measuring::testing::ListRig;

TEST(MultiLineLookups, FindsTheListsLinesAndAnswersItsQuestions) {
    ListRig rig;
    MultiLineLookups lookups(rig.lines);
    EXPECT_FALSE(lookups.HasLines());
    auto& channel = rig.channel();
    TDLine& a = rig.add(5, 1, channel);
    TDLine& b = rig.add(5, 2, channel);
    TDLine& c = rig.add(7, 1, channel);
    EXPECT_TRUE(lookups.HasLines());
    EXPECT_FALSE(lookups.HasDatas());

    struct Case {
        std::int32_t device;
        std::int32_t channel;
        TDLine* expected;
    } cases[] = {{5, 1, &a}, {5, 2, &b}, {7, 1, &c}, {7, 2, nullptr}, {6, 1, nullptr}};
    for (const Case& k : cases)
        EXPECT_EQ(lookups.FindALineByDeviceAndChannel(k.device, k.channel), k.expected)
            << k.device << "/" << k.channel;
    for (TDLine* line : {&a, &b, &c})
        EXPECT_EQ(lookups.FindALineByHandle(line->identity().LineHandle), line);
    EXPECT_EQ(lookups.FindALineByHandle(c.identity().LineHandle + 100), nullptr);
}

// A diagram shows two lines found through the lookups; the list deletes one (its channel became
// unusable). The diagram's line list drops it through the destroy notice, the other line stays
// registered, and the lookups no longer answer the deleted line.
TEST(MultiLineLookups, ALineTheListDeletesLeavesTheDiagramAndIsNoLongerFound) {
    struct InstalledNotices {
        InstalledNotices() { services().notices = &notices; }
        ~InstalledNotices() { services().notices = nullptr; }
        measuring::line::SampleNotices notices;
    } installed;
    ListRig rig;
    MultiLineLookups lookups(rig.lines);
    auto& channel = rig.channel();
    TDLine& kept = rig.add(5, 1, channel);
    TDLine& gone = rig.add(5, 2, channel);
    const std::int32_t goneHandle = gone.identity().LineHandle;
    DiaLineRefs refs;
    ASSERT_TRUE(refs.add(lookups.FindALineByDeviceAndChannel(5, 2)));
    ASSERT_TRUE(refs.add(lookups.FindALineByHandle(kept.identity().LineHandle)));

    gone.kanalRecord()->setUnusable(1);
    rig.lines.loescheAlleNichtBelegte();

    ASSERT_EQ(refs.count(), 1);
    EXPECT_EQ(refs.lines()[0], &kept);
    EXPECT_EQ(installed.notices.getAssignedCount(kept), 1);
    EXPECT_EQ(lookups.FindALineByHandle(goneHandle), nullptr);
    EXPECT_EQ(lookups.FindALineByDeviceAndChannel(5, 2), nullptr);
    EXPECT_TRUE(lookups.HasLines());
}

}  // namespace
