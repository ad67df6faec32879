#pragma once
// What an axis draws, as a list the windows' library paints on a picture or on the print document,
// and the text measuring it needs. Keeping the axes' arithmetic apart from painters lets it run on
// fixed text widths.

#include <QString>

#include <cstdint>
#include <vector>

namespace diagrams {

// Text widths and heights of the axis labels on the target (screen font or print document).
class AxisMetrics {
public:
    virtual ~AxisMetrics() = default;
    virtual int textWidth(const QString& text) const = 0;
    virtual int textHeight(const QString& text) const = 0;
};

inline constexpr std::uint32_t kAxisBlack = 0x000000;
inline constexpr std::uint32_t kAxisRed = 0x0000FF;  // stored colour values: blue in the high byte
inline constexpr std::uint32_t kAxisGrey = 0x808080;

struct AxisLine {
    enum class Kind { Tick, Grid };
    Kind kind;
    int x1, y1, x2, y2;
    std::uint32_t colour;  // of a tick; grid lines take the grid's own pen
    bool operator==(const AxisLine&) const = default;
};

struct AxisLabel {
    enum class Anchor { TopCentre, RightMiddle };
    Anchor anchor;
    int x, y;
    QString text;
    std::uint32_t colour;
    bool operator==(const AxisLabel&) const = default;
};

struct AxisDrawing {
    std::vector<AxisLine> lines;
    std::vector<AxisLabel> labels;
};

}  // namespace diagrams
