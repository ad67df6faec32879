#pragma once
// Process-wide run-time handles: each taking call answers the counter's current value and then counts
// on. The counters are atomic because the cycle thread takes handles as well as the main thread.
//
//   system handle (system tables, device images, editor windows)   starts at 0, wraps to 0 after 2147483646
//   diagram handle (diagrams, value list, alarm windows)             starts at 0
//   overview diagram handle                                          starts at 500000
//   alert handle (alert records of the notification hub)            starts at 0
//   line handle (data lines)                                          starts at 1

#include <cstdint>

namespace foundation::util {

// The three names share the one system handle counter.
std::int32_t GetSystemHandle();
std::int32_t GetDeviceHandle();
std::int32_t GetGUIHandle();
// Moves the system handle counter past a handle that was restored from a file, so that no later
// taking call gives it out again; nothing when the counter is past it already.
void MoveSystemHandlePast(std::int32_t restored);
// Restarts the system handle counter at 0 once it holds 2147483647; the taking calls do this
// themselves, so 2147483646 is the largest handle ever given out.
void ResetHandleWhenPossible();

std::int32_t createDiaHandle();
// Sets the value the next createDiaHandle answers.
void SetDiaHandleTo(std::int32_t next);
// The value the next createDiaHandle answers.
std::int32_t GetActuelDiaHandle();

std::int32_t createOverViewDiahandle();

std::int32_t CreateAlertHandle();

std::int32_t createLineHandle();
// Sets the value the next createLineHandle answers.
void SetLineHandleTo(std::int32_t next);

namespace detail {
// Lets tests reach the wrap-around of the system handle without taking two billion handles.
void setSystemHandleCounter(std::int32_t value);
}  // namespace detail

}  // namespace foundation::util
