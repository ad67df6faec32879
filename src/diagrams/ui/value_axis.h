#pragma once
// `TNeueYAchse`: a vertical value axis of the Y/t diagram (three of them) and the bar item's scale.
// Its arithmetic is diagrams/axis/value_axis_core.h; this class measures and draws on a painter or,
// with none, on the current print document. Main thread only.

#include "diagrams/axis/value_axis_core.h"
#include "diagrams/ui/axis_painting.h"
#include "diagrams/ui/dia_parts.h"

namespace diagrams::ui {

class TNeueYAchse : public TDiaPartsBasis {
public:
    void setYAxisSet(const YAxisSet& settings);
    const YAxisSet& getYAxisSet() const { return core_.getYAxisSet(); }
    double getOrdinata1() const { return core_.getOrdinata1(); }
    double getOrdinata2() const { return core_.getOrdinata2(); }
    bool getVerfolgung() const { return core_.getYAxisSet().tracking; }
    double getVFInterval() const { return core_.getYAxisSet().trackingStep; }
    std::int32_t getDimension() const { return dimension_; }
    void setDimension(std::int32_t index) { dimension_ = index; }
    // Marks the axis changed only when the value changes.
    void SetGrid(bool on);
    void CalculateIt() { core_.CalculateIt(); }

    // Lays out the band in r; r's left, top and bottom become the axis column and rows.
    void ReturnCanvasRect(QPainter* painter, QRect& r, bool printing);
    void setMove(int dx) { core_.setMove(dx); }
    void DrawDirect(QPainter* painter, QRect& r, bool printing);

    // Set by the diagram before every DrawDirect: grid lines run across it.
    QRect plotRect;
    GridPen gridPen;
    bool unitChosenAutomatically = true;
    ValueAxisCore& core() { return core_; }
    const ValueAxisCore& core() const { return core_; }

private:
    ValueAxisCore core_;
    std::int32_t dimension_ = -1;
};

}  // namespace diagrams::ui
