/*
 * Holds the shapes of the seven-segment symbols as constant tables and the arithmetic for a row's
 * size. Drawing a symbol takes two lookups: symbolSegments tells which of the nine segments are
 * lit, and the large or small line table gives the strokes for the same segment index. The column
 * order a to i must therefore agree in all three tables.
 */
#include "diagrams/items/seven_segment.h"

#include <algorithm>

namespace diagrams::items {

namespace {

constexpr bool O = true;
constexpr bool _ = false;

// The row position is the symbol index, so the order must follow the constants in namespace
// symbol. The extra last row, index 17, catches every index that is out of range.
constexpr std::array<SegmentSwitches, kSymbolCount + 1> kSymbols{{
    //  a  b  c  d  e  f  g  h  i
    {O, O, O, O, O, O, _, _, _},  // 0
    {_, O, O, _, _, _, _, _, _},  // 1
    {O, O, _, O, O, _, O, _, _},  // 2
    {O, O, O, O, _, _, O, _, _},  // 3
    {_, O, O, _, _, O, O, _, _},  // 4
    {O, _, O, O, _, O, O, _, _},  // 5
    {O, _, O, O, O, O, O, _, _},  // 6
    {O, O, O, _, _, _, _, _, _},  // 7
    {O, O, O, O, O, O, O, _, _},  // 8
    {O, O, O, O, _, O, O, _, _},  // 9
    {_, _, _, _, _, _, _, _, _},  // blank
    {_, _, _, _, _, _, O, _, _},  // minus
    {_, _, _, _, O, _, O, _, _},  // r
    {O, _, _, O, O, O, O, _, _},  // E
    {O, _, _, _, O, O, O, _, _},  // F
    {_, O, O, O, O, _, O, _, _},  // d
    {_, _, _, _, O, O, _, O, O},  // K
    {_, _, _, _, _, _, _, _, _},  // out of range: blank
}};

// Large digit: two or three parallel lines per segment.
constexpr SegmentLine kLargeA[] = {{2, 0, 13, 0}, {3, 1, 12, 1}};
// End points are not set, so b covers y 1 to 7 and c starts at 9; the free pixel at y 8 keeps the
// two segments apart.
constexpr SegmentLine kLargeB[] = {{14, 1, 14, 8}, {13, 2, 13, 7}};
constexpr SegmentLine kLargeC[] = {{14, 9, 14, 16}, {13, 10, 13, 15}};
constexpr SegmentLine kLargeD[] = {{2, 16, 13, 16}, {3, 15, 12, 15}};
constexpr SegmentLine kLargeE[] = {{0, 9, 0, 16}, {1, 10, 1, 15}};
constexpr SegmentLine kLargeF[] = {{0, 1, 0, 8}, {1, 2, 1, 7}};
constexpr SegmentLine kLargeG[] = {{3, 7, 12, 7}, {2, 8, 13, 8}, {3, 9, 12, 9}};
constexpr SegmentLine kLargeH[] = {{3, 7, 13, 1}};
constexpr SegmentLine kLargeI[] = {{3, 10, 13, 15}};
// Spans are used because the segments have one, two or three lines. They point at constants of
// static lifetime, so callers may keep them.
constexpr std::span<const SegmentLine> kLarge[kSegmentCount] = {kLargeA, kLargeB, kLargeC, kLargeD, kLargeE,
                                                               kLargeF, kLargeG, kLargeH, kLargeI};

constexpr SegmentLine kSmall[kSegmentCount] = {
    {1, 0, 8, 0}, {8, 1, 8, 5}, {8, 6, 8, 10}, {1, 10, 8, 10}, {0, 6, 0, 10},
    {0, 1, 0, 5}, {1, 5, 8, 5}, {1, 5, 8, 10}, {1, 5, 8, 0},
};

}  // namespace

const SegmentSwitches& symbolSegments(std::uint8_t symbolIndex) {
    return kSymbols[std::min<std::size_t>(symbolIndex, kSymbolCount)];
}

// The segment is not checked here or in smallSegmentLines; it must be 0 to 8.
std::span<const SegmentLine> largeSegmentLines(int segment) { return kLarge[segment]; }

std::span<const SegmentLine> smallSegmentLines(int segment) { return {&kSmall[segment], 1}; }

DigitCounts clampDigits(int vk, int nk) {
    // The decimals are clamped first because the room for the integer digits depends on them: 9
    // and 6 become 4 decimals and then 10 - 4 = 6 integer digits.
    nk = std::clamp(nk, 0, 4);
    vk = std::max(vk, 1);
    if (vk + nk > kMaxDigits) vk = kMaxDigits - nk;
    return {static_cast<std::uint8_t>(vk), static_cast<std::uint8_t>(nk)};
}

int rowWidth(int digits, bool large) { return large ? kLargePitch * digits - 5 : kSmallPitch * digits - 4; }

int rowHeight(bool large) { return large ? 17 : 9; }

}  // namespace diagrams::items
