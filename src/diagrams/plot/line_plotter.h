#pragma once
// `tDrawLineObject`, the line plotter: every curve of a diagram reaches the screen or the paper
// through it. It walks each segment pixel by pixel (an integer Bresenham walk that plots both end
// points) inside a plotting window whose border is never drawn, applies a 32-step dash pattern,
// collects the drawn pixels in a buffer of 100 points and emits each buffer as one polyline,
// thinned by Douglas-Peucker when the [DP] settings ask for it. A straight row run keeps only its two
// ends; the corner where a run turns stays a point, so the polyline covers the pixels of the walk.
//
// A walk that starts far outside the window jumps to the window with the error term and pattern
// position it would have there, and a walk that has left the window for good ends with the pattern
// moved by the pixels it skipped; so a point far outside costs no walk.
//
// Used on the main thread, and on the cycle thread for an X/Y diagram's newest segment; no locks.

#include "diagrams/plot/plot_target.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

namespace diagrams {

// The dash pattern of a line style 1..10 (bit 0 is the first pixel); -1 is solid. Any other style
// draws solid.
std::int32_t dashPattern(int lineStyle);
inline constexpr std::int32_t kLimitLinePattern = 0x00FF00FF;
inline constexpr std::int32_t kMinMaxPattern = 0x23C4788F;

// [DP]: simplification on screen and on paper, and the tolerances in device units.
struct DpSettings {
    bool screen = true;
    bool printer = true;
    double screenDelta = 1.0;
    double printerDelta = 1.0;
};
// The program's current values.
DpSettings currentDpSettings();

class tDrawLineObject {
public:
    static constexpr int kBufferSize = 100;
    static constexpr int kPolyPoints = 50;
    using DrawPoints = std::array<PlotPoint, kPolyPoints>;

    tDrawLineObject() = default;
    tDrawLineObject(const tDrawLineObject&) = delete;
    tDrawLineObject& operator=(const tDrawLineObject&) = delete;

    // Clips the canvas (when given) to the window and opens an empty point buffer.
    void PlotFenster(ScreenTarget* canvas, int left, int top, int right, int bottom);
    // Removes the canvas's clip (when given), emits what is buffered and frees the buffer.
    void resetPlotFenster(ScreenTarget* canvas);
    // Pattern (-1 solid) and pen width; the pattern position goes back to 0.
    void STLinestyle(std::int32_t pattern, std::uint8_t width);
    // Positions outside 0..31 become 0.
    void StCounter(int position);
    int RtCounter() const { return position_; }

    // Segments point 1 to 2, ..., count-1 to count in the current style; a count below 2 only sets
    // the pen. The buffer is not emitted at the end: the next call continues the polyline.
    void DrawPoly(ScreenTarget* canvas, int count, bool toPrinter, std::uint32_t colour,
                  const DrawPoints& points);
    // The same for any number of points (the points of one call).
    void DrawPoly(ScreenTarget* canvas, std::span<const PlotPoint> points, bool toPrinter,
                  std::uint32_t colour);
    // One segment: through the pattern walk when dashed, else drawn directly (clipped only by the
    // canvas's clip).
    void NewLineCol(ScreenTarget* canvas, int x1, int y1, int x2, int y2, std::uint32_t colour,
                    bool toPrinter);
    // Emits and empties the buffer.
    void PutLineTilNow();

    bool isOpen() const { return buffer_ != nullptr; }
    int bufferedCount() const { return count_; }

    // Tests and the settings refresh: fixed [DP] values instead of the program's.
    void setDpSettings(std::optional<DpSettings> settings) { dp_ = settings; }
    // Curves of many samples per pixel column: a pixel that continues a straight vertical run of the
    // buffer moves the run's end instead of adding a point (the polyline covers the same pixels with
    // far fewer points), and a buffer holding more than two points per pixel column (the spans of
    // dense columns, already only their corners) is emitted without thinning, which could only take
    // away rows the walk drew. Off by default: the buffer then holds every vertical pixel.
    void setMergeVerticalRuns(bool on) { mergeVertical_ = on; }
    // Tests: told of every pixel the walk decides to draw, in walk order.
    void setPixelProbe(std::function<void(int x, int y)> probe) { probe_ = std::move(probe); }

private:
    void setTarget(ScreenTarget* canvas, bool toPrinter, std::uint32_t colour);
    void NewLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);
    template <bool XMajor>
    void walk(std::int64_t x, std::int64_t y, std::int64_t x2, std::int64_t y2);
    bool PatternBitGesetzt();
    void PlotPixel(int x, int y);
    std::int64_t mergeableRun(std::int64_t x, std::int64_t y, int sy, std::int64_t remaining);
    void verticalInside(int x, int y, int y2);
    // Strictly inside the window: the border is never drawn.
    bool inside(std::int64_t x, std::int64_t y) const {
        return left_ < x && x < right_ && top_ < y && y < bottom_;
    }
    void skipPixels(std::int64_t n);
    void PlotNow();
    void emitPoints(std::span<const PlotPoint> points);

    int left_ = 0;
    int top_ = 0;
    int right_ = 0;
    int bottom_ = 0;
    bool toPrinter_ = false;
    std::int32_t pattern_ = -1;
    int position_ = 1;
    std::uint8_t width_ = 1;
    bool mergeVertical_ = false;
    ScreenTarget* screen_ = nullptr;
    int count_ = 0;
    std::unique_ptr<std::array<PlotPoint, kBufferSize>> buffer_;
    std::optional<DpSettings> dp_;
    std::function<void(int, int)> probe_;
};

}  // namespace diagrams
