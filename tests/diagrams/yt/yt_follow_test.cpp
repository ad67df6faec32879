// The arithmetic of a Y/t diagram that follows new samples and scales itself, and the local
// measuring buttons on a clock that the test moves.
#include "diagrams/yt/yt_follow.h"
#include "diagrams/yt/local_measuring.h"
#include "diagrams/yt/yt_record.h"

#include <gtest/gtest.h>

#include <vector>

using namespace diagrams;

// Checks the arithmetic that moves a time window or value range after new samples, then the states
// of local measuring. windowFollowing, trackedRange and autoRange return an empty optional when
// the window or range is to stay as it is. LocalMeasuring holds the state and acts on the diagram
// through a target, so a fake that logs calls as words shows what a command did and in what order.
// A pause ends by time, so its test installs a clock it can advance.
TEST(YtFollow, TheWindowJumpsByHalfItsLengthOnlyPastItsEnd) {
    EXPECT_EQ(windowAtFirstSample({0, 600}, 5000), (TimeWindow{5000, 5600}));
    struct Case {
        TimeWindow window;
        std::int32_t last;
        std::optional<TimeWindow> expected;
    };
    // A jump puts the last sample in the middle: 5601 with half a length of 300 gives 5301 to
    // 5901. With an odd length of 601 both ends use 300, so the window shrinks to 600.
    const Case cases[] = {
        {{5000, 5600}, 5300, std::nullopt},           {{5000, 5600}, 5600, std::nullopt},
        {{5000, 5600}, 5601, TimeWindow{5301, 5901}}, {{5000, 5600}, 9000, TimeWindow{8700, 9300}},
        {{0, 601}, 700, TimeWindow{400, 1000}},  // half of an odd length is cut
    };
    for (const Case& c : cases)
        EXPECT_EQ(windowFollowing(c.window, c.last), c.expected) << c.last;
}

TEST(YtFollow, TrackingAutomaticRangeAndWindowEnd) {
    struct Track {
        ValueRange current;
        double v;
        bool shared;
        std::optional<ValueRange> expected;
    };
    // A shared range is only widened, so -7 turns 0..100 into -20..100; an unshared one is
    // replaced by the rounded band around the value, -20..0.
    const Track tracks[] = {
        {{0, 100}, 103, false, ValueRange{90, 110}},  // 98..108 rounded outwards
        {{0, 100}, 103, true, ValueRange{0, 110}},   {{0, 100}, 50, false, std::nullopt},
        {{0, 100}, -7, false, ValueRange{-20, 0}},  // -12..-2
        {{0, 100}, -7, true, ValueRange{-20, 100}},  {{0, 100}, kNoValue, false, std::nullopt},
    };
    for (const Track& t : tracks)
        EXPECT_EQ(trackedRange(t.current, t.v, 5, t.shared, 10), t.expected) << t.v << " " << t.shared;

    EXPECT_EQ(autoRange({0, 100}, 3.2, 7.9, 2), (ValueRange{2, 8}));
    // 4 is already a multiple of 2, so rounding alone would leave a range of no height; one step
    // is added on each side.
    EXPECT_EQ(autoRange({0, 100}, 4.0, 4.0, 2), (ValueRange{2, 6}));
    EXPECT_EQ(autoRange({0, 100}, kNoValue, 77, 10), (ValueRange{0, 80}))
        << "no minimum keeps the lower bound";
    EXPECT_EQ(autoRange({2, 8}, 3.2, 7.9, 2), std::nullopt);
    EXPECT_EQ(roundedRange({0, 100}, {kNoValue, 5}, 10), std::nullopt);

    EXPECT_EQ(autoWindowEnd(1000, true, 10), 1050);
    EXPECT_EQ(autoWindowEnd(1000, false, 10), 1000);
}

