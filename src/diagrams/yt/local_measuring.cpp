/*
 * Keeps the button state of one diagram: start() and end() bracket a measurement, and command()
 * moves between running, stopped and paused in between, driving the target as it goes. A pause
 * saves the window and sets a timer, and a restart or stop out of the pause puts that window back.
 * Nothing here fires by itself, so resumeWhenDue() has to be called repeatedly; it sends kRestart
 * through command(), so a timed resume takes the same path as a click.
 */
#include "diagrams/yt/local_measuring.h"

namespace diagrams {

void LocalMeasuring::start(LocalMeasuringTarget& target, bool startsStopped) {
    pauseTimer_.reset();
    if (startsStopped) {
        state_ = kStopped;
        target.setLinesRunning(false);
    } else {
        state_ = kRunning;
    }
}

void LocalMeasuring::end(LocalMeasuringTarget& target) {
    pauseTimer_.reset();
    state_ = kNone;
    target.setLinesRunning(true);
}

void LocalMeasuring::command(LocalMeasuringTarget& target, int tag) {
    if (state_ == kNone)
        return;
    switch (tag) {
        case kPause:
            // Pressing pause again while paused keeps the first deadline and the first saved
            // window.
            if (state_ != kPaused) {
                pauseTimer_.emplace(platform::secondsToTicks(kPauseSeconds));
                pausedWindow_ = target.window();
                state_ = kPaused;
            }
            break;
        case kRestart:
            target.dataCursorsOff();
            pauseTimer_.reset();
            // kPause does not touch the lines, so leaving it only restores the window; coming from
            // kStopped, the gap is recorded before the lines run again.
            if (state_ == kPaused)
                target.setWindow(pausedWindow_);
            else if (state_ != kRunning) {
                target.addGapToLines();
                target.setLinesRunning(true);
            }
            state_ = kRunning;
            break;
        case kStop:
            pauseTimer_.reset();
            if (state_ == kPaused)
                target.setWindow(pausedWindow_);
            if (state_ != kStopped)
                target.setLinesRunning(false);
            state_ = kStopped;
            break;
        case kClear:
            // The question is asked only when stopped, because && short-circuits; the repaint
            // follows even after a refusal.
            if (state_ == kStopped && target.confirmClear())
                target.clearLines();
            target.repaintDiagram();
            break;
        default:
            break;
    }
}

bool LocalMeasuring::resumeWhenDue(LocalMeasuringTarget& target) {
    if (!pauseTimer_ || !pauseTimer_->expired())
        return false;
    command(target, kRestart);
    pauseTimer_.reset();
    return true;
}

LocalMeasuring::Buttons LocalMeasuring::buttons(bool allowed) const {
    Buttons b;
    switch (state_) {
        case kRunning:
            b.restart = {allowed, true};
            b.pause = {allowed, false};
            break;
        case kStopped:
            b.restart = {allowed, false};
            b.stop = {false, true};
            b.clear = {allowed, false};
            b.pause = {false, false};
            break;
        case kPaused:
            b.restart = {allowed, false};
            b.pause = {allowed, true};
            break;
        default:
            break;
    }
    return b;
}

}  // namespace diagrams
