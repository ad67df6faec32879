#pragma once
// The program-wide registry of cycle callbacks: work that other parts (the particle pump control, the
// central actuators) hang before, on and after every measuring cycle under integer keys.
//
// Three lists, each its own key space. Registering a key that is in the list replaces its handler in
// place (the run order stays); registering an empty handler removes the key; a missing key is no
// error. A run calls the entries from the last registered to the first.
//
// Threads: owners register on the main thread while the cycle thread runs the lists. A run works on
// a copy of the list taken under the registry's lock and calls no handler while holding it, so a
// handler may register or remove callbacks. An entry replaced or removed during a run is skipped if
// the run has not reached it yet; a handler that has already started finishes. An owner therefore
// removes its keys before it frees what its handlers use, and must not free it while a cycle may be
// inside the handler.

#include "measuring/keyed_handlers.h"

#include <cstdint>
#include <functional>

namespace measuring::cycle {

class tCycleCallClass {
public:
    using Handler = KeyedHandlers<tCycleCallClass&>::Handler;

    tCycleCallClass() = default;
    tCycleCallClass(const tCycleCallClass&) = delete;
    tCycleCallClass& operator=(const tCycleCallClass&) = delete;

    void addBeforeCycle(std::int32_t key, Handler handler);
    void addOnCycle(std::int32_t key, Handler handler);
    void addAfterCycle(std::int32_t key, Handler handler);

    void RunBeforeCycle();
    void RunOnCycle();
    void RunAfterCycle();

private:
    KeyedHandlers<tCycleCallClass&> before_;
    KeyedHandlers<tCycleCallClass&> on_;
    KeyedHandlers<tCycleCallClass&> after_;
};

// A fresh callback key: 100000, 100001, ... (any thread).
std::int32_t CycleCallHandle();

// The program's one registry, created on first use.
tCycleCallClass& CycleCallClass();

}  // namespace measuring::cycle
