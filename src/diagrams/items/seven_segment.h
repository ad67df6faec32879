#pragma once
// The seven-segment digits of the display items, without a painter: which segments each symbol lights,
// where each segment's lines lie in a large (15 x 17) and a small (9 x 11) digit, how many digits a
// row may have and how wide a row is.

#include <array>
#include <cstdint>
#include <span>

namespace diagrams::items {

// Segments a (top), b (upper right), c (lower right), d (bottom), e (lower left), f (upper left),
// g (middle) and the two diagonals h and i that only the letter K uses.
inline constexpr int kSegmentCount = 9;
inline constexpr int kSymbolCount = 17;
using SegmentSwitches = std::array<bool, kSegmentCount>;

// Symbol indexes: 0..9 the digits, then the letters and signs.
namespace symbol {
inline constexpr std::uint8_t kBlank = 10;
inline constexpr std::uint8_t kMinus = 11;
inline constexpr std::uint8_t kR = 12;
inline constexpr std::uint8_t kE = 13;
inline constexpr std::uint8_t kF = 14;
inline constexpr std::uint8_t kD = 15;
inline constexpr std::uint8_t kK = 16;
}  // namespace symbol

// The segments a..i of a symbol (indexes above 16 show blank).
const SegmentSwitches& symbolSegments(std::uint8_t symbolIndex);

// A line from (x1, y1) to (x2, y2) relative to the digit's origin; the end point is not set.
struct SegmentLine {
    int x1, y1, x2, y2;
};
std::span<const SegmentLine> largeSegmentLines(int segment);
std::span<const SegmentLine> smallSegmentLines(int segment);

// The largest number of digits in a row.
inline constexpr int kMaxDigits = 10;

// Digit counts as the row clamps them: at most 4 after the point, at least 1 before it, at most 10.
struct DigitCounts {
    std::uint8_t vk = 6;
    std::uint8_t nk = 2;
    int count() const { return vk + nk; }
};
DigitCounts clampDigits(int vk, int nk);

// A row's size: 19 pixels per large digit (4 apart), 12 per small one (3 apart).
inline constexpr int kLargePitch = 19;
inline constexpr int kSmallPitch = 12;
int rowWidth(int digits, bool large);
int rowHeight(bool large);

}  // namespace diagrams::items
