/*
 * Hands out consecutive numbers from one counter, which both getters advance.
 */
#include "diagrams/view_handles.h"

#include <limits>

namespace diagrams {

namespace {
constexpr std::int32_t kFirstViewHandle = 10012;
std::int32_t viewHandleCounter = kFirstViewHandle;
}  // namespace

std::int32_t GetScreenHandle() {
    // Checked before the increment, which would overflow at the maximum; the numbering restarts at
    // 10012.
    if (viewHandleCounter == std::numeric_limits<std::int32_t>::max())
        viewHandleCounter = kFirstViewHandle;
    return viewHandleCounter++;
}

std::int32_t GetViewHandle() {
    return GetScreenHandle();
}

void setViewHandleCounter(std::int32_t value) {
    viewHandleCounter = value;
}

}  // namespace diagrams
