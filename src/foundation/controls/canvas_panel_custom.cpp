/*
 * Paints a panel in three steps from one paint event; an unset handler is skipped and the face is
 * still painted.
 */
#include "foundation/controls/canvas_panel_custom.h"

#include "foundation/controls/canvas_panel.h"

#include <QPainter>

namespace foundation::controls::canvaspanel {

TCustomCanvasPanel::TCustomCanvasPanel(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(false);
}

void TCustomCanvasPanel::DoBeforePaint(QPainter& canvas) {
    if (OnBeforePaint) {
        OnBeforePaint(*this, canvas);
    }
}

void TCustomCanvasPanel::DoPaint(QPainter& canvas) {
    if (OnPaint) {
        OnPaint(*this, canvas);
    }
}

void TCustomCanvasPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    // One painter serves all three steps, so a pen, clip or transform left set here carries over
    // into the face.
    DoBeforePaint(painter);
    paintPanelFace(painter, *this);
    DoPaint(painter);
}

}  // namespace foundation::controls::canvaspanel
