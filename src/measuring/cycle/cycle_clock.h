#pragma once
// The clock of the cycle controller: the current local time on the system time scale and the held
// cycle time with which every sample of a cycle is stamped. The program uses the date/time service
// (TRlm); tests plug in a clock they set by hand.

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
};

// The date/time service of the program.
class RlmCycleClock final : public CycleClock {
public:
    std::int32_t now() override;
    void hold(std::int32_t time) override;
    std::int32_t held() override;
};

}  // namespace measuring::cycle
