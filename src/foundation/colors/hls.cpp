/*
 * Converts colours between RGB and HLS and derives the two shades used for three-dimensional
 * drawing. Both conversions reject components outside the unit range on entry and clamp their
 * results, so rounding errors cannot make one's output invalid input for the other. Get3DColors
 * relies on this when it chains them.
 */
#include "foundation/colors/hls.h"

#include <algorithm>
#include <cmath>

namespace foundation::colors {
namespace {

void requireUnit(double value, const char* function, const char* component) {
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    if (!(value >= 0.0 && value <= 1.0)) {
        throw EColorConv(QStringLiteral("%1: 0 <= %2 value <= 1 required")
                             .arg(QLatin1String(function), QLatin1String(component)));
    }
}

double unit(double v) {
    return std::clamp(v, 0.0, 1.0);
}

// The six corners of the hue circle, each channel on a -1 ... 1 scale.
constexpr double kCorners[6][3] = {
    {1, -1, -1},  // red
    {1, 1, -1},   // yellow
    {-1, 1, -1},  // green
    {-1, 1, 1},   // cyan
    {-1, -1, 1},  // blue
    {1, -1, 1},   // magenta
};

int channel(double c) {
    // Rounds to the nearest value; truncation would turn 169.999 into 169.
    return static_cast<int>(std::nearbyint(c * 255.0));
}

}  // namespace

Hls RGB2HLS(double r, double g, double b) {
    requireUnit(r, "RGB2HLS", "Red");
    requireUnit(g, "RGB2HLS", "Green");
    requireUnit(b, "RGB2HLS", "Blue");
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    Hls out;
    out.l = (max + min) / 2;
    const double d = max - min;
    // For a grey the divisions by d below would be meaningless, so hue and saturation keep their
    // zeros.
    if (d < 1e-8) {
        out.l = unit(max);
        return out;
    }
    out.s = out.l <= 0.5 ? d / (max + min) : d / (2 - max - min);
    double h;
    // Exact comparison works because max is a copy of one channel. Magenta (1, 0, 1) gives -1,
    // then -1/6, and the wrap below makes it 5/6.
    if (r == max) {
        h = (g - b) / d;
    } else if (g == max) {
        h = 2 + (b - r) / d;
    } else {
        h = 4 + (r - g) / d;
    }
    h /= 6;
    if (h < 0) {
        h += 1;
    }
    out.h = unit(h);
    out.l = unit(out.l);
    out.s = unit(out.s);
    return out;
}

Rgb HLS2RGB(double h, double l, double s) {
    requireUnit(h, "HLS2RGB", "Hue");
    requireUnit(l, "HLS2RGB", "Luminance");
    requireUnit(s, "HLS2RGB", "Saturation");
    const double x = 6 * h;
    const int whole = static_cast<int>(std::trunc(x));
    // Hue 1 gives x = 6 and wraps to corner 0 with f = 0, so it is red like hue 0.
    const int i = whole % 6;
    const int j = (i + 1) % 6;
    const double f = x - whole;
    double c[3];
    for (int k = 0; k < 3; ++k) {
        c[k] = (kCorners[i][k] + (kCorners[j][k] - kCorners[i][k]) * f) * s;
        // Maps -1 ... 1 around the lightness without leaving the unit range: l = 0.75 gives 0.5
        // ... 1, and l = 0.25 gives 0 ... 0.5.
        c[k] = l > 0.5 ? l + (1 - l) * c[k] : (c[k] + 1) * l;
        c[k] = unit(c[k]);
    }
    return {c[0], c[1], c[2]};
}

Shades Get3DColors(TColor color) {
    const int r = GetRValue(color);
    const int g = GetGValue(color);
    const int b = GetBValue(color);
    const auto halfToWhite = [](int c) { return 255 - (256 - c) / 2; };
    Shades out;
    out.light = RGB(halfToWhite(r), halfToWhite(g), halfToWhite(b));
    const Hls hls = RGB2HLS(r / 255.0, g / 255.0, b / 255.0);
    // Pure red has l = 1/2, which becomes 1/3, so the dark shade is RGB(170, 0, 0).
    const Rgb dark = HLS2RGB(hls.h, hls.l * 2 / 3, hls.s);
    out.dark = RGB(channel(dark.r), channel(dark.g), channel(dark.b));
    return out;
}

}  // namespace foundation::colors
