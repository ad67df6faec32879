/*
 * Plans the bands in two stages: it first fixes how many destination rows a band covers, then
 * walks down the destination while a fractional source position advances by a constant step.
 */
#include "diagrams/visual/band_plan.h"

#include <algorithm>
#include <cmath>

namespace diagrams::visual {

namespace {

// Nearest integer, halves to even.
std::int64_t roundEven(double value) {
    // nearbyint follows the current rounding mode, by default to nearest even: 2.5 gives 2, 3.5
    // gives 4.
    return static_cast<std::int64_t>(std::nearbyint(value));
}

}  // namespace

std::optional<std::vector<PictureBand>> pictureBands(std::int64_t rowBytes, int height, int destinationHeight,
                                                     std::int64_t bandBytes) {
    if (rowBytes < 1 || height < 1 || destinationHeight < 1) {
        return std::nullopt;
    }
    // Keeps the quotient below at 1 or more.
    bandBytes = std::max(bandBytes, rowBytes);
    std::int64_t rowsPerBand = roundEven(static_cast<double>(bandBytes) / static_cast<double>(rowBytes));
    rowsPerBand = roundEven(static_cast<double>(destinationHeight) / height * static_cast<double>(rowsPerBand));
    // The cap comes last, so a one-row picture gets 1 and not 2.
    rowsPerBand = std::min<std::int64_t>(std::max<std::int64_t>(rowsPerBand, 2), height);
    const std::int64_t wholeBands = destinationHeight / rowsPerBand;
    if (wholeBands == 0) {
        return std::nullopt;
    }
    const std::int64_t rest = destinationHeight % rowsPerBand;
    // Source rows per whole band. With 1000-byte rows, height 500, destination 250 and 102400
    // bytes, a band has 51 destination rows; 4 fit, 46 remain, and the step is 0.816 * 500 / 4 =
    // 102.
    const double step = (1.0 - static_cast<double>(rest) / destinationHeight) * height / static_cast<double>(wholeBands);

    std::vector<PictureBand> bands;
    std::int64_t y0 = 0;
    std::int64_t y1 = rowsPerBand;
    double source = 0;
    while (y0 < destinationHeight) {
        const std::int64_t first = roundEven(source);
        // The sum stays fractional and only the edges are rounded, so rounding errors do not add
        // up.
        source += step;
        // The last band ends at the picture's last row, not one row before it.
        const std::int64_t last = std::min<std::int64_t>(roundEven(source), height);
        if (last - first < 1) {
            break;
        }
        bands.push_back({static_cast<int>(y0), static_cast<int>(y1 - y0), static_cast<int>(first),
                         static_cast<int>(last - first)});
        y0 = y1;
        y1 = std::min<std::int64_t>(y1 + rowsPerBand, destinationHeight);
    }
    return bands;
}

}  // namespace diagrams::visual
