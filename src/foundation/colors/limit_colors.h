#pragma once
// The program-wide limit colours: the colours of values beyond an alarm limit or pre-limit, each with
// a lighter and a darker shade for three-dimensional drawing.

#include "foundation/colors/hls.h"

#include <array>

namespace foundation::colors {

// The alarm states as the callers number them.
enum LimitState {
    AboveUpperLimit = 1,
    BelowLowerLimit = 2,
    AboveUpperPreLimit = 3,
    BelowLowerPreLimit = 4,
};

// Windows colour values (0x00BBGGRR).
struct LimitColor {
    TColor color;
    TColor light;
    TColor dark;
};

// The colour of the upper pre-limit, also read on its own (the alarm window).
inline constexpr TColor kUpperPreLimitColor = RGB(251, 138, 0);

// Fills the table (once, at program start).
void BelegeColors();
// The table, index state - 1 (see LimitState). Black until BelegeColors ran.
const std::array<LimitColor, 4>& LimitColors();

}  // namespace foundation::colors
