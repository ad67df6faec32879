#pragma once
// The arithmetic of the time axis (`tNeueXAchse` in time mode): the visible window as a base time
// plus a relative window, the mapping of times to pixel columns, the automatic choice of main and
// auxiliary interval from the pixel width and the label width, the overhang of the first and last
// label, the ticks, labels and grid lines, and the zoom ladder (year, month, ISO week, day, 12 h,
// 6 h, 1 h, 10 min, 1 min, 10 s, 1 s).
//
// Tick walks run in 64 bits and never visit more than about one position per pixel, so a window
// at the end of the time scale or a tiny interval cannot make them run away.
//
// Main thread only.

#include "diagrams/axis/axis_drawing.h"
#include "diagrams/axis/axis_records.h"

#include <QRect>

#include <cstdint>

namespace diagrams {

// Seconds of interval index 0..21; any other index counts as 2419200.
std::int32_t timeInterval(int index);
// The auxiliary index the automatic choice pairs with a main index.
int auxiliaryIndexFor(int mainIndex);
// Seconds of the zoom ladder's level (0 year .. 10 one second) for the reference time t: the year
// and month levels take the calendar year or month that contains t.
std::int64_t zoomLevelLength(int level, std::int32_t t);
// The window of a zoom level around t: [start, end).
void zoomLevelWindow(int level, std::int32_t t, std::int64_t& start, std::int64_t& end);

class TimeAxisCore {
public:
    // The record with the window's start and end absolute; the stored form keeps them relative.
    void SetXAxisSet(const XAxisSet& settings);
    XAxisSet getXAxisSet() const;
    // Ignored when either is the missing-time marker.
    void SetNewAbzisse(std::int32_t end, std::int32_t start);
    void AP_SetXAxisSet(const XAxisSet& settings);
    void SetAxisSetParam(const XAxisSet& settings);

    std::int32_t GetAbzisse1() const { return static_cast<std::int32_t>(base_ + settings_.start); }
    std::int32_t GetAbzisse2() const { return static_cast<std::int32_t>(base_ + settings_.end); }
    double getRelationX() const { return relation_; }
    std::int32_t getHauptInterval() const { return timeInterval(settings_.mainIndex); }
    std::int32_t getHilfsInterval() const { return timeInterval(settings_.auxIndex); }
    bool getZeroBased() const { return settings_.relative; }
    bool changed() const { return changed_; }

    // The label of a time relative to the base.
    QString GetFormSt(std::int64_t relative) const;

    // Lays out the band at the bottom of r (with label work) and returns r shrunk to what lies above
    // the band (bottom := axis top, right := plot right).
    QRect ReturnCanvasRect(const AxisMetrics& metrics, const QRect& r, bool printing);
    void setBx(int newLeft);
    int getUeberhang() const { return overhang_ < 0 ? -overhang_ : overhang_; }
    // The ticks, labels and grid lines; plotTop is where grid lines end (the plot area's top).
    AxisDrawing DrawDirect(const AxisMetrics& metrics, int plotTop);
    // Sets the next window of the zoom ladder around t.
    void GetNextZoomState(std::int32_t t, bool zoomIn);

    bool grid = false;
    int plotLeft() const { return plotLeft_; }
    int plotRight() const { return plotRight_; }
    int axisTop() const { return axisTop_; }
    int labelSpacing() const { return labelSpacing_; }
    QRect axisRect() const { return axisRect_; }

private:
    void order();
    void chooseIntervals(const AxisMetrics& metrics);
    int columnOf(std::int64_t absolute) const;

    XAxisSet settings_;  // start and end relative to the base
    std::int64_t base_ = 0;
    double relation_ = 1.0;
    int axisTop_ = 0;
    int axisBottom_ = 0;
    int plotLeft_ = 0;
    int plotRight_ = 0;
    int overhang_ = 0;
    int labelSpacing_ = 0;
    QRect axisRect_;
    bool changed_ = true;
    bool printing_ = false;
};

}  // namespace diagrams
