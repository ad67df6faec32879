#pragma once
// `tNeueXAchse`: the horizontal axis of the Y/t diagram and the diagrams derived from it. In time mode
// its arithmetic is diagrams/axis/time_axis_core.h; in value mode (the X/Y diagram) it hands every
// operation to an inner numeric axis (`TXAchse`). Draws on a painter or, with none, on the current
// print document. Main thread only.

#include "diagrams/axis/time_axis_core.h"
#include "diagrams/ui/axis_painting.h"
#include "diagrams/ui/dia_parts.h"

#include <memory>

namespace diagrams::ui {

class tNeueXAchse : public TDiaPartsBasis {
public:
    tNeueXAchse();
    ~tNeueXAchse() override;

    // Value mode creates the inner axis with the grid settings and the range 0..100.
    void setAszeitAchse(bool on);
    bool asTimeAxis() const { return inner_ == nullptr; }

    void SetXAxisSet(const XAxisSet& settings);
    XAxisSet getXAxisSet() const;
    void SetNewAbzisse(std::int32_t end, std::int32_t start);
    void AP_SetXAxisSet(const XAxisSet& settings);
    void SetAxisSetParam(const XAxisSet& settings);
    std::int32_t GetAbzisse1() const;
    std::int32_t GetAbzisse2() const;
    double getRelationX() const { return inner_ ? inner_->relation() : core_.getRelationX(); }
    std::int32_t getHauptInterval() const { return core_.getHauptInterval(); }
    std::int32_t getHilfsInterval() const { return core_.getHilfsInterval(); }
    bool getZeroBased() const { return inner_ == nullptr && core_.getZeroBased(); }

    void SetGrid(bool on);
    void setGridColor(const QColor& colour);
    void setGridStyle(Qt::PenStyle style);
    bool PtInRect(int x, int y) const override;

    // The band at the bottom of r; r becomes what lies above it.
    void ReturnCanvasRect(QPainter* painter, QRect& r, bool printing);
    void setBx(int newLeft);
    int getUeberhang() const { return inner_ ? 0 : core_.getUeberhang(); }
    // r is the plot area, whose top ends the grid lines.
    void DrawDirect(QPainter* painter, QRect& r, bool printing);
    void GetNextZoomState(std::int32_t t, bool zoomIn) { core_.GetNextZoomState(t, zoomIn); }

    TimeAxisCore& core() { return core_; }

private:
    std::unique_ptr<TXAchse> inner_;
    TimeAxisCore core_;
    GridPen gridPen_;
};

}  // namespace diagrams::ui
