#pragma once
// What a display item reads from and registers at its one line: the newest sample with its limit
// state (read under the line's lock), the flags of the status indicators, the limit-state, alarm-
// message and run-state handlers (always under the item's own registration key, never its diagram
// handle, which windows take over from files), and the function panel's run-state changes.

#include "diagrams/items/item_rules.h"
#include "diagrams/services.h"

#include <cstdint>
#include <functional>

namespace diagrams::items {

struct NewestSample {
    bool present = false;  // the line has a sample
    double value = 0;
    double min = 0;
    double max = 0;
    std::uint8_t limitState = 0;  // of the value
};
NewestSample newestSample(const TDLine& line);
LineFlags lineFlags(const TDLine& line);

using StateHandler = std::function<void(TDLine&, std::uint8_t state)>;
void addLimitStateHandler(TDLine& line, std::int32_t key, StateHandler handler);
void removeLimitStateHandler(TDLine& line, std::int32_t key);
void addRunAndAlertHandlers(TDLine& line, std::int32_t key, StateHandler runState, StateHandler alertMessage);
void removeRunAndAlertHandlers(TDLine& line, std::int32_t key);

// The run state every display of the line follows (0 none, 1 measuring, 2 stopped, 3 paused).
void setRunState(TDLine& line, std::uint8_t state);
// A stopped line measures again: a gap sample one second after its last one and local cycle 1.
void restartStoppedLine(TDLine& line);

}  // namespace diagrams::items
