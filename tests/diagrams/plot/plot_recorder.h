#pragma once
// Recording targets of the line plotter: what reaches the screen (pens, polylines, lines, clips) and
// what reaches paper (the engine's calls in order).

#include "diagrams/plot/line_plotter.h"
#include "diagrams/plot/plot_target.h"

#include <cstdint>
#include <vector>

namespace diagrams::testing {

using Polyline = std::vector<PlotPoint>;

struct RecordingScreen : ScreenTarget {
    std::vector<std::pair<std::uint32_t, int>> pens;
    std::vector<Polyline> polylines;
    std::vector<std::array<int, 4>> lines;
    std::vector<std::array<int, 4>> clips;
    int unclips = 0;

    void setPen(std::uint32_t colour, int width) override { pens.emplace_back(colour, width); }
    void polyline(std::span<const PlotPoint> points) override {
        polylines.emplace_back(points.begin(), points.end());
    }
    void line(int x1, int y1, int x2, int y2) override { lines.push_back({x1, y1, x2, y2}); }
    void clipTo(int l, int t, int r, int b) override { clips.push_back({l, t, r, b}); }
    void unclip() override { ++unclips; }
};

// Each engine call as (code, a, b, c): 'P' Polyline(count) -> handle, 'A' AddPolyPoint(handle, x, y),
// 'L' Line, 'S' setPen(colour, width).
struct RecordingPaper : PaperTarget {
    struct Call {
        char code;
        int a, b, c;
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> calls;
    int next = 0;

    void setPen(std::uint32_t colour, int width) override { calls.push_back({'S', int(colour), width, 0}); }
    int Polyline(int count) override {
        calls.push_back({'P', count, next, 0});
        return next++;
    }
    void AddPolyPoint(int handle, int x, int y) override { calls.push_back({'A', handle, x, y}); }
    void Line(int x1, int y1, int x2, int y2) override { calls.push_back({'L', x1, y1, x2 * 10000 + y2}); }
};

// Plotter settings that draw every point as given.
inline constexpr DpSettings kNoThinning{false, false, 1.0, 1.0};

}  // namespace diagrams::testing
