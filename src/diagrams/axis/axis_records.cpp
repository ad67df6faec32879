/*
 * Converts the two axis settings structs to fixed-size byte records and back, field by field at
 * explicit offsets, so struct padding never reaches the stored form. An encoder and its decoder
 * must use the same offsets, as nothing in a record names its fields. Values pass without range
 * checks; TimeAxisCore puts a reversed window in order and timeInterval copes with an index
 * outside its table.
 */
#include "diagrams/axis/axis_records.h"

#include "foundation/util/ansi.h"
#include "foundation/util/le_bytes.h"

#include <algorithm>

namespace fu = foundation::util;

namespace diagrams {

std::array<std::uint8_t, kXAxisSetSize> encodeXAxisSet(const XAxisSet& s) {
    std::array<std::uint8_t, kXAxisSetSize> b{};
    fu::putLE<std::int32_t>(b, 0, s.start);
    fu::putLE<std::int32_t>(b, 4, s.end);
    fu::putLE<std::int16_t>(b, 8, s.mainIndex);
    fu::putLE<std::int16_t>(b, 10, s.auxIndex);
    fu::writeShortString(std::span<std::uint8_t>(b).subspan(12, 31), s.format);
    b[43] = s.relative;
    b[44] = s.gridAux;
    b[45] = s.valueAxis;
    b[46] = s.reserved46;
    b[47] = s.keepWindow;
    b[48] = s.tenths;
    b[49] = s.hundredths;
    b[50] = s.autoInterval;
    std::copy(s.reserved51.begin(), s.reserved51.end(), b.begin() + 51);
    return b;
}

XAxisSet decodeXAxisSet(std::span<const std::uint8_t, kXAxisSetSize> b) {
    XAxisSet s;
    s.start = fu::getLE<std::int32_t>(b, 0);
    s.end = fu::getLE<std::int32_t>(b, 4);
    s.mainIndex = fu::getLE<std::int16_t>(b, 8);
    s.auxIndex = fu::getLE<std::int16_t>(b, 10);
    s.format = fu::readShortString(b.subspan(12, 31));
    // Any nonzero byte reads as true and is written back as 1, whereas bytes 46 and 47 keep their
    // exact value.
    s.relative = b[43] != 0;
    s.gridAux = b[44] != 0;
    s.valueAxis = b[45] != 0;
    s.reserved46 = b[46];
    s.keepWindow = b[47];
    s.tenths = b[48] != 0;
    s.hundredths = b[49] != 0;
    s.autoInterval = b[50] != 0;
    std::copy(b.begin() + 51, b.end(), s.reserved51.begin());
    return s;
}

std::array<std::uint8_t, kYAxisSetSize> encodeYAxisSet(const YAxisSet& s) {
    std::array<std::uint8_t, kYAxisSetSize> b{};
    fu::putLE<double>(b, 0, s.lower);
    fu::putLE<double>(b, 8, s.upper);
    fu::putLE<double>(b, 16, s.main);
    fu::putLE<double>(b, 24, s.aux);
    fu::putLE<std::int16_t>(b, 32, s.format);
    b[34] = s.gridAux;
    b[35] = s.tracking;
    // The two flags before it put this double at 36, not a multiple of 8, so the record cannot be
    // overlaid with a plain struct.
    fu::putLE<double>(b, 36, s.trackingStep);
    b[44] = s.autoDivision;
    std::copy(s.reserved.begin(), s.reserved.end(), b.begin() + 45);
    return b;
}

YAxisSet decodeYAxisSet(std::span<const std::uint8_t, kYAxisSetSize> b) {
    YAxisSet s;
    s.lower = fu::getLE<double>(b, 0);
    s.upper = fu::getLE<double>(b, 8);
    s.main = fu::getLE<double>(b, 16);
    s.aux = fu::getLE<double>(b, 24);
    s.format = fu::getLE<std::int16_t>(b, 32);
    s.gridAux = b[34] != 0;
    s.tracking = b[35] != 0;
    s.trackingStep = fu::getLE<double>(b, 36);
    s.autoDivision = b[44] != 0;
    // The six bytes from 45 on fill the array exactly; a longer record would need a longer array.
    std::copy(b.begin() + 45, b.end(), s.reserved.begin());
    return s;
}

}  // namespace diagrams
