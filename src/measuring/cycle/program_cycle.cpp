/*
 * Forwards each call to the logger library's shared settings object or time queue, so the cycle
 * controller can depend on the abstract interfaces alone. Nothing is cached here: a value set
 * elsewhere in the program is seen by the next getter call.
 */
#include "measuring/cycle/program_cycle.h"

#include "logger/protocol/clock_throttle.h"
#include "logger/setup/cycle_settings.h"

namespace measuring::cycle {

std::int32_t ProgramCycleSettings::getZyklusZeit() const {
    return logger::setup::Zyklus().getZyklusZeit();
}

std::int32_t ProgramCycleSettings::getAnfangsZeit() const {
    return logger::setup::Zyklus().getAnfangsZeit();
}

void ProgramCycleSettings::SetAnfangsZeit(std::int32_t time) {
    logger::setup::Zyklus().SetAnfangsZeit(time);
}

std::int32_t ProgramCycleSettings::getEndeZeit() const {
    return logger::setup::Zyklus().getEndeZeit();
}

void ProgramCycleSettings::SetEndeZeit(std::int32_t time) {
    logger::setup::Zyklus().SetEndeZeit(time);
}

std::int32_t ProgramCycleSettings::getRelEndeZeit() const {
    return logger::setup::Zyklus().getRelEndeZeit();
}

bool ProgramTimeQueue::isInQueue(std::int32_t cycleTime) const {
    return logger::protocol::timeQueue().isInQueue(cycleTime);
}

// TSteuer calls this after a step back of the wall clock; otherwise isInQueue() could keep the
// repeated times from being measured.
void ProgramTimeQueue::forgetTimes() {
    logger::protocol::timeQueue().Clear();
}

}  // namespace measuring::cycle
