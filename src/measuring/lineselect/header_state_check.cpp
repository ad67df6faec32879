#include "measuring/lineselect/header_state_check.h"

#include <QtEndian>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

namespace measuring::lineselect {

namespace {

constexpr std::int32_t kVersionMarker = 0xFF;
constexpr std::int32_t kHorizontal = 1;            // Qt::Horizontal
constexpr std::int32_t kLastResizeMode = 3;        // QHeaderView::ResizeToContents
constexpr std::int32_t kMaxAlignment = 0x1E0;      // Qt::AlignVertical_Mask, the highest Qt takes
constexpr std::int32_t kMaxSectionSize = 1048575;  // a section's size is a 20-bit field in Qt
// Fixed bytes: marker and version 8, sort fields 13, four counts 16, length and section count 8,
// five bools, four sizes 16, alignment and mode 8, the optional tail 13.
constexpr qsizetype kFixedBytes = 8 + 13 + 16 + 8 + 5 + 16 + 8 + 13;
constexpr qsizetype kTailBytes = 13;
// Per section: a visual and a logical index 8, a hidden size pair 8, a section 12.
constexpr qsizetype kBytesPerSection = 28;

class StateReader {
public:
    explicit StateReader(const QByteArray& bytes) : bytes_(bytes) {}

    bool int32(std::int32_t& value) {
        if (left() < 4)
            return false;
        value = qFromBigEndian<std::int32_t>(bytes_.constData() + pos_);
        pos_ += 4;
        return true;
    }
    bool int32In(std::int32_t low, std::int32_t high, std::int32_t* out = nullptr) {
        std::int32_t value = 0;
        if (!int32(value) || value < low || value > high)
            return false;
        if (out != nullptr)
            *out = value;
        return true;
    }
    // A container count, refused above `most` before anything is read by it.
    bool count(std::uint32_t most, std::uint32_t& value) {
        if (left() < 4)
            return false;
        value = qFromBigEndian<std::uint32_t>(bytes_.constData() + pos_);
        pos_ += 4;
        return value <= most;
    }
    bool skip(qsizetype n) {
        if (n < 0 || left() < n)
            return false;
        pos_ += n;
        return true;
    }
    qsizetype left() const { return bytes_.size() - pos_; }

private:
    const QByteArray& bytes_;
    qsizetype pos_ = 0;
};

// The visual or logical indices: none, or an order of all n sections.
bool readOrder(StateReader& in, std::uint32_t columns, std::vector<std::int32_t>& order) {
    std::uint32_t n = 0;
    if (!in.count(columns, n))
        return false;
    std::vector<bool> seen(n, false);
    order.resize(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        if (!in.int32In(0, static_cast<std::int32_t>(n) - 1, &order[i]) || seen[order[i]])
            return false;
        seen[order[i]] = true;
    }
    return true;
}

}  // namespace

qsizetype maxHeaderStateBytes(int columns) {
    return columns < 0 ? 0 : kFixedBytes + kBytesPerSection * columns + (columns + 7) / 8;
}

bool headerStateFits(const QByteArray& state, int columns) {
    if (columns <= 0 || state.isEmpty() || state.size() > maxHeaderStateBytes(columns))
        return false;
    const auto most = static_cast<std::uint32_t>(columns);
    StateReader in(state);
    std::int32_t marker = 0;
    std::int32_t version = 0;
    if (!in.int32(marker) || !in.int32(version) || marker != kVersionMarker || version != 0)
        return false;
    // Orientation, sort order and section (none is -1), the sort indicator's flag.
    if (!in.int32In(kHorizontal, kHorizontal) || !in.int32In(0, 1) || !in.int32In(-1, columns - 1) ||
        !in.skip(1))
        return false;
    std::vector<std::int32_t> visual;
    std::vector<std::int32_t> logical;
    if (!readOrder(in, most, visual) || !readOrder(in, most, logical) || visual.size() != logical.size())
        return false;
    for (std::size_t i = 0; i < visual.size(); ++i) {
        if (logical[static_cast<std::size_t>(visual[i])] != static_cast<std::int32_t>(i))
            return false;
    }
    std::uint32_t hiddenBits = 0;
    if (!in.count(most, hiddenBits) || !in.skip((hiddenBits + 7) / 8))
        return false;
    std::uint32_t hiddenSizes = 0;
    if (!in.count(most, hiddenSizes))
        return false;
    for (std::uint32_t i = 0; i < hiddenSizes; ++i) {
        if (!in.int32In(0, columns - 1) || !in.int32In(0, kMaxSectionSize))
            return false;
    }
    std::int32_t length = 0;
    const auto longest =
        static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{kMaxSectionSize} * columns, INT32_MAX));
    if (!in.int32In(0, longest, &length) || !in.int32In(0, columns))
        return false;
    // The five flags, the sections stretched and sized to their contents, default and minimum size.
    if (!in.skip(5) || !in.int32In(0, columns) || !in.int32In(0, columns) ||
        !in.int32In(0, kMaxSectionSize) || !in.int32In(-1, kMaxSectionSize))
        return false;
    if (!in.int32In(0, kMaxAlignment) || !in.int32In(0, kLastResizeMode))
        return false;
    std::uint32_t sections = 0;
    if (!in.count(most, sections))
        return false;
    // Orders, hidden flags and hidden sizes all speak of these sections.
    if ((!visual.empty() && visual.size() != sections) || hiddenBits > sections || hiddenSizes > sections)
        return false;
    std::int64_t total = 0;
    for (std::uint32_t i = 0; i < sections; ++i) {
        std::int32_t size = 0;
        // Qt writes each section once (repeat 1); a larger repeat is what older versions wrote for spans.
        if (!in.int32In(0, kMaxSectionSize, &size) || !in.int32In(1, 1) || !in.int32In(0, kLastResizeMode))
            return false;
        total += size;
    }
    // Qt refuses a state whose sizes do not add up to its length (and then reads it a second way).
    return total == length && in.left() <= kTailBytes;
}

}  // namespace measuring::lineselect
