/*
 * Turns a line's limit state and flags into colours, indicator pictures and hint numbers, and
 * works out digit counts and fixed sizes for the digital displays. Nothing is stored between
 * calls. The indicator and hint functions test the flags in the same order, so picture and hint
 * agree; a change to one order must be made in the other.
 */
#include "diagrams/items/item_rules.h"

#include "foundation/colors/limit_colors.h"

#include <algorithm>

namespace diagrams::items {

namespace {

using foundation::colors::RGB;

// The growth covers both sides of the frame and applies equally to width and height. With all
// three parts and bevel width 1 it is 2 + 2 + 4 = 8, so 100 by 40 becomes 108 by 48.
QSize framedSize(int w, int h, const LedItemFrame& frame) {
    int grow = 0;
    if (frame.framed) grow += 2;
    if (frame.outerBevel) grow += 2 * frame.bevelWidth;
    if (frame.innerBevel) grow += 2 * frame.bevelWidth + 2;
    return {w + grow, h + grow};
}

}  // namespace

std::optional<LedColours> stateColours(std::uint8_t limitState) {
    constexpr std::uint32_t kWhite = RGB(255, 255, 255);
    switch (limitState) {
    case 0: return LedColours{RGB(0, 255, 0), 0, 0};
    // In the limit states the background and the dot grid share one colour, so the grid does not
    // stand out.
    case 1: return LedColours{kWhite, RGB(255, 0, 0), RGB(255, 0, 0)};
    case 2: return LedColours{kWhite, RGB(0, 0, 255), RGB(0, 0, 255)};
    case 3:
        return LedColours{kWhite, foundation::colors::kUpperPreLimitColor, foundation::colors::kUpperPreLimitColor};
    case 4: return LedColours{kWhite, RGB(36, 187, 219), RGB(36, 187, 219)};
    default: return std::nullopt;
    }
}

Indicator brokenIndicator(const LineFlags& flags) {
    if (flags.nowBroken) return Indicator::Red;
    return flags.pastBroken ? Indicator::Yellow : Indicator::None;
}

// A present violation hides a past one, and above is tested before below.
Indicator limitIndicator(const LineFlags& flags) {
    if (flags.nowAbove) return Indicator::Red;
    if (flags.nowBelow) return Indicator::Blue;
    return flags.pastInjured ? Indicator::Yellow : Indicator::None;
}

// Relies on the enumerators' order, Blue 0 to None 3: small yellow is 6 + 2 = 8. Reordering them
// would select other pictures.
int indicatorCacheCode(Indicator indicator, bool large) {
    return (large ? 10 : 6) + static_cast<int>(indicator);
}

IndicatorRects indicatorRects(const QRect& inner, bool large) {
    // Right and bottom as exclusive edges.
    const int r = inner.right() + 1;
    const int b = inner.bottom() + 1;
    const auto edges = [](int left, int top, int right, int bottom) {
        return QRect(left, top, right - left, bottom - top);
    };
    // Each square is 13 pixels (9 when small) with one free row between them. For b = 50 the large
    // ones span rows 23 to 35 and 37 to 49.
    if (large) return {edges(r - 11, b - 27, r + 2, b - 14), edges(r - 11, b - 13, r + 2, b)};
    return {edges(r - 6, b - 19, r + 3, b - 10), edges(r - 6, b - 9, r + 3, b)};
}

int brokenHintText(const LineFlags& flags) {
    if (flags.nowBroken) return 1220;
    return flags.pastBroken ? 1213 : 0;
}

int limitHintText(const LineFlags& flags) {
    if (flags.nowAbove) return 1221;
    if (flags.nowBelow) return 1239;
    return flags.pastInjured ? 1240 : 0;
}

DigitCounts digitsForDecimals(int decimals) {
    const DigitCounts withDecimals = clampDigits(6, decimals);
    // The first call only settles the decimals; the rest of the 8 positions go before the point,
    // so 2 settled decimals ask for 6 and 2.
    return clampDigits(8 - withDecimals.nk, withDecimals.nk);
}

QSize ledItemSize(int rowWidthPx, int rowHeightPx, bool large, const LedItemFrame& frame) {
    return framedSize(rowWidthPx + (large ? 29 : 24), rowHeightPx + frame.headerHeight + frame.spacing + 31, frame);
}

QSize panelItemSize(int rowWidthPx, int rowHeightPx, const LedItemFrame& frame) {
    return framedSize(rowWidthPx + 33, rowHeightPx + frame.headerHeight + frame.spacing + 56, frame);
}

}  // namespace diagrams::items
