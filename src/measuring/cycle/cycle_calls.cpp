#include "measuring/cycle/cycle_calls.h"

#include <atomic>

namespace measuring::cycle {

struct tCycleCallClass::Entry {
    Entry(std::int32_t k, Handler h) : key(k), handler(std::move(h)) {}
    const std::int32_t key;
    const Handler handler;
    std::atomic<bool> dropped{false};  // replaced or removed while a run may hold this entry
};

void tCycleCallClass::add(List& list, std::int32_t key, Handler handler) {
    std::lock_guard guard(lock_);
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if ((*it)->key != key) {
            continue;
        }
        (*it)->dropped = true;
        if (handler) {
            *it = std::make_shared<Entry>(key, std::move(handler));
        } else {
            list.erase(std::next(it).base());
        }
        return;
    }
    if (handler) {
        list.push_back(std::make_shared<Entry>(key, std::move(handler)));
    }
}

void tCycleCallClass::run(const List& list) {
    List copy;
    {
        std::lock_guard guard(lock_);
        copy = list;
    }
    for (auto it = copy.rbegin(); it != copy.rend(); ++it) {
        if (!(*it)->dropped) {
            (*it)->handler(*this);
        }
    }
}

void tCycleCallClass::addBeforeCycle(std::int32_t key, Handler handler) {
    add(before_, key, std::move(handler));
}
void tCycleCallClass::addOnCycle(std::int32_t key, Handler handler) {
    add(on_, key, std::move(handler));
}
void tCycleCallClass::addAfterCycle(std::int32_t key, Handler handler) {
    add(after_, key, std::move(handler));
}

void tCycleCallClass::RunBeforeCycle() {
    run(before_);
}
void tCycleCallClass::RunOnCycle() {
    run(on_);
}
void tCycleCallClass::RunAfterCycle() {
    run(after_);
}

std::int32_t CycleCallHandle() {
    static std::atomic<std::int32_t> next{100000};
    return next++;
}

tCycleCallClass& CycleCallClass() {
    static tCycleCallClass registry;
    return registry;
}

}  // namespace measuring::cycle
