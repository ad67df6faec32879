#pragma once
// The bevel colours of a frame drawn raised or lowered.

#include <utility>

namespace foundation::colors {

enum class SystemColour { ButtonHighlight, ButtonShadow };

// Highlight top left and shadow bottom right; kind 1 (lowered) exchanges them.
inline void AdjustColors(int kind, SystemColour& topLeft, SystemColour& bottomRight) {
    topLeft = SystemColour::ButtonHighlight;
    bottomRight = SystemColour::ButtonShadow;
    if (kind == 1)
        std::swap(topLeft, bottomRight);
}

}  // namespace foundation::colors
