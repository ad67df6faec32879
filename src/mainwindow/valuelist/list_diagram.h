#pragma once
// What a value list bound to a diagram needs of that diagram: its lines, its time window and time
// display, whether its display is paused, its title, two notifications the list sets and clears, and
// a repaint. The diagram manager hands a value list an adapter of its diagram.

#include "measuring/line/line_view.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace mainwindow::valuelist {

class ListDiagram {
public:
    virtual ~ListDiagram() = default;
    // A Y/t diagram: its time window can become the list's time range.
    virtual bool isYt() const = 0;
    virtual void timeWindow(std::int32_t& from, std::int32_t& to) const = 0;
    // Times are durations from the diagram's zero point.
    virtual bool zeroBased() const = 0;
    // The display is paused: new values add no rows to the list.
    virtual bool paused() const = 0;
    virtual QString headerText() const = 0;
    virtual std::vector<measuring::line::TDLine*> lines() const = 0;
    // The list follows the diagram through these; an empty function clears one.
    virtual void setZeroBasedChanged(std::function<void()> handler) = 0;
    virtual void setNewTimeWindow(std::function<void()> handler) = 0;
    virtual void repaint() = 0;
};

}  // namespace mainwindow::valuelist
