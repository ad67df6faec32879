#pragma once
// The local measuring buttons of a Y/t diagram (restart, stop, clear, pause): with them an operator
// stops, clears, pauses and restarts the display of one diagram while the measurement goes on. A
// pause freezes the picture and resumes by itself after 10 seconds on the program's tick clock
// (platform/tick_clock.h; tests move a manual clock). Main thread.

#include "diagrams/yt/yt_follow.h"
#include "platform/tick_clock.h"

#include <cstdint>
#include <optional>

namespace diagrams {

// What the buttons do to their diagram.
class LocalMeasuringTarget {
public:
    virtual ~LocalMeasuringTarget() = default;
    virtual TimeWindow window() const = 0;
    // Moves the time window and repaints.
    virtual void setWindow(TimeWindow window) = 0;
    // Every line records a gap sample, so the curve is not joined across a stop.
    virtual void addGapToLines() = 0;
    // Running: every line takes the diagram's local cycle; stopped: -1.
    virtual void setLinesRunning(bool running) = 0;
    // Asks before the data of the diagram's lines are deleted.
    virtual bool confirmClear() = 0;
    virtual void clearLines() = 0;
    virtual void dataCursorsOff() = 0;
    virtual void repaintDiagram() = 0;
};

class LocalMeasuring {
public:
    enum State : std::uint8_t { kNone = 0, kRunning = 1, kStopped = 2, kPaused = 3 };
    enum Tag : int { kRestart = 120, kStop = 121, kClear = 122, kPause = 123 };
    static constexpr std::int32_t kPauseSeconds = 10;

    State state() const { return state_; }
    bool paused() const { return state_ == kPaused; }
    TimeWindow pausedWindow() const { return pausedWindow_; }
    void setPausedWindow(TimeWindow w) { pausedWindow_ = w; }

    // Measurement start: stopped when the diagram says it starts stopped (its lines then take no
    // local cycle), else running.
    void start(LocalMeasuringTarget& target, bool startsStopped);
    // Measurement end: no state; the lines run on the diagram's cycle.
    void end(LocalMeasuringTarget& target);
    // A button's command (only while a measurement runs).
    void command(LocalMeasuringTarget& target, int tag);
    // The pause has run out: restart as if clicked. True when it did.
    bool resumeWhenDue(LocalMeasuringTarget& target);

    struct Button {
        bool enabled = false;
        bool down = false;
        bool operator==(const Button&) const = default;
    };
    struct Buttons {
        Button restart, stop, clear, pause;
        bool operator==(const Buttons&) const = default;
    };
    // allowed: the system is open and the user may operate.
    Buttons buttons(bool allowed) const;

private:
    State state_ = kNone;
    TimeWindow pausedWindow_{};
    std::optional<platform::TickTimer> pauseTimer_;
};

}  // namespace diagrams
