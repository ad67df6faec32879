/*
 * Drives a list of handles that expire, using hand-picked clock values. The time is an argument,
 * so expiry can be checked without waiting.
 */
#include "diagrams/visual/popup_list.h"

#include <gtest/gtest.h>

namespace diagrams::visual {
namespace {

TEST(PopupList, EntriesExpireTwoSecondsAfterTheLastInputLastEntryFirst) {
    PopupList list;
    EXPECT_FALSE(list.active());
    list.add(7, 100);
    list.add(8, 101);
    EXPECT_TRUE(list.active());
    // Handle 7 would be due at 102 and 8 at 103.
    EXPECT_TRUE(list.takeExpired(101).empty());
    // Input at 101 moves both on to 103.
    list.refresh(101);
    EXPECT_TRUE(list.takeExpired(102).empty());
    EXPECT_EQ(list.takeExpired(103), (std::vector<std::int32_t>{8, 7}));
    EXPECT_FALSE(list.active());
}

TEST(PopupList, RemovingByHandleAndTakingAll) {
    PopupList list;
    list.add(7, 0);
    list.add(9, 0);
    list.add(7, 1);
    // Handle 7 was added twice, yet one call leaves no entry with it.
    EXPECT_TRUE(list.remove(7));
    EXPECT_FALSE(list.remove(7));
    ASSERT_EQ(list.entries().size(), 1u);
    list.add(10, 5);
    EXPECT_EQ(list.takeAll(), (std::vector<std::int32_t>{10, 9}));
    EXPECT_FALSE(list.active());
}

}  // namespace
}  // namespace diagrams::visual
