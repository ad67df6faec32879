#pragma once
// The cycle controller's view of the program's cycle settings (`Zyklus`) and time queue
// (`timeQueue`) of the logger library.
//
// The settings object is shared by the main thread, which initialises the cycle, and the cycle
// thread, which reads start, end and cycle time on every tick; each of its values is atomic, so this
// view needs no lock of its own.

#include "measuring/services.h"

namespace measuring::cycle {

class ProgramCycleSettings final : public CycleSettings {
public:
    std::int32_t getZyklusZeit() const override;
    std::int32_t getAnfangsZeit() const override;
    void SetAnfangsZeit(std::int32_t time) override;
    std::int32_t getEndeZeit() const override;
    void SetEndeZeit(std::int32_t time) override;
    std::int32_t getRelEndeZeit() const override;
};

class ProgramTimeQueue final : public TimeQueue {
public:
    bool isInQueue(std::int32_t cycleTime) const override;
    void forgetTimes() override;
};

}  // namespace measuring::cycle
