#pragma once
// How a background bitmap is read in horizontal bands: which source rows each band of the destination
// takes. Only one band of rows is held in memory at a time, so a large picture is never read whole in
// addition to the destination picture.

#include <cstdint>
#include <optional>
#include <vector>

namespace diagrams::visual {

// The band size the picture screens read with.
inline constexpr std::int64_t kPictureBandBytes = 102400;

struct PictureBand {
    int destinationTop = 0;
    int destinationRows = 0;
    int firstSourceRow = 0;  // counted from the picture's top
    int sourceRows = 0;
    bool operator==(const PictureBand&) const = default;
};

// The bands for a picture of `height` rows of `rowBytes` bytes each, drawn into `destinationHeight`
// rows. A band holds about `bandBytes` bytes (at least one row, at least 2 and at most `height` rows);
// the destination is cut into whole bands and a shorter last one, and the last band reaches the
// picture's last row. Empty (no value) when the destination is lower than one band.
std::optional<std::vector<PictureBand>> pictureBands(std::int64_t rowBytes, int height, int destinationHeight,
                                                     std::int64_t bandBytes = kPictureBandBytes);

}  // namespace diagrams::visual
