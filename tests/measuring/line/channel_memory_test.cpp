// Decoding the binary channel memory of a read-out.
#include "measuring/line/channel_memory.h"
#include "measuring/local_time_fixture.h"

#include "foundation/time/rlm.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace ft = foundation::time;
using namespace measuring::line;

namespace {

using measuring::testing::onMarch5;

// Builds a channel memory word by word.
struct Memory {
    QByteArray bytes;
    // Writes the start of a segment: marker, date, time of day down to hundredths of a second,
    // interval in milliseconds and 10 filler bytes, 32 bytes in all. The date and time texts must
    // have 8 characters, since that many bytes are copied from them.
    Memory& header(const char* date, const char* time, std::int32_t interval, std::uint16_t marker = 0xFFFF) {
        word(marker);
        bytes += QByteArray(date, 8);
        bytes += QByteArray(time, 8);
        bytes += QByteArray(reinterpret_cast<const char*>(&interval), 4);
        bytes += QByteArray(10, '\0');
        return *this;
    }
    Memory& word(std::uint16_t w) {
        bytes += QByteArray(reinterpret_cast<const char*>(&w), 2);
        return *this;
    }
    Memory& words(std::initializer_list<std::uint16_t> ws) {
        for (std::uint16_t w : ws) {
            word(w);
        }
        return *this;
    }
};

// The decoder does not read dates itself but calls the function it is given, here the program's
// own text conversion.
std::int32_t parse(const QString& text) {
    return ft::rlm().MAkeLongFromString(text);
}

// Words are values on the range 0 .. 65520.
const ChannelMemoryFormat kValues{1, 0.0f, 65520.0f};

// With the default format a word and its value are the same number, so the tests can compare
// results with the words they put in.
std::vector<ChannelMemorySample> decode(const Memory& m, const ChannelMemoryFormat& format = kValues,
                                        const ChannelMemoryFilter& filter = {}) {
    return decodeChannelMemory(m.bytes, format, filter, parse);
}

// A sample time reduced to what the tests compare; stamps() puts -1 in ms for a sample without
// milliseconds, which keeps it distinct from one at exactly 0 ms.
struct Stamp {
    std::int32_t time;
    std::int32_t ms;
    bool operator==(const Stamp&) const = default;
};

std::vector<Stamp> stamps(const std::vector<ChannelMemorySample>& samples) {
    std::vector<Stamp> out;
    for (const auto& s : samples) {
        out.push_back({s.time, s.hasMs ? s.ms : -1});
    }
    return out;
}

TEST(ChannelMemory, SampleTimesFollowTheIntervalExactly) {
    const std::int32_t noon = onMarch5(12, 0, 0);
    struct Case {
        const char* name;
        const char* time;
        std::int32_t interval;
        std::vector<Stamp> expected;
    };
    // An interval that is not a whole number of seconds gives milliseconds on every sample, even
    // where they are 0. The third case has whole seconds, so the .50 of the start time is dropped
    // as well.
    const Case cases[] = {
        {"500 ms from .50", "12000050", 500, {{noon, 500}, {noon + 1, 0}, {noon + 1, 500}}},
        {"1500 ms in steps of 1.5 s", "12000000", 1500, {{noon, 0}, {noon + 1, 500}, {noon + 3, 0}}},
        {"whole seconds from the second", "12000050", 2000, {{noon, -1}, {noon + 2, -1}, {noon + 4, -1}}},
    };
    for (const Case& c : cases) {
        Memory m;
        m.header("20240305", c.time, c.interval).words({1, 2, 3});
        EXPECT_EQ(stamps(decode(m)), c.expected) << c.name;
    }
}

TEST(ChannelMemory, EmptySamplesEndWordsAndSegments) {
    const std::int32_t noon = onMarch5(12, 0, 0);
    Memory m;
    // 0xFFFC is an empty sample: it gives no output but uses up its interval, so 30 lands at noon
    // + 2. 0xFFFD ends the segment, so 50 is skipped. 0xFFFE opens a segment just as 0xFFFF does.
    m.words({7, 7})  // before the first header: skipped
        .header("20240305", "12000000", 1000)
        .words({10, 0xFFFC, 30})
        .header("20240305", "13000000", 60000, 0xFFFE)
        .words({40, 0xFFFD, 50});
    const auto samples = decode(m);
    ASSERT_EQ(samples.size(), 3u);
    EXPECT_EQ(stamps(samples), (std::vector<Stamp>{{noon, -1}, {noon + 2, -1}, {onMarch5(13, 0, 0), -1}}));
    EXPECT_EQ(samples[0].values.value, 10);
    EXPECT_EQ(samples[1].values.value, 30);
    EXPECT_EQ(samples[2].values.value, 40);

    Memory bad;  // a header that does not parse: its samples are skipped, the next segment is read
    bad.header("2024xx05", "12000000", 1000).words({1, 2}).header("20240305", "12000000", 1000).words({3});
    ASSERT_EQ(decode(bad).size(), 1u);
    EXPECT_EQ(decode(bad)[0].values.value, 3);
}

TEST(ChannelMemory, StorageModesGiveOneToThreeWords) {
    Memory m;
    m.header("20240305", "12000000", 1000).words({1, 2, 3, 4, 5, 6});
    // Mode 7 takes three words a sample in the order minimum, maximum, value, so six words make
    // two samples and the second begins at word 4.
    const auto three = decode(m, {7, 0.0f, 65520.0f});
    ASSERT_EQ(three.size(), 2u);
    EXPECT_EQ(three[1].values.minimum, 4);
    EXPECT_EQ(three[1].values.maximum, 5);
    EXPECT_EQ(three[1].values.value, 6);
    const auto two = decode(m, {10, 0.0f, 65520.0f});  // maximum and value
    ASSERT_EQ(two.size(), 3u);
    EXPECT_EQ(two[0].values.maximum, 1);
    EXPECT_EQ(two[0].values.value, 2);
    // A part that the mode does not store comes back as the missing value, not as 0.
    EXPECT_EQ(two[0].values.minimum, ft::kNoValue);
    // Mode 0 stores no words at all, so there is nothing to decode.
    EXPECT_TRUE(decode(m, {0, 0.0f, 65520.0f}).empty());
}

TEST(ChannelMemory, FromTimeAndNewestSampleFilters) {
    Memory seconds;
    // The samples lie at 09:59:58, :59, 10:00:00 and :01. The from time is inclusive, so two
    // remain.
    seconds.header("20240305", "09595800", 1000).words({1, 2, 3, 4});
    const auto kept = decode(seconds, kValues, {onMarch5(10, 0, 0), ft::kInvalidTime, 0});
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].time, onMarch5(10, 0, 0));

    Memory ms;
    ms.header("20240305", "12000000", 250).words({1, 2, 3, 4, 5});
    // The newest known sample is 12:00:00.500. Of the steps .000, .250, .500, .750 and 1.000 only
    // those after it are kept; the equal one is dropped because it is already there.
    const auto later = decode(ms, kValues, {ft::kInvalidTime, onMarch5(12, 0, 0), 500});
    EXPECT_EQ(stamps(later), (std::vector<Stamp>{{onMarch5(12, 0, 0), 750}, {onMarch5(12, 0, 1), 0}}));
}

}  // namespace
