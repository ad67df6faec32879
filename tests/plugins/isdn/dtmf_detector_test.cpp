/*
 * Feeds computed tones to the DTMF detector one sample at a time and checks which key it reports
 * and at which sample. tones makes the signal and feed passes it on, collecting the reports. Both
 * use a running index that the test owns: it numbers the samples across several feeds and lets a
 * later tone start at the right phase. Each test starts with a fresh detector, because the
 * detector remembers the last key.
 */
#include "plugins/isdn/dtmf_detector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace plugins::isdn {
namespace {

// Row r and column c give key number r * 4 + c: 770 and 1336 Hz are r = 1 and c = 1, so entry 5 of
// kDtmfKeys, the key 5.
constexpr int kRows[] = {697, 770, 852, 941};
constexpr int kColumns[] = {1209, 1336, 1477, 1633};

// A sum of sine tones at 8000 samples per second, each of the given amplitude, continuing the phase
// from sample start.
std::vector<std::int16_t> tones(const std::vector<int>& frequencies, int samples, long start = 0,
                                double amplitude = 8000) {
    std::vector<std::int16_t> out(samples);
    for (int n = 0; n < samples; ++n) {
        double v = 0;
        for (int f : frequencies) {
            // The sum must fit 16 bits: three tones at the default amplitude reach at most 24000,
            // below the limit of 32767.
            v += amplitude * std::sin(2 * std::numbers::pi * f * static_cast<double>(start + n) / 8000.0);
        }
        out[n] = static_cast<std::int16_t>(std::lround(v));
    }
    return out;
}

struct Hit {
    long sample;
    char key;
};

// Feeds samples and collects every reported key with the index (from the detector's start) of the
// sample that reported it.
std::vector<Hit> feed(TDTMFDetector& d, const std::vector<std::int16_t>& samples, long& index) {
    std::vector<Hit> hits;
    for (auto s : samples) {
        const char k = d.Detect(s);
        if (k != '\0') {
            hits.push_back({index, k});
        }
        // Counted for silent samples too, so the next feed goes on with the right number.
        ++index;
    }
    return hits;
}

TEST(DTMFDetector, KeyOneOnceAtTheFifthWindowEndNothingWhileHeldAgainAfterSilence) {
    TDTMFDetector d;
    long index = 0;
    // Windows end at samples 101, 202, 303, 404, 505 (counted from 1): the fifth is index 504.
    auto hits = feed(d, tones({697, 1209}, 8000), index);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].key, '1');
    EXPECT_EQ(hits[0].sample, 504);
    // 250 ms of silence forgets the key; the next tone is reported once more.
    EXPECT_TRUE(feed(d, std::vector<std::int16_t>(2100, 0), index).empty());
    hits = feed(d, tones({697, 1209}, 4000, index), index);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].key, '1');
}

TEST(DTMFDetector, AShortGapDoesNotRepeatAHeldKeyButAnotherKeyIsReportedAtOnce) {
    TDTMFDetector d;
    long index = 0;
    ASSERT_EQ(feed(d, tones({697, 1209}, 1000), index).size(), 1u);
    // 400 samples are 50 ms, too short to forget the key, so the same tone afterwards still counts
    // as held. A different pair needs no silence before it.
    EXPECT_TRUE(feed(d, std::vector<std::int16_t>(400, 0), index).empty());
    EXPECT_TRUE(feed(d, tones({697, 1209}, 2000, index), index).empty());
    const auto hits = feed(d, tones({770, 1336}, 2000, index), index);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].key, '5');
}

TEST(DTMFDetector, AllSixteenKeys) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            TDTMFDetector d;
            long index = 0;
            const auto hits = feed(d, tones({kRows[r], kColumns[c]}, 2000), index);
            const char expected = kDtmfKeys[r * 4 + c];
            SCOPED_TRACE(std::string(1, expected));
            ASSERT_EQ(hits.size(), 1u);
            EXPECT_EQ(hits[0].key, expected);
            EXPECT_EQ(hits[0].sample, 504);
        }
    }
}

// A key needs exactly one row tone and one column tone. The empty list adds up to zero samples and
// stands for silence.
TEST(DTMFDetector, NoKeyForThreeTonesTwoRowTonesOneToneOrSilence) {
    const std::vector<std::vector<int>> cases = {
        {697, 770, 1209}, {697, 1209, 1336}, {697, 770}, {1209, 1477}, {941}, {}};
    for (const auto& c : cases) {
        TDTMFDetector d;
        long index = 0;
        SCOPED_TRACE(c.size());
        EXPECT_TRUE(feed(d, tones(c, 4000), index).empty());
    }
}

// The second tone follows without any silence; without Reset it would count as the same key still
// held and give no report.
TEST(DTMFDetector, ResetForgetsTheLastKey) {
    TDTMFDetector d;
    long index = 0;
    ASSERT_EQ(feed(d, tones({941, 1477}, 1000), index).size(), 1u);
    d.Reset();
    index = 0;
    const auto hits = feed(d, tones({941, 1477}, 1000), index);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].key, '#');
}

}  // namespace
}  // namespace plugins::isdn
