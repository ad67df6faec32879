/*
 * Turns percentages and compass angles into whole pixels on a round dial: dialIn gives the centre
 * and radius that pointInCircle then scales.
 */
#include "diagrams/items/rose_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace diagrams::items {

// nearbyint follows the rounding mode in force, by default halves to even: 2.5 gives 2, 3.5 gives
// 4.
int roundHalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }

Dial dialIn(QSize picture) {
    return {QPoint(picture.width() / 2, picture.height() / 2),
            roundHalfEven(std::min(picture.width(), picture.height()) / 2.0)};
}

QPoint pointInCircle(const Dial& dial, double percent, double degrees) {
    // The length is rounded before the angle is applied: radius 50 at 85 percent is 42.5, so 42.
    const int r = roundHalfEven(dial.radius / 100.0 * percent);
    const double a = degrees * std::numbers::pi / 180.0;
    // Picture y grows downwards, hence the minus: 0 degrees points up and 90 to the right.
    return {dial.centre.x() + roundHalfEven(std::sin(a) * r), dial.centre.y() - roundHalfEven(std::cos(a) * r)};
}

double pointerAngle(double degrees) {
    if (!std::isfinite(degrees))
        return 0;
    // Whole turns at once: a stored angle of any size is brought round without a long loop.
    if (degrees < 0)
        degrees += 360.0 * std::ceil(-degrees / 360.0);
    // 725 loses two turns and gives 5; 720 loses one and stays at 360.
    if (degrees > 360)
        degrees -= 360.0 * std::ceil((degrees - 360.0) / 360.0);
    return degrees;
}

QString roseText(double degrees, const QLocale& locale) {
    return locale.toString(degrees, 'f', 2) + QStringLiteral(" \u00B0");
}

int clampRosePercent(int percent) { return std::clamp(percent, 10, 100); }
int clampNormalTick(int percent) { return std::clamp(percent, 1, 15); }
int clampLongTick(int percent) { return std::clamp(percent, 2, 16); }

}  // namespace diagrams::items
