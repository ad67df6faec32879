#pragma once
// The sorted record list of foundation, included so that Qt's "slots" keyword macro (defined by any Qt
// header included before) does not reach a local variable of that name inside the list's code.

#ifdef slots
#pragma push_macro("slots")
#undef slots
#include "foundation/util/sort_list.h"
#pragma pop_macro("slots")
#else
#include "foundation/util/sort_list.h"
#endif
