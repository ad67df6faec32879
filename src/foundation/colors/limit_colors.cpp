/*
 * Keeps one shared table of limit colours, which BelegeColors fills with base colours and their
 * Get3DColors shades and LimitColors hands out by reference.
 */
#include "foundation/colors/limit_colors.h"

namespace foundation::colors {
namespace {

std::array<LimitColor, 4>& table() {
    static std::array<LimitColor, 4> colors;
    return colors;
}

}  // namespace

void BelegeColors() {
    // The order must follow LimitState: AboveUpperLimit = 1 is entry 0, red.
    const TColor base[4] = {RGB(255, 0, 0), RGB(0, 0, 255), kUpperPreLimitColor, RGB(36, 187, 219)};
    for (int i = 0; i < 4; ++i) {
        const Shades shades = Get3DColors(base[i]);
        table()[i] = {base[i], shades.light, shades.dark};
    }
}

const std::array<LimitColor, 4>& LimitColors() {
    return table();
}

}  // namespace foundation::colors
