#pragma once
// A bounded stack of 16-bit values: the protocol engine keeps the form calls that arrived while it
// was busy here and re-posts them afterwards. At most 100 values are kept; pushing onto a full stack
// drops the oldest value first.

#include "foundation/app/bounded_stack.h"

#include <cstdint>

namespace foundation::app {

using tfrmCallStack = BoundedStack<std::int16_t, 100>;

}  // namespace foundation::app
