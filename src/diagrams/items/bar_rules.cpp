/*
 * Works out what a value bar shows without drawing it: pixel rows, colours, limit states, rescaled
 * axis bounds and the bytes of its stored record. The functions keep no state, so results depend
 * on the arguments alone. No-value markers are tested before any arithmetic, because they are
 * ordinary doubles that would otherwise pass as readings. Writing and reading the record share the
 * same three offsets and must change together.
 */
#include "diagrams/items/bar_rules.h"

#include "diagrams/items/square_rules.h"
#include "foundation/colors/limit_colors.h"
#include "foundation/time/markers.h"
#include "foundation/util/axis_rounding.h"
#include "foundation/util/le_bytes.h"
#include "measuring/line/line_statistics.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace diagrams::items {

namespace {

namespace ml = measuring::line;
using foundation::colors::RGB;
using foundation::time::compWrongData;
using foundation::time::kNoValue;

constexpr std::size_t kBarTypeAt = 21;
constexpr std::size_t kBarTagAt = 22;
constexpr std::size_t kBarAxisAt = 26;

}  // namespace

int statisticsField(std::uint8_t type) {
    switch (type) {
    case kBarMinimum: return ml::kStatMin;
    case kBarMean: return ml::kStatMean;
    case kBarMaximum: return ml::kStatMax;
    case kBarDeviation: return ml::kStatDeviation;
    case kBarVariance: return ml::kStatVariance;
    case kBarTurbulence: return ml::kStatTurbulence;
    default: return -1;
    }
}

// The range statistics are numbered 1 to 3, so adding the type to 1101 gives 1102 for the minimum
// and 1104 for the maximum.
int barHeaderTextNumber(std::uint8_t type) { return isRangeStatistic(type) ? 1101 + type : 0; }

YAxisSet statisticsBarAxis() {
    YAxisSet s;
    s.lower = 0;
    s.upper = 5;
    s.main = 1;
    s.aux = 0.5;
    s.format = 1;
    s.gridAux = true;
    s.tracking = false;
    s.trackingStep = 1.0;
    s.autoDivision = false;
    return s;
}

// Rows grow downwards, hence the subtraction. With bottom 100, lower 0 and relation 2, a value of
// 10 lands on row 80. The row is not limited to the bar, so values outside the axis give rows
// beyond its ends.
int barRow(double value, double lower, double relation, int bottom) {
    const double v = compWrongData(value) ? 0.0 : value;
    return bottom - static_cast<int>(std::lround((v - lower) * relation));
}

BarColours barColours(std::uint8_t limitState) {
    if (limitState < 1 || limitState > 4)
        return {RGB(0, 128, 0), RGB(0, 255, 0), RGB(0, 0, 0)};
    const std::uint32_t face = limitStateColour(limitState);
    const foundation::colors::Shades shades = foundation::colors::Get3DColors(face);
    return {face, shades.light, shades.dark};
}

// Both comparisons are strict, so a value equal to a limit is normal. The upper test comes last
// and wins if the limits are crossed: q 7 with lower 10 and upper 5 gives 1.
std::uint8_t statisticLimitState(double q, double lowerLimit, double upperLimit) {
    std::uint8_t state = 0;
    if (lowerLimit != kNoValue && lowerLimit > q)
        state = 2;
    if (upperLimit != kNoValue && upperLimit < q)
        state = 1;
    return state;
}

std::optional<std::pair<double, double>> barAutoYBounds(const AutoYInput& in) {
    double a = in.lower, b = in.upper;
    bool scale = true;
    switch (in.mode) {
    case 0:
    case 1: return std::nullopt;
    case 2:
        if (!in.hasLine || in.statMin == kNoValue || in.statMax == kNoValue)
            return std::nullopt;
        a = in.statMin;
        b = in.statMax;
        break;
    case 3: {
        if (!in.hasLine)
            return std::nullopt;
        double lo = in.lowerLimit, hi = in.upperLimit;
        // A single limit serves as both bounds; the test after these two lines can then only
        // succeed when both are missing.
        if (hi == kNoValue) hi = lo;
        if (lo == kNoValue) lo = hi;
        if (lo == kNoValue)
            return std::nullopt;
        a = lo;
        b = hi;
        break;
    }
    case 4:
        if (compWrongData(in.value))
            return std::nullopt;
        a = b = in.value;
        break;
    default:
        // Only a real value rescales; with a marker the bounds stay and are rounded only.
        scale = !compWrongData(in.value);
        if (scale)
            a = b = in.value;
        break;
    }
    double l = a, u = b;
    if (scale) {
        // Taking the smaller and larger product handles either sign: 50 alone gives 45 to 55,
        // while -10 gives -11 to -9. A fixed 0.9 for the lower bound would move -10 up to -9 and
        // cut the value off.
        l = std::min(0.9 * a, 1.1 * a);
        u = std::max(0.9 * b, 1.1 * b);
    }
    foundation::util::PasseMinMaxAn(l, u, in.main);
    return std::make_pair(l, u);
}

// A QRect built from two points includes both, so one pixel is taken off the far corner. The large
// arrow covers 12 by 13 pixels, the small one 8 by 9.
QRect barMarkerRect(int x, int y, bool large) {
    return large ? QRect(QPoint(x, y - 5), QPoint(x + 12, y + 8) - QPoint(1, 1))
                 : QRect(QPoint(x, y - 3), QPoint(x + 8, y + 6) - QPoint(1, 1));
}

BarRecord barRecord(std::uint8_t type, const YAxisSet& axis) {
    BarRecord record{};
    record[kBarTypeAt] = type;
    foundation::util::putLE<std::uint32_t>(std::span<std::uint8_t>(record), kBarTagAt, kBarAxisTag);
    const auto bytes = encodeYAxisSet(axis);
    std::copy(bytes.begin(), bytes.end(), record.begin() + kBarAxisAt);
    return record;
}

BarRecordRead readBarRecord(const BarRecord& record) {
    const std::span<const std::uint8_t> bytes(record);
    BarRecordRead read;
    read.type = record[kBarTypeAt];
    // The type is returned with or without the tag; the axis bytes are decoded only behind a
    // matching tag, so a record without one leaves the axis empty.
    if (foundation::util::getLE<std::uint32_t>(bytes, kBarTagAt) == kBarAxisTag)
        read.axis = decodeYAxisSet(bytes.subspan<kBarAxisAt, kYAxisSetSize>());
    return read;
}

}  // namespace diagrams::items
