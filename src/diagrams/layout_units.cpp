/*
 * Keeps one shared set of spacings that recomputeDiaUnits overwrites in place, so a reference
 * obtained earlier sees the new values.
 */
#include "diagrams/layout_units.h"

#include <cmath>
#include <cstdlib>

namespace diagrams {

DiaUnits& diaUnits() {
    static DiaUnits units;
    return units;
}

void recomputeDiaUnits(int fontHeight) {
    // The sign is dropped: -12 and 12 both give 4, 5, 8, 2 and 10.
    const double h = std::abs(fontHeight);
    auto unit = [h](double divisor) { return static_cast<std::int16_t>(std::nearbyint(h / divisor)); };
    DiaUnits& u = diaUnits();
    u.u3 = unit(3.0);
    u.u24 = unit(2.4);
    u.u15 = unit(1.5);
    u.u6 = unit(6.0);
    u.u12 = unit(1.2);
}

}  // namespace diagrams
