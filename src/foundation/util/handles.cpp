#include "foundation/util/handles.h"

#include <atomic>
#include <limits>

namespace foundation::util {

namespace {

constexpr std::int32_t kSystemHandleLimit = std::numeric_limits<std::int32_t>::max();

std::atomic<std::int32_t> systemHandle{0};
std::atomic<std::int32_t> diaHandle{0};
std::atomic<std::int32_t> overviewDiaHandle{500000};
std::atomic<std::int32_t> alertHandle{0};
std::atomic<std::int32_t> lineHandle{1};

// Take-then-increment for counters that may pass the top of the 32-bit range: an atomic's
// fetch_add wraps (it is defined as two's-complement arithmetic), so past the top the counter goes
// on at the lowest value instead of overflowing a signed integer.
std::int32_t takeWrapping(std::atomic<std::int32_t>& counter) {
    return counter.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

std::int32_t GetSystemHandle() {
    std::int32_t current = systemHandle.load(std::memory_order_relaxed);
    std::int32_t taken = 0;
    std::int32_t next = 0;
    do {
        taken = current >= kSystemHandleLimit ? 0 : current;
        next = taken >= kSystemHandleLimit - 1 ? 0 : taken + 1;
    } while (!systemHandle.compare_exchange_weak(current, next, std::memory_order_relaxed));
    return taken;
}

std::int32_t GetDeviceHandle() {
    return GetSystemHandle();
}

std::int32_t GetGUIHandle() {
    return GetSystemHandle();
}

void MoveSystemHandlePast(std::int32_t restored) {
    if (restored < 0 || restored >= kSystemHandleLimit - 1)
        return;  // past the largest handle the counter wraps to 0 anyway
    const std::int32_t next = restored + 1;
    std::int32_t current = systemHandle.load(std::memory_order_relaxed);
    while (current < next && !systemHandle.compare_exchange_weak(current, next, std::memory_order_relaxed)) {
    }
}

void ResetHandleWhenPossible() {
    std::int32_t full = kSystemHandleLimit;
    systemHandle.compare_exchange_strong(full, 0, std::memory_order_relaxed);
}

std::int32_t createDiaHandle() {
    return takeWrapping(diaHandle);
}

void SetDiaHandleTo(std::int32_t next) {
    diaHandle.store(next, std::memory_order_relaxed);
}

std::int32_t GetActuelDiaHandle() {
    return diaHandle.load(std::memory_order_relaxed);
}

std::int32_t createOverViewDiahandle() {
    return takeWrapping(overviewDiaHandle);
}

std::int32_t CreateAlertHandle() {
    return takeWrapping(alertHandle);
}

std::int32_t createLineHandle() {
    return takeWrapping(lineHandle);
}

void SetLineHandleTo(std::int32_t next) {
    lineHandle.store(next, std::memory_order_relaxed);
}

namespace detail {
void setSystemHandleCounter(std::int32_t value) {
    systemHandle.store(value, std::memory_order_relaxed);
}
}  // namespace detail

}  // namespace foundation::util
