#pragma once
// Run-time numbers of picture screens and the views placed on them, from one counter of their own
// (10012 upwards, never reset by loading a document, never 2147483647). Main thread.

#include <cstdint>

namespace diagrams {

std::int32_t GetScreenHandle();
// The same counter as GetScreenHandle.
std::int32_t GetViewHandle();
// Tests: sets the counter.
void setViewHandleCounter(std::int32_t value);

}  // namespace diagrams
