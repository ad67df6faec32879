#pragma once
// `TMarkerPanel`: the thin maroon bar the user drags across a Y/t or regression diagram to place a
// data cursor. Every change of its bounds, by the mouse or by the program, runs: centre column, the
// time of that column (OnGetTime, which may snap the column), placement at the snapped column, then
// OnNewPos with the time. RegSetBounds places it without calling OnNewPos, so a diagram can move its
// own marker without being called back. Main thread only.

#include "diagrams/ui/own_basis.h"
#include "foundation/time/time_scale.h"

#include <cstdint>
#include <functional>

namespace diagrams::ui {

class TMarkerPanel : public TOwnBasis {
    Q_OBJECT
public:
    using NewPosEvent = std::function<void(TMarkerPanel& sender, std::int32_t time)>;
    // Gives the time of a pixel column and may move the column.
    using GetTimeEvent = std::function<std::int32_t(TMarkerPanel& sender, std::int16_t& column)>;

    explicit TMarkerPanel(QWidget* parent = nullptr);
    // The width of every cursor bar: [WUD] POINTERWIDTH (3 by default), read once.
    static int barWidth();

    NewPosEvent OnNewPos;
    GetTimeEvent OnGetTime;
    std::int32_t markerTime = foundation::time::kInvalidTime;

    void SetBounds(int left, int top, int width, int height) override;
    void RegSetBounds(int left, int top, int width, int height);
    int GetPosition() const { return x() + 2; }
    bool dragging() const { return dragging_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // The bar keeps its split cursor wherever the mouse is on it.
    void InstallCursor(std::optional<Qt::CursorShape> cursor) override;

private:
    bool notify_ = true;
    bool dragging_ = false;
};

}  // namespace diagrams::ui
