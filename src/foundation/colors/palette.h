#pragma once
// The sixteen colours of the diagram palette as COLORREF values (0x00BBGGRR).

#include <cstdint>

namespace foundation::colors {

// 0 black, 1 maroon, 2 green, 3 olive, 4 navy, 5 purple, 6 teal, 7 silver, 8 gray, 9 red, 10 lime,
// 11 yellow, 12 blue, 13 fuchsia, 14 aqua, others white.
std::uint32_t MapClColor(int index);
// The index of a palette colour (white 15); 0 for any other colour.
int MapToClrArray(std::uint32_t colour);

}  // namespace foundation::colors
