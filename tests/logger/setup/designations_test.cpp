/*
 * Checks the text made from an address and a channel number. A negative address selects a letter
 * prefix, and the channel follows without its sign, padded to two digits; the device form adds
 * "IX" and the address only for the addresses above zero.
 */
#include "logger/setup/designations.h"

#include <gtest/gtest.h>

namespace logger::setup {
namespace {

TEST(Designations, ChannelsAndDerivedLines) {
    struct Case {
        std::int32_t address;
        std::int32_t channel;
        const char* channelString;
        const char* deviceChannelString;
    };
    // The two forms differ for -7 and -8: channel -2 is STD02 or T02 alone, but F02 in the device
    // form.
    const Case cases[] = {
        {7, 5, "M05", "IX7 M05"},    {3, 0, "M00", "IX3 M00"},  {12, 123, "M123", "IX12 M123"},
        {-5, -3, "S03", "S03"},      {-1, -12, "F12", "F12"},   {-3, -1, "A01", "A01"},
        {-4, -2, "PD02", "PD02"},    {-6, -4, "T04", "T04"},    {-7, -2, "STD02", "F02"},
        {-8, -2, "T02", "F02"},      {-10, -5, "PF05", "PF05"}, {-11, -6, "VC06", "VC06"},
        {-12, -7, "DES07", "DES07"}, {-13, -8, "LM08", "LM08"}, {-14, -100, "TS100", "TS100"},
        {-99, -3, "F03", "F03"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReturnChannelString(c.address, c.channel), c.channelString)
            << c.address << "/" << c.channel;
        EXPECT_EQ(ReturnDeviceChannelString(c.address, c.channel), c.deviceChannelString)
            << c.address << "/" << c.channel;
    }
}

}  // namespace
}  // namespace logger::setup
