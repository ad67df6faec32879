#include "foundation/colors/palette.h"

#include <algorithm>
#include <array>

namespace foundation::colors {
namespace {

constexpr std::array<std::uint32_t, 16> kPalette = {
    0x000000,  // black
    0x000080,  // maroon
    0x008000,  // green
    0x008080,  // olive
    0x800000,  // navy
    0x800080,  // purple
    0x808000,  // teal
    0xC0C0C0,  // silver
    0x808080,  // gray
    0x0000FF,  // red
    0x00FF00,  // lime
    0x00FFFF,  // yellow
    0xFF0000,  // blue
    0xFF00FF,  // fuchsia
    0xFFFF00,  // aqua
    0xFFFFFF,  // white
};

}  // namespace

std::uint32_t MapClColor(int index) {
    return index >= 0 && index < static_cast<int>(kPalette.size()) ? kPalette[static_cast<std::size_t>(index)]
                                                                   : kPalette.back();
}

int MapToClrArray(std::uint32_t colour) {
    const auto it = std::find(kPalette.begin(), kPalette.end(), colour);
    return it == kPalette.end() ? 0 : static_cast<int>(it - kPalette.begin());
}

}  // namespace foundation::colors
