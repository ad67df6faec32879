/*
 * Forwards registrations and runs to three separate handler lists, for the work before, on and
 * after a cycle, and hands out keys for them. The caller decides when each list runs.
 */
#include "measuring/cycle/cycle_calls.h"

#include <atomic>

namespace measuring::cycle {

namespace {
constexpr auto kReplace = OnExistingKey::Replace;
}  // namespace

void tCycleCallClass::addBeforeCycle(std::int32_t key, Handler handler) {
    before_.add(key, std::move(handler), kReplace);
}
void tCycleCallClass::addOnCycle(std::int32_t key, Handler handler) {
    on_.add(key, std::move(handler), kReplace);
}
void tCycleCallClass::addAfterCycle(std::int32_t key, Handler handler) {
    after_.add(key, std::move(handler), kReplace);
}

void tCycleCallClass::RunBeforeCycle() {
    // Handlers receive this registry, so they can change registrations through it.
    before_.callBackward(*this);
}
void tCycleCallClass::RunOnCycle() {
    on_.callBackward(*this);
}
void tCycleCallClass::RunAfterCycle() {
    after_.callBackward(*this);
}

std::int32_t CycleCallHandle() {
    static std::atomic<std::int32_t> next{100000};
    // The atomic increment gives two threads asking at once different keys.
    return next++;
}

tCycleCallClass& CycleCallClass() {
    static tCycleCallClass registry;
    return registry;
}

}  // namespace measuring::cycle
