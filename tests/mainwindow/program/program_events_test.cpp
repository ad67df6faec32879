#include "mainwindow/program/program_events.h"

#include <gtest/gtest.h>

#include <cstring>

namespace mainwindow {
namespace {

TEST(ProgramEvents, RecordBytesAtTheirOffsets) {
    const events::EventRecord r = userActionRecord(user_action::kProgramStarted, -123456789, "Meier");
    const auto& b = r.bytes();
    ASSERT_EQ(b.size(), 893u);
    auto i32 = [&b](std::size_t at) {
        std::int32_t v;
        std::memcpy(&v, b.data() + at, 4);
        return v;
    };
    EXPECT_EQ(i32(0), 0);                 // the store gives the handle
    EXPECT_EQ(i32(4), -123456789);        // time
    EXPECT_EQ(b[8], 4);                   // channel text, String[20]
    EXPECT_EQ(std::memcmp(b.data() + 9, "n.A.", 4), 0);
    EXPECT_EQ(i32(347), -2145830400);     // no end time
    EXPECT_EQ(static_cast<std::uint32_t>(i32(357)), 0x876D3831u);  // validity
    EXPECT_EQ(b[607], 3);                 // user action
    EXPECT_EQ(b[608], 10);                // program started
    EXPECT_EQ(b[609], 5);                 // user, String[255]
    EXPECT_EQ(std::memcmp(b.data() + 610, "Meier", 5), 0);
    // Everything else is zero.
    std::size_t nonZero = 0;
    for (std::size_t i = 0; i < b.size(); ++i)
        nonZero += b[i] != 0;
    EXPECT_EQ(nonZero, 4u /*time*/ + 5u /*channel*/ + 3u /*end: 00 3a 19 80*/ + 4u /*tag*/ + 2u + 6u /*user*/);
    EXPECT_EQ(userActionRecord(user_action::kProgramEnded, 0, "").bytes()[608], 11);
}

}  // namespace
}  // namespace mainwindow
