#pragma once
// `TOwnBasis`: a child window that the user moves and resizes with the mouse inside its parent. A
// press near an edge or corner resizes in that direction, a press elsewhere moves it; the cursor shows
// what a press would do. With DrawOnSizeing off a rubber band follows the mouse instead and the
// bounds change on release. Presses are ignored while the system is closed and for a plain user.
//
// The rules themselves are pure functions (diagrams/drag_rules.h). Main thread only.

#include "diagrams/drag_rules.h"

#include <QRect>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace foundation::controls {
class TDesktopCanvas;
}

namespace diagrams::ui {

class TOwnBasis : public QWidget {
    Q_OBJECT
public:
    // `tOnSelectFrameGetArea`: may change the proposed rubber-band rectangle (parent coordinates).
    using SelectFrameGetArea = std::function<void(TOwnBasis& sender, QRect& rect)>;

    // handle: taken from another counter than the diagram windows' (the overview's); such a panel
    // does not count among the handles the manager's counter must stay above.
    explicit TOwnBasis(QWidget* parent = nullptr, std::optional<std::int32_t> handle = std::nullopt);
    ~TOwnBasis() override;

    // The run-time handle (`createDiaHandle`); a window may take over a stored one.
    std::int32_t Diahandle = 0;

    TAttributes& attributes() { return attributes_; }
    const TAttributes& attributes() const { return attributes_; }
    std::int16_t GetMinWidth() const { return attributes_.MinWidth; }
    std::int16_t GetMaxWidth() const { return attributes_.MaxWidth; }
    std::int16_t GetMinHeight() const { return attributes_.MinHeight; }
    std::int16_t GetMaxHeight() const { return attributes_.MaxHeight; }
    void SetMinWidth(std::int16_t v) { attributes_.MinWidth = v; }
    void SetMaxWidth(std::int16_t v) { attributes_.MaxWidth = v; }
    void SetMinHeight(std::int16_t v) { attributes_.MinHeight = v; }
    void SetMaxHeight(std::int16_t v) { attributes_.MaxHeight = v; }

    bool DrawOnSizeing() const { return drawOnSizeing_; }
    virtual void SetDrawOnSizeing(bool value) { drawOnSizeing_ = value; }
    void setAlign(PanelAlign align) { align_ = align; }
    PanelAlign align() const { return align_; }
    int direction() const { return direction_; }
    void setDirection(int value) { direction_ = value; }
    bool frameDragging() const { return frameDragging_; }
    const EdgeFlags& edges() const { return edges_; }
    SelectFrameGetArea OnSelectFrameGetArea;
    std::int16_t focusWidth = 1;

    // The highest diagram handle any live panel holds; -1 when none lives.
    static std::int32_t highestLiveHandle();

    // Stores the bounds as the drag bounds, then applies them.
    virtual void SetBounds(int left, int top, int width, int height);
    PanelBounds bounds() const { return {x(), y(), width(), height()}; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    // The panel's own press, move and release handling (derived windows call them from theirs).
    void panelPress(Qt::MouseButton button, QPoint pos, bool doubleClick);
    void panelMove(QPoint pos);
    void panelRelease(Qt::MouseButton button, QPoint pos);
    bool pressActive() const { return downLeft_ != kIdle; }

    // `SetCursor` from the edge flags; derived windows may clear flags first.
    virtual void SetCursor();
    EdgeFlags& edgeFlags() { return edges_; }
    virtual void InstallCursor(std::optional<Qt::CursorShape> cursor);

    bool repaintNeeded_ = true;  // `FRepaintNeeded`
    bool forceApply_ = false;    // `FForceApply`
    bool frameShown_ = true;     // `FFrameShown`

    // The rubber band around painting: hide returns whether it was shown.
    bool HideFCRect();
    void ShowFCRect(bool wasShown);

private:
    static constexpr int kIdle = -200;
    void dragTo(int x, int y);
    void drawFrame();

    TAttributes attributes_;
    EdgeFlags edges_;
    PanelAlign align_ = PanelAlign::None;
    int direction_ = direction::kNone;
    int downLeft_ = kIdle;
    int downTop_ = kIdle;
    DragState drag_;
    bool drawOnSizeing_ = false;
    bool frameDragging_ = false;
    bool doubleClickPress_ = false;
    QRect frameRect_;
    QRect originalRect_;
    std::optional<Qt::CursorShape> cursor_;
    std::unique_ptr<foundation::controls::TDesktopCanvas> canvas_;
};

}  // namespace diagrams::ui
