/*
 * Provides a button strip and a scroll area that lie on a diagram and pass mouse events through to
 * it. A button is known by the number in its "tag" property, which goes out through
 * OnSpeedButtonPressed and is searched for again when the button is enabled or disabled. The owner
 * sets the diagram pointers after construction; while they are null, mouse events are dropped.
 */
#include "diagrams/ui/speed_bar.h"

#include "diagrams/kinds.h"
#include "diagrams/ui/bitmap_cache.h"
#include "diagrams/ui/dia_basis.h"
#include "foundation/controls/speed_buttons.h"
#include "foundation/text/lang.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>

namespace diagrams::ui {

namespace {

using foundation::text::GetText;

// Hands a mouse event to the diagram with the position moved by the control's place in it.
void passOn(QWidget* from, TDiaBasis* to, QMouseEvent* event) {
    if (!to)
        return;
    // pos() is relative to the parent, so the sum is in diagram coordinates when the control is a
    // direct child of the diagram. For a control at (4, 20), a press at (10, 5) arrives as (14,
    // 25).
    const QPointF pos = event->position() + QPointF(from->pos());
    QMouseEvent moved(event->type(), pos, event->scenePosition(), event->globalPosition(), event->button(),
                      event->buttons(), event->modifiers());
    // sendEvent delivers before it returns and takes no ownership, so the event can live on the
    // stack.
    QApplication::sendEvent(to, &moved);
}

}  // namespace

TDiaBasisSpeedBar::TDiaBasisSpeedBar(QWidget* parent) : TCanvasPanel(parent) {
    setFixedHeight(26);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    // The three buttons land at x = 1, 24 and 52: two steps of 23 give 47, and the gap adds 5.
    int x = 1;
    addSpeedButton(2, x, GetText(1176, QStringLiteral("StResMedianBarHint2")), QStringLiteral("tile"));
    addSpeedButton(4, x, GetText(1177, QStringLiteral("StResMedianBarHint3")), QStringLiteral("arright"));
    x += 5;
    addSpeedButton(3, x, GetText(1178, QStringLiteral("StResMedianBarHint4")), QStringLiteral("optiview"));
}

void TDiaBasisSpeedBar::addSpeedButton(int tag, int& x, const QString& hint, const QString& glyph) {
    auto* button = new foundation::controls::TMultiDiaSpeedButton(this);
    button->setGeometry(x, 1, 24, 24);
    button->setToolTip(hint);
    button->setProperty("tag", tag);
    button->setAutoRaise(true);
    if (!glyph.isEmpty())
        button->setIcon(QIcon(QPixmap::fromImage(diagramGlyph(glyph))));
    // The callback is looked up at the click, so it can be set or changed after the buttons are
    // made.
    connect(button, &QToolButton::clicked, this, [this, tag] {
        if (OnSpeedButtonPressed)
            OnSpeedButtonPressed(*this, tag);
    });
    // One pixel less than the button width, so neighbours share an edge column.
    x += 23;
}

void TDiaBasisSpeedBar::ForMeridian(int tagA, int tagB) {
    // The last standard button covers columns 52 to 75, so these two start clear of it.
    int x = 83;
    addSpeedButton(tagA, x, GetText(1179, QStringLiteral("StResMedianBarHint5")), QStringLiteral("ME_LEFT"));
    addSpeedButton(tagB, x, GetText(1175, QStringLiteral("StResMedianBarHint1")), QStringLiteral("ME_RIGHT"));
}

void TDiaBasisSpeedBar::SetTagSelectable(int tag, bool selectable) {
    // Stops at the first button with the tag, so tags should be unique within a bar; an unknown
    // tag changes nothing.
    for (auto* button : findChildren<foundation::controls::TMultiDiaSpeedButton*>()) {
        if (button->property("tag").toInt() == tag) {
            button->setEnabled(selectable);
            return;
        }
    }
}

void TDiaBasisSpeedBar::SetAllSelectable() {
    if (!Diabasis) {
        for (int tag : {2, 4, 3})
            SetTagSelectable(tag, false);
        return;
    }
    const bool lines = Diabasis->gethasLines();
    // Buttons not named in a branch keep their state: tag 3 on a digital display, and all of them
    // for other kinds of diagram.
    if (Diabasis->Kennung() == kind::kDigital) {
        SetTagSelectable(2, lines);
        SetTagSelectable(4, lines);
    } else if (Diabasis->Kennung() == kind::kBar) {
        for (int tag : {2, 4, 3})
            SetTagSelectable(tag, lines);
    }
}

void TDiaBasisSpeedBar::forward(QMouseEvent* event) {
    passOn(this, Diabasis, event);
}

void TDiaBasisSpeedBar::mousePressEvent(QMouseEvent* event) {
    forward(event);
}

void TDiaBasisSpeedBar::mouseMoveEvent(QMouseEvent* event) {
    forward(event);
}

void TDiaBasisSpeedBar::mouseReleaseEvent(QMouseEvent* event) {
    forward(event);
}

TDiaFlaecheScroll::TDiaFlaecheScroll(QWidget* parent) : QScrollArea(parent) {
    // Mouse events reach the handlers below in viewport coordinates. Without a frame the viewport
    // is not inset by a border, so adding the area's own position in passOn is enough.
    setFrameShape(QFrame::NoFrame);
    setBackgroundRole(QPalette::Button);
}

void TDiaFlaecheScroll::resetit() {
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
}

void TDiaFlaecheScroll::mousePressEvent(QMouseEvent* event) {
    passOn(this, DiaBasis, event);
}

void TDiaFlaecheScroll::mouseReleaseEvent(QMouseEvent* event) {
    passOn(this, DiaBasis, event);
}

}  // namespace diagrams::ui
