#pragma once
// Rules the display items share, without a painter: the digit colours of each limit state, the two
// status indicators (which picture, where, which hint), the digit counts a line's decimals give and
// the fixed size of a digital value display.

#include "diagrams/items/seven_segment.h"

#include <QRect>

#include <cstdint>
#include <optional>

namespace diagrams::items {

// Colours (0x00BBGGRR) of the lit segments, the background with the unlit segments, the dot grid.
struct LedColours {
    std::uint32_t on;
    std::uint32_t off;
    std::uint32_t back;
    bool operator==(const LedColours&) const = default;
};
// The colours of limit state 0..4 (0 normal, 1 above the upper limit, 2 below the lower limit,
// 3 above the upper pre-limit, 4 below the lower pre-limit); nullopt for any other state.
std::optional<LedColours> stateColours(std::uint8_t limitState);

// What a line says about its newest and earlier values, for the indicators.
struct LineFlags {
    bool nowBroken = false;    // the newest value is a marker
    bool pastBroken = false;   // a sensor-broken value occurred since the start
    bool nowAbove = false;     // the newest value is above the upper limit
    bool nowBelow = false;     // ... below the lower limit
    bool pastInjured = false;  // a limit was violated since the start
};

enum class Indicator { Blue, Red, Yellow, None };
Indicator brokenIndicator(const LineFlags& flags);
Indicator limitIndicator(const LineFlags& flags);
// The diagram parts' bitmap cache code: 10..13 large, 6..9 small (blue, red, yellow, none).
int indicatorCacheCode(Indicator indicator, bool large);

// Where the two indicators lie in the area inside the frame and below the header: at its lower
// right corner, the sensor indicator above the limit indicator.
struct IndicatorRects {
    QRect broken;
    QRect limit;
};
IndicatorRects indicatorRects(const QRect& inner, bool large);

// Catalogue numbers of the indicators' hints; 0 when the indicator has nothing to say.
int brokenHintText(const LineFlags& flags);
int limitHintText(const LineFlags& flags);

// The digit counts for a line with the given decimals: 8 positions in all.
DigitCounts digitsForDecimals(int decimals);

// The fixed size of a digital value display (`CalcWidthAndHeight`).
struct LedItemFrame {
    int headerHeight = 0;  // 0 when the header is not shown
    int spacing = 0;       // the window base's spacing unit s
    bool framed = false;
    bool outerBevel = false;
    bool innerBevel = false;
    int bevelWidth = 1;
};
// The plain display: the row + 29 (large) or + 24 (small) wide, + 31 high below the header.
QSize ledItemSize(int rowWidthPx, int rowHeightPx, bool large, const LedItemFrame& frame);
// The function-panel display: the row + 33 wide for both sizes and + 56 high (the button row).
QSize panelItemSize(int rowWidthPx, int rowHeightPx, const LedItemFrame& frame);

}  // namespace diagrams::items
