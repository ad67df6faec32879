#pragma once
// The clock of the cycle controller: the current local time on the system time scale, the held
// cycle time with which every sample of a cycle is stamped, and a monotonic clock on which intervals
// are measured, so that someone setting the wall clock (or a daylight-saving change of the local time)
// is told from time passing. The program uses the date/time service (TRlm) and the steady clock;
// tests plug in a clock they set by hand.

#include <cstdint>

namespace measuring::cycle {

class CycleClock {
public:
    virtual ~CycleClock() = default;
    // Current local time in whole seconds (`TRlm.GMD`).
    virtual std::int32_t now() = 0;
    // Holds the cycle's time (`TRlm.Set_GMD`) ...
    virtual void hold(std::int32_t time) = 0;
    // ... which the measuring code reads back (`TRlm.GetTimeHolded`).
    virtual std::int32_t held() = 0;
    // Milliseconds on a clock that nobody sets; only differences count.
    virtual std::int64_t monotonicMs() = 0;
};

// The date/time service of the program.
class RlmCycleClock final : public CycleClock {
public:
    std::int32_t now() override;
    void hold(std::int32_t time) override;
    std::int32_t held() override;
    std::int64_t monotonicMs() override;
};

}  // namespace measuring::cycle
