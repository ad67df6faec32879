#pragma once
// Where the line plotter's pixels go: a screen target (a painter on a picture) or the print
// document's engine. Both are small interfaces so that the plotter stays free of painters and the
// tests can record what it emits. Colours are stored colour values (0x00BBGGRR).

#include <cstdint>
#include <functional>
#include <span>

namespace diagrams {

struct PlotPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const PlotPoint&) const = default;
};

// A screen canvas: one pen, one clip rectangle, polylines and single lines.
class ScreenTarget {
public:
    virtual ~ScreenTarget() = default;
    virtual void setPen(std::uint32_t colour, int width) = 0;
    virtual void polyline(std::span<const PlotPoint> points) = 0;
    virtual void line(int x1, int y1, int x2, int y2) = 0;
    // Limits drawing to the rectangle (left, top, right, bottom) within the current clip.
    virtual void clipTo(int left, int top, int right, int bottom) = 0;
    // Removes every clip region.
    virtual void unclip() = 0;
};

// The print engine of the current print document: a polyline is opened for n points, which are then
// added one by one; (-1, -1) closes it.
class PaperTarget {
public:
    virtual ~PaperTarget() = default;
    virtual void setPen(std::uint32_t colour, int width) = 0;
    virtual int Polyline(int count) = 0;
    virtual void AddPolyPoint(int handle, int x, int y) = 0;
    virtual void Line(int x1, int y1, int x2, int y2) = 0;
};

// The paper target of the running print job, or nullptr when none runs. The windows' library installs
// the provider over the print layer's current document; without one nothing reaches paper.
using PaperTargetProvider = std::function<PaperTarget*()>;
void setPaperTargetProvider(PaperTargetProvider provider);
PaperTarget* currentPaperTarget();

}  // namespace diagrams
