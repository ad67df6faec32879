#pragma once
// Conversions between RGB and HLS (hue, lightness, saturation) in the hexcone model, all components
// in [0, 1], and the lighter and darker shades of a colour for three-dimensional drawing.

#include <QString>

#include <cstdint>
#include <stdexcept>

namespace foundation::colors {

// A component outside [0, 1]; the message names it.
class EColorConv : public std::runtime_error {
public:
    explicit EColorConv(const QString& message) : std::runtime_error(message.toStdString()) {}
};

struct Hls {
    double h = 0;
    double l = 0;
    double s = 0;
};

struct Rgb {
    double r = 0;
    double g = 0;
    double b = 0;
};

// Hue 0 (and 1) is red, 1/6 yellow, 2/6 green, 3/6 cyan, 4/6 blue, 5/6 magenta. A grey (channels equal
// within 1e-8) has hue 0 and saturation 0. Throws EColorConv naming "Red", "Green" or "Blue".
Hls RGB2HLS(double r, double g, double b);
// Throws EColorConv naming "Hue", "Luminance" or "Saturation".
Rgb HLS2RGB(double h, double l, double s);

// A Windows colour value: 0x00BBGGRR.
using TColor = std::uint32_t;

constexpr TColor RGB(int r, int g, int b) {
    return static_cast<TColor>(r & 0xFF) | (static_cast<TColor>(g & 0xFF) << 8) |
           (static_cast<TColor>(b & 0xFF) << 16);
}
constexpr int GetRValue(TColor c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int GetGValue(TColor c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int GetBValue(TColor c) {
    return static_cast<int>((c >> 16) & 0xFF);
}

struct Shades {
    TColor light;
    TColor dark;
};

// light: each channel halfway to white, rounded towards white; dark: the lightness times 2/3.
Shades Get3DColors(TColor color);

}  // namespace foundation::colors
