#pragma once
// The zoom history of a Y/t diagram: before it changes its value axes or its time axis it pushes the
// current view, and "last view" pops it. Ten views of each kind are kept; the oldest goes first.

#include "diagrams/axis/axis_records.h"
#include "foundation/app/bounded_stack.h"

#include <array>

namespace diagrams {

// The settings of value axes 1 to 3.
using YView = std::array<YAxisSet, 3>;

using tYStack = foundation::app::BoundedStack<YView, 10>;
using tXStack = foundation::app::BoundedStack<XAxisSet, 10>;

}  // namespace diagrams
