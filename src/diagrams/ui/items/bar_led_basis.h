#pragma once
// `TBarLedBasis`: the base of the display items that show the newest value of one data line in
// seven-segment digits (the digital value display and the function-panel display; later the bar
// display). A small window with a header bar and no header buttons; it follows its line's limit
// state (the digits take the state's colours at each paint), draws two status indicators at its
// lower right (sensor broken now or before, limit violated now or before) and ignores presses
// while the system is closed. Values arrive through the window's sample notices on the main thread;
// the item reads only its line's newest sample. Main thread only.

#include "diagrams/items/item_rules.h"
#include "diagrams/ui/dia_with_top.h"
#include "diagrams/ui/items/seven_segment_ui.h"

#include <QRect>

#include <cstdint>
#include <functional>
#include <memory>

namespace diagrams::ui {

class TBarLedBasis : public TDiaWithTop, public LedColourSource {
    Q_OBJECT
public:
    // large: the digits' size from the start (the digital value display starts large).
    explicit TBarLedBasis(QWidget* parent = nullptr, bool large = true);
    ~TBarLedBasis() override;

    // ---- the value and its digits
    virtual void SetZahl(double value);
    double GetZahl() const { return FLED->GetZahl(); }
    std::uint8_t GetVk() const { return FLED->GetVk(); }
    std::uint8_t GetNk() const { return FLED->GetNk(); }
    void SetVk(int digits);
    void SetNk(int digits);
    TCustomLED& led() const { return *FLED; }
    virtual void CalcWidthAndHeight() {}
    std::uint8_t limitState() const { return FLimitState; }
    bool online() const { return FOnline; }
    std::int32_t unit() const { return FUnit; }

    // The digits' colours (`GetColor`): lit segments, background with unlit segments, dot grid.
    LedColours ledColours() const override { return {LedOnColor, LedOffColor, LedBackColor}; }
    std::uint32_t LedOnColor = 0x00FF00;
    std::uint32_t LedOffColor = 0;
    std::uint32_t LedBackColor = 0;
    bool isLarge() const { return Large; }

    // ---- the line
    TDLine* ReturnLine() const;
    bool AddALine(TDLine* line, int* count = nullptr) override;
    void deleteALine(TDLine* line) override;
    void PrepareView(TDLine* line);
    void RunConfChanged() override { PrepareView(ReturnLine()); }
    // The limit-state handler at the line: the next paint colours the digits by the state.
    void GrenzwertVerletzung(TDLine& line, std::uint8_t state);

    void StartMessung() override;
    void StartSpLesen() override;
    void BeendeMessung() override;

    // Only the default (0) and the arrow cursor (-2): an item of fixed size shows no resize cursor.
    static bool isInstallCursorAllowed(std::int16_t cursorId) { return cursorId == 0 || cursorId == -2; }
    bool HasButtons() const override { return false; }
    // Once the close button stands in the header, the title ends left of it.
    int headerTextReserve() const override { return closeButtonShown_ ? getHeaderHeight() : 0; }

    // Called on every accepted press (the containers' item-press handlers).
    NotifyEvent FOnItemClick;
    QPoint pressPosition() const { return {FPressX, FPressY}; }
    bool pressed() const { return FPressed; }

    // The indicators' rectangles of the last drawing.
    QRect brokenRect() const { return FBrokenRect; }
    QRect limitRect() const { return FLimitRect; }

protected:
    // The digits or their state changed: the next paint draws the item anew.
    void redrawValue();
    // Sets the digit colours from the limit state (other states keep them).
    void applyStateColours();
    // The two status indicators at the lower right (`DrawPastBrokenAndInjured`), unlit without line.
    virtual void DrawPastBrokenAndInjured(QPainter& painter, TDLine* line);
    // The indicators' hint for a point, empty outside them or without line.
    QString indicatorHint(QPoint pos) const;
    // Takes the limit state and value of the line's newest sample, when it has one.
    void showNewestSample(TDLine& line);
    // The digit counts changed: size, and the value shown again.
    void digitsChanged();
    // On a picture screen the user removes the item with the close button at the header's end
    // (after each paint, since the header hides its buttons on items).
    void showCloseButton();

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void InstallCursor(std::optional<Qt::CursorShape> cursor) override;

    bool Large = true;
    std::unique_ptr<TCustomLED> FLED;
    std::int16_t FPressX = -1;
    std::int16_t FPressY = -1;
    bool FPressed = false;
    std::uint8_t FLimitState = 0;
    bool FOnline = true;
    std::int32_t FUnit = -1;
    QRect FBrokenRect;
    QRect FLimitRect;

private:
    bool closeButtonShown_ = false;
};

}  // namespace diagrams::ui
