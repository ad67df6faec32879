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

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace measuring::cycle {

class tCycleCallClass {
public:
    using Handler = std::function<void(tCycleCallClass& sender)>;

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
    struct Entry;
    using List = std::vector<std::shared_ptr<Entry>>;

    void add(List& list, std::int32_t key, Handler handler);
    void run(const List& list);

    std::mutex lock_;
    List before_;
    List on_;
    List after_;
};

// A fresh callback key: 100000, 100001, ... (any thread).
std::int32_t CycleCallHandle();

// The program's one registry, created on first use.
tCycleCallClass& CycleCallClass();

}  // namespace measuring::cycle
