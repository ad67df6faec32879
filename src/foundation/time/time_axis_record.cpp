/*
 * Compares two raw settings records field by field and answers only equal or not, so -1 implies no
 * order.
 */
#include "foundation/time/time_axis_record.h"

#include <algorithm>

namespace foundation::time {

int AxisCompare(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    constexpr std::size_t kCompared = 51;
    constexpr std::size_t kTitle = 12;
    constexpr std::size_t kTitleCapacity = 30;
    if (a.size() < kCompared || b.size() < kCompared)
        return -1;
    // start, end and the two interval indexes
    if (!std::equal(a.begin(), a.begin() + kTitle, b.begin()))
        return -1;
    // Capping the length byte at 30 ends the comparison before offset 43, inside the checked size.
    // Bytes behind the label's actual length are ignored.
    const std::size_t length = std::min<std::size_t>(a[kTitle], kTitleCapacity);
    if (a[kTitle] != b[kTitle] ||
        !std::equal(a.begin() + kTitle + 1, a.begin() + kTitle + 1 + length, b.begin() + kTitle + 1)) {
        return -1;
    }
    for (std::size_t flag : {43, 44, 48, 49, 50}) {
        if (a[flag] != b[flag])
            return -1;
    }
    return 0;
}

}  // namespace foundation::time
