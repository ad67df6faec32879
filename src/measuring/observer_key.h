#pragma once
// The key under which an observer that has no id of its own (a window, a list) registers with the
// notification lists of lines. Never reused while the program runs and never equal to a run-time
// handle (they count up from 0; these are negative), so two observers never share a registration.

#include <atomic>
#include <cstdint>

namespace measuring {

inline std::int32_t nextObserverKey() {
    static std::atomic<std::int32_t> next{-1000};
    return next.fetch_sub(1);
}

}  // namespace measuring
