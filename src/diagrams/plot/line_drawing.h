#pragma once
// How a data line draws itself on a diagram: the whole visible curve over a time window (`DrawLine`),
// the newest segment after a cycle (`DrawLast`), a curve against another line (`DrawXYLine`,
// `DrawXYLast`) and the straight line of a slope (`DrawSteigung`). Each computes pixel points from
// the line's samples, breaks the curve at gaps and hands polylines of up to 50 points and single
// segments to the painter's line plotter.
//
// `DrawLine` costs per pixel column, not per sample: consecutive samples that fall into one column
// become at most four points (first, lowest, highest, last), found through the sample store's
// summaries; the pixels of a solid curve are those of the full path. Dashed curves are thinned only
// in columns of more than two samples. Samples are read under the line's lock a chunk at a time,
// never while the plotter paints.
//
// The line is read through its read-only view. Where the dash pattern of a curve stands after a
// drawing (`DrawCounter`) is state of the painting, not of the line: the diagram that paints keeps it
// per line (DrawCounters) and hands it in, so that the newest segments continue the pattern.
//
// Main thread (the painting and the sample notices); one line is drawn by one caller at a time.

#include "diagrams/plot/line_plotter.h"
#include "measuring/line/line_view.h"

#include <cstdint>
#include <functional>
#include <map>

namespace diagrams {

// What a diagram hands every drawing operation.
struct DrawParams {
    ScreenTarget* canvas = nullptr;  // the screen target, or nullptr when drawing on paper only
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    double xscale = 1.0;  // pixels per second (Y/t) or per X unit (X/Y)
    double yscale = 1.0;  // pixels per value unit
    double xmin = 0;      // Y/t: the window's start time; X/Y: the X range's start
    double xmax = 0;
    double ymin = 0;
    double ymax = 100;
    std::uint32_t background = 0xFFFFFF;
    int factor = 1;
    bool toPrinter = false;
    bool zeroBased = false;
};

// The plotter and point buffer of one painter.
struct LinePainter {
    tDrawLineObject plotter;
    tDrawLineObject::DrawPoints points{};
    int n = 1;  // the next free point number (1-based)
    PlotPoint previous{-1, -1};
    // Tests: thin dense columns (on) or take every sample (off), and see every polyline handed to
    // the plotter.
    bool decimate = true;
    std::function<void(std::span<const PlotPoint>)> onPoly;
};

// The statistics window of a line follows the visible window of its curve (so that legends show the
// statistics of what is visible). The line's statistics live with its time search; the program entry
// installs the call that sets them (setLow, setHigh with the zero-based flag).
using StatisticsWindowHook = std::function<void(const measuring::line::TDLine& line, bool zeroBased,
                                                std::int32_t low, std::int32_t high)>;
void setStatisticsWindowHook(StatisticsWindowHook hook);

// Where each line's dash pattern stands (`DrawCounter`); one per painting diagram.
class DrawCounters {
public:
    std::int16_t& of(const measuring::line::TDLine& line) { return counters_[&line]; }
    void forget(const measuring::line::TDLine& line) { counters_.erase(&line); }

private:
    std::map<const measuring::line::TDLine*, std::int16_t> counters_;
};

using measuring::line::TDLineView;

// Each sets drawCounter to where the pattern ends; DrawLast and DrawXYLast (and the slope) go on
// from it.
void DrawLine(LinePainter& painter, TDLineView line, const DrawParams& p, std::int16_t& drawCounter);
// The segments that end at samples first..last (clipped to 2..count): after a notice of new
// samples, each new segment once. Without a range: the newest segment.
void DrawLast(TDLineView line, const DrawParams& p, std::int16_t& drawCounter, std::int32_t first,
              std::int32_t last);
void DrawLast(TDLineView line, const DrawParams& p, std::int16_t& drawCounter);
void DrawXYLine(LinePainter& painter, TDLineView line, TDLineView xLine, const DrawParams& p,
                std::int16_t& drawCounter);
void DrawXYLast(TDLineView line, TDLineView xLine, const DrawParams& p, std::int16_t& drawCounter);
// width -1: the line's width; colour -1: the complementary colour of the line's.
void DrawSteigung(TDLineView line, const DrawParams& p, std::int16_t& drawCounter, int width,
                  std::int64_t colour, std::int32_t time1, std::int32_t time2, double value1, double value2);

// The colour of slope lines: the sixteen basic colours have fixed partners, any other colour is
// inverted channel by channel. Colours are stored values (0x00BBGGRR).
std::uint32_t GetComplementairColor(std::uint32_t colour);

// Pixel arithmetic of the curves, in 64 bits and held far outside the plot (about 2^30 pixels), so
// that no value turns into a coordinate that wraps.
std::int32_t pixelY(const DrawParams& p, double value);
std::int32_t pixelX(const DrawParams& p, double position);

}  // namespace diagrams
