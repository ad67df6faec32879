#pragma once
// How often the loggers' clocks are set from the PC clock (`TLastTimeSet`), and the queue of measured
// cycle times (`TTimeQueue`) with which the cycle controller avoids measuring one cycle time twice.

#include <cstdint>
#include <deque>
#include <mutex>

namespace logger::protocol {

// The clocks may be set again once TIMESYNC x 4600 s have passed since the last setting; [ZEIT]
// TIMESYNC 0 switches automatic setting off; an explicit setting passes once through the one-shot flag.
class TLastTimeSet {
public:
    static constexpr std::int32_t kSecondsPerUnit = 4600;

    // The one instance of the program.
    static TLastTimeSet& LastTimeSet();

    // The normal rule: true (and now stored as the last setting) when the one-shot flag is set (it is
    // cleared), when nothing was set yet, or when the interval has passed; false when TIMESYNC is 0.
    bool CouldSetNext(std::int32_t now);
    // The same test without the one-shot flag and without storing anything (the online rule).
    bool MultiCouldSetNext(std::int32_t now) const;
    void SetOneShotThrough(bool flag);

    // A setting that CouldSetNext let through failed: the last setting time goes back to what it was,
    // so that the next cycle tries again instead of waiting the whole interval.
    void RevertLastSetting();

    // For tests: the instance starts afresh.
    void resetForTesting();
    // Interval units; the kept [ZEIT] TIMESYNC (default 6) unless a test set them.
    void setTimeSyncForTesting(int units);

private:
    TLastTimeSet() = default;
    int timeSync() const;

    mutable std::mutex lock_;
    std::int32_t last_;
    std::int32_t previous_;
    bool oneShot_ = false;
    int testTimeSync_ = -1;
};

// First-in first-out queue of measured cycle times, at most 3601 of them.
class TTimeQueue {
public:
    static constexpr std::size_t kKeep = 3600;

    void PushTime(std::int32_t time);
    bool isInQueue(std::int32_t time) const;
    void Start() { Clear(); }
    void Beende() { Clear(); }
    void Clear();
    std::size_t size() const;

private:
    mutable std::mutex lock_;
    std::deque<std::int32_t> times_;
};

// The program's queue, created on first use.
TTimeQueue& timeQueue();

}  // namespace logger::protocol