namespace {

// Logs calls in order for comparison with an expected list. The window w is public so that a test
// can move it without leaving an entry, and dataCursorsOff leaves none either.
class FakeLocalTarget final : public LocalMeasuringTarget {
public:
    TimeWindow w{0, 600};
    std::vector<std::string> calls;
    bool answer = true;
    TimeWindow window() const override { return w; }
    void setWindow(TimeWindow next) override {
        w = next;
        calls.push_back("window " + std::to_string(next.from));
    }
    void addGapToLines() override { calls.push_back("gap"); }
    void setLinesRunning(bool running) override { calls.push_back(running ? "run" : "halt"); }
    bool confirmClear() override {
        calls.push_back("ask");
        return answer;
    }
    void clearLines() override { calls.push_back("clear"); }
    void dataCursorsOff() override {}
    void repaintDiagram() override { calls.push_back("repaint"); }
};

// Installs its clock for the length of a scope. The destructor withdraws the pointer before the
// member is destroyed, also when a failed ASSERT leaves the test early.
class ScopedManualClock {
public:
    ScopedManualClock() { platform::setTickClock(&clock); }
    ~ScopedManualClock() { platform::setTickClock(nullptr); }
    platform::ManualTickClock clock;
};

}  // namespace

TEST(LocalMeasuring, PauseResumesAfterTenSecondsOnTheClock) {
    ScopedManualClock clock;
    FakeLocalTarget t;
    LocalMeasuring m;
    m.start(t, false);
    EXPECT_EQ(m.state(), LocalMeasuring::kRunning);
    t.w = {100, 700};
    m.command(t, LocalMeasuring::kPause);
    EXPECT_EQ(m.state(), LocalMeasuring::kPaused);
    EXPECT_EQ(m.pausedWindow(), (TimeWindow{100, 700}));
    m.setPausedWindow({900, 1500});  // the data moved on meanwhile
    // This stops one tick short of ten seconds after the pause command, and the next advance goes
    // one tick past it.
    clock.clock.advance(platform::secondsToTicks(10) - 1);
    EXPECT_FALSE(m.resumeWhenDue(t));
    clock.clock.advance(2);
    EXPECT_TRUE(m.resumeWhenDue(t));
    EXPECT_EQ(m.state(), LocalMeasuring::kRunning);
    EXPECT_EQ(t.w, (TimeWindow{900, 1500})) << "resuming jumps to the window that followed the data";
    EXPECT_FALSE(m.resumeWhenDue(t)) << "the timer is stopped";
}

TEST(LocalMeasuring, StopRestartAndClearFollowTheStates) {
    FakeLocalTarget t;
    LocalMeasuring m;
    m.command(t, LocalMeasuring::kStop);
    EXPECT_EQ(m.state(), LocalMeasuring::kNone) << "no commands outside a measurement";
    m.start(t, true);
    EXPECT_EQ(m.state(), LocalMeasuring::kStopped);
    EXPECT_EQ(t.calls, (std::vector<std::string>{"halt"}));
    t.calls.clear();
    m.command(t, LocalMeasuring::kRestart);
    EXPECT_EQ(t.calls, (std::vector<std::string>{"gap", "run"})) << "one gap per line, then running";
    t.calls.clear();
    m.command(t, LocalMeasuring::kClear);
    EXPECT_EQ(t.calls, (std::vector<std::string>{"repaint"})) << "clear while running only repaints";
    t.calls.clear();
    m.command(t, LocalMeasuring::kStop);
    m.command(t, LocalMeasuring::kStop);
    EXPECT_EQ(t.calls, (std::vector<std::string>{"halt"})) << "a second stop changes nothing";
    t.calls.clear();
    // A refused question leaves the lines alone but still repaints, hence ask, repaint before ask,
    // clear, repaint in the joint list below.
    t.answer = false;
    m.command(t, LocalMeasuring::kClear);
    t.answer = true;
    m.command(t, LocalMeasuring::kClear);
    EXPECT_EQ(t.calls, (std::vector<std::string>{"ask", "repaint", "ask", "clear", "repaint"}));

    using B = LocalMeasuring::Button;
    EXPECT_EQ(m.buttons(true),
              (LocalMeasuring::Buttons{B{true, false}, B{false, true}, B{true, false}, B{}}));
    EXPECT_EQ(m.buttons(false).restart, (B{false, false}));
    m.command(t, LocalMeasuring::kPause);
    EXPECT_EQ(m.buttons(true), (LocalMeasuring::Buttons{B{true, false}, B{}, B{}, B{true, true}}));
    // The lines were halted by the earlier stop; ending the measurement sets them running again.
    m.end(t);
    EXPECT_EQ(m.state(), LocalMeasuring::kNone);
    EXPECT_EQ(t.calls.back(), "run");
}
