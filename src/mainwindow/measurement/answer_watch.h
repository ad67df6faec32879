#pragma once
// Whether the loggers of each online network answer, cycle by cycle. The first cycle in which a
// network's loggers give no answer at all and the first one in which they answer again are each logged
// once, the second with the span of the silence; a dead line does not fill the log cycle by cycle.
// Cycles that the cycle controller skips while a network is silent (a cycle of time-outs outlasts the
// cycle time) belong to that silence: they are counted into its closing line instead of being logged
// one by one, and its span reaches to the last of them, so that span and count tell of the same cycles.
// Cycles skipped while the loggers still answer (a noisy line, a starved thread) make one run of skips:
// its first skip is logged once, and the run's span and count once, when whole cycles have run again for
// a while or the measurement ends.
//
// Cycle thread (the verdicts and the skipped cycles); the lines go to the log through the caller's
// function, on the thread that notes.

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>

namespace logger::protocol {
class TTransfer;
}

namespace mainwindow {

// Measures one online network in the cycle: its loggers (measure) when the network answers the
// availability question (or the question is off), else no value for each of its lines (noValues). Tells
// whether the loggers answered, for AnswerWatch::note: a logger whose every reply failed its check is
// not heard, as a silent one is not.
std::optional<bool> measureNetwork(logger::protocol::TTransfer& engine, const std::function<void()>& measure,
                                   const std::function<void()>& noValues);

// The log line of cycles skipped from first to last (count of them), in the singular for one.
QString skippedCyclesLine(std::int32_t first, std::int32_t last, std::int32_t count,
                          const std::function<QString(std::int32_t time)>& timeText);

// The line naming the grid points of the cycle time (0: each second) from the first one not earlier than
// from to the last one before firstMeasured: the cycles that a measurement starting late missed. None when
// no grid point lies between.
std::optional<QString> missedCyclesLine(std::int32_t from, std::int32_t firstMeasured, std::int32_t cycle,
                                        const std::function<QString(std::int32_t time)>& timeText);

class AnswerWatch {
public:
    using Log = std::function<void(const QString& line)>;
    // Formats a time for the log lines (dd.mm.yyyy hh:nn:ss in the program).
    using TimeText = std::function<QString(std::int32_t time)>;

    AnswerWatch(Log log, TimeText timeText) : log_(std::move(log)), timeText_(std::move(timeText)) {}

    // A measurement starts: nothing is silent.
    void reset();
    // The network's verdict in the cycle of cycleTime: its loggers answered (true), none of those asked
    // answered (false), or nothing tells (no logger was asked, the cycle was stopped).
    void note(const QString& network, std::optional<bool> answered, std::int32_t cycleTime);
    // Skipped cycles from first to last (count of them): counted into a silence, else into the run of skips,
    // whose start is logged.
    void takeSkipped(std::int32_t first, std::int32_t last, std::int32_t count);
    // A cycle ran whole: after kWholeCyclesEndingSkips of them in a row the run of skips is logged as ended.
    void cycleRan();
    // The measurement ends: a run of skips still open is logged as ended.
    void endSkips();

    static constexpr int kWholeCyclesEndingSkips = 10;

private:
    struct Silence {
        std::int32_t from = 0;
        std::int32_t last = 0;
        std::int32_t skipped = 0;
    };

    struct Skips {
        std::int32_t from = 0;
        std::int32_t last = 0;
        std::int32_t count = 0;
        int wholeCyclesSince = 0;
    };
    std::optional<QString> endSkipsLocked();

    Log log_;
    TimeText timeText_;
    std::mutex lock_;
    std::map<QString, Silence> silent_;
    std::optional<Skips> skips_;
};

}  // namespace mainwindow
