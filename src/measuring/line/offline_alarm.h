#pragma once
// `TStateClass`: the limit checks of samples that arrive from a logger's memory, long after they
// were measured. A small state machine per line finds the episodes of limit violations and sensor
// breaks in the new samples and writes one event per episode into the event store (the caller holds
// the store in mass-insert mode). A second machine checks the pre-limits when that is switched on.
// Main thread, for the life of one read-out.

#include <cstdint>

namespace measuring::line {

class TDLine;

class TStateClass {
public:
    // Episode states.
    enum : std::uint8_t { kNone = 0, kBelowPending, kAbovePending, kBelow, kAbove, kBroken };
    // Classes of a sample.
    enum : std::uint8_t { kNormal = 0, kGWMin, kGWMax, kSensBroken };

    explicit TStateClass(TDLine& line);

    void SetIstVorAlarm(std::uint8_t flag);
    // Evaluates the sample when it is later than the line's last sample at creation.
    void SetValueAndTime(std::int32_t time, double value);
    // Writes an established episode and starts over.
    void EventRunEnde();

    std::uint8_t EventState() const { return EventState_; }
    std::int32_t Delay() const { return Delay_; }

private:
    void SetCurrentState();
    void RunCSNormal();
    void RunCSGWMin();
    void RunCSGWMax();
    void RunCSSensBroken();
    // Below or above a limit: pending/violated are this side's states, the other two the opposite's.
    void runLimitState(std::uint8_t pending, std::uint8_t violated, std::uint8_t otherPending,
                       std::uint8_t otherViolated);
    // The limits in force: the pre-limits for a pre-alarm, the limits otherwise.
    void limits(double& lower, double& upper) const;
    void startEpisode(std::uint8_t state);
    void dropEpisode();
    void runEvent();

    std::int32_t Start_;
    std::int32_t Ende_;
    std::uint8_t EventState_ = kNone;
    TDLine& Line_;
    double Value_;
    std::int32_t Time_;
    std::uint8_t CurrentState_ = kNormal;
    std::int32_t LastTime_;
    std::int32_t Delay_;
    double EpisodeValue_;
    std::uint8_t IsVorAlarm_ = 0;
};

}  // namespace measuring::line
