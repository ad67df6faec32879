#pragma once
// The two small controls a display-diagram container places inside its window: the speed bar
// (`TDiaBasisSpeedBar`, 26 pixels high, buttons 24 x 24 every 23 pixels, whose tags go to the
// container) and the scroll area of its items (`TDiaFlaecheScroll`). Mouse presses on either go on
// to the diagram, so the window can be moved and resized through them. Main thread only.

#include "foundation/controls/canvas_panel.h"

#include <QScrollArea>

#include <functional>

namespace diagrams::ui {

class TDiaBasis;

class TDiaBasisSpeedBar : public foundation::controls::TCanvasPanel {
    Q_OBJECT
public:
    using SpeedButtonPressed = std::function<void(TDiaBasisSpeedBar& sender, int tag)>;

    // The three standard buttons: tag 2 "tile", tag 4 "arright", then 5 pixels more and tag 3
    // "optiview".
    explicit TDiaBasisSpeedBar(QWidget* parent = nullptr);

    TDiaBasis* Diabasis = nullptr;
    SpeedButtonPressed OnSpeedButtonPressed;

    // One button at x (glyph only when a name is given); x moves 23 pixels on.
    void addSpeedButton(int tag, int& x, const QString& hint, const QString& glyph);
    // The meridian buttons: tag a "ME_LEFT" and tag b "ME_RIGHT" from x = 83.
    void ForMeridian(int tagA, int tagB);
    void SetTagSelectable(int tag, bool selectable);
    // Without a diagram tags 2, 4 and 3 are disabled; a digital display enables 2 and 4, a bar
    // diagram 2, 4 and 3, exactly when it has lines.
    void SetAllSelectable();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void forward(QMouseEvent* event);
};

class TDiaFlaecheScroll : public QScrollArea {
    Q_OBJECT
public:
    explicit TDiaFlaecheScroll(QWidget* parent = nullptr);
    TDiaBasis* DiaBasis = nullptr;
    void resetit();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace diagrams::ui
