/*
 * Rescales the colour bytes of an RGB888 picture in place, so the caller's picture itself changes
 * and applying two factors in turn rounds twice.
 */
#include "devconfig/ui/change_light.h"

#include <algorithm>
#include <cmath>

namespace devconfig::ui {

bool ChangeLight(QImage& bitmap, double factor) {
    if (bitmap.format() != QImage::Format_RGB888 || bitmap.width() <= 0 || bitmap.height() <= 0)
        return false;
    // QImage pads each row to a multiple of four bytes: a width of 5 gives 15 colour bytes in a
    // 16-byte row, so the loop counts colour bytes and gets each row from scanLine.
    const int rowBytes = bitmap.width() * 3;
    for (int y = 0; y < bitmap.height(); ++y) {
        uchar* row = bitmap.scanLine(y);
        for (int i = 0; i < rowBytes; ++i) {
            const double scaled = std::nearbyint(row[i] * factor);
            row[i] = static_cast<uchar>(std::clamp(scaled, 0.0, 255.0));
        }
    }
    return true;
}

}  // namespace devconfig::ui
