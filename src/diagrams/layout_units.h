#pragma once
// The layout units of the diagram windows (`DiaUnit3`, `DiaUnit24`, `DiaUnit15`, `DiaUnit6`,
// `DiaUnit12`): program-wide spacings recomputed from the font height h at every paint of a diagram
// window (h/3, h/2.4, h/1.5, h/6, h/1.2, each to the nearest whole number, halves to even). Frames,
// header bars and axes size their gaps with them, so screen and paper scale with the font.
//
// Main thread only.

#include <cstdint>

namespace diagrams {

struct DiaUnits {
    std::int16_t u3 = 4;
    std::int16_t u24 = 6;
    std::int16_t u15 = 10;
    std::int16_t u6 = 2;
    std::int16_t u12 = 12;
};

// The current values.
DiaUnits& diaUnits();
// Recomputes them from a font height.
void recomputeDiaUnits(int fontHeight);

}  // namespace diagrams
