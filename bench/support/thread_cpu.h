#pragma once
// CPU time of the calling thread in milliseconds: the machine running the benchmarks may be shared,
// and what they compare (a paint, a refresh, a cycle) runs on one thread.

#include <ctime>

namespace bench {

inline double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

}  // namespace bench
