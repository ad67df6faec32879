/*
 * Draws a panel with a one-pixel raised edge and carries its enabled state to its children.
 * Painting runs through the OnBeforePaint and OnPaint hooks. An enabled change goes from
 * changeEvent to ownEnabledChanged, which compares it with ownEnabled_ and lets passEnabledOn
 * recolour and switch the children. Nested panels repeat this for their own children.
 */
#include "foundation/controls/canvas_panel.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QVariant>

namespace foundation::controls {

namespace {

constexpr char kItemHeight[] = "ItemHeight";

void setTextColour(QWidget& widget, const QColor& colour) {
    QPalette palette = widget.palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::WindowText, colour);
        palette.setColor(group, QPalette::Text, colour);
        palette.setColor(group, QPalette::ButtonText, colour);
    }
    widget.setPalette(palette);
}

}  // namespace

void paintPanelFace(QPainter& painter, const QWidget& panel) {
    const QRect r = panel.rect();
    if (r.isEmpty()) {
        return;
    }
    const QPalette& palette = panel.palette();
    painter.fillRect(r, palette.color(QPalette::Button));
    painter.fillRect(r.left(), r.top(), r.width(), 1, palette.color(QPalette::Light));
    painter.fillRect(r.left(), r.top(), 1, r.height(), palette.color(QPalette::Light));
    // The dark lines come last, so the top right and bottom left corner pixels end up dark.
    painter.fillRect(r.left(), r.bottom(), r.width(), 1, palette.color(QPalette::Dark));
    painter.fillRect(r.right(), r.top(), 1, r.height(), palette.color(QPalette::Dark));
}

TCanvasPanel::TCanvasPanel(QWidget* parent) : QFrame(parent) {}

void TCanvasPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A hook that returns false suppresses the face; OnPaint still runs.
    if (!OnBeforePaint || OnBeforePaint(*this)) {
        paintPanelFace(painter, *this);
    }
    if (OnPaint) {
        OnPaint(*this, painter);
    }
}

void TCanvasPanel::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        ownEnabledChanged();
    }
}

void TCanvasPanel::ownEnabledChanged() {
    // Only the panel's own setting counts, not one inherited from a disabled parent.
    const bool own = !testAttribute(Qt::WA_ForceDisabled);
    // Also stops repeats: a child panel may be notified by both its own change event and the
    // explicit call in passEnabledOn, and the second finds nothing new.
    if (own == ownEnabled_) {
        return;
    }
    ownEnabled_ = own;
    // The children are switched before OnEnabledChanged runs, so the handler sees their new state
    // and can still adjust it.
    passEnabledOn(own);
    if (OnEnabledChanged) {
        OnEnabledChanged(*this, own);
    }
}

void TCanvasPanel::passEnabledOn(bool enabled) {
    // The enabled colour comes from the application's palette, so a colour set on a single child
    // does not survive a switch.
    const QColor colour = enabled ? QApplication::palette().color(QPalette::Active, QPalette::WindowText)
                                  : QColor(128, 128, 128);
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Read before the palette and enabled state change and written back afterwards, so the
        // item height outlasts whatever those changes do to it. Children without the property give
        // an invalid value and are skipped.
        const QVariant itemHeight = child->property(kItemHeight);
        setTextColour(*child, colour);
        child->setEnabled(enabled);
        // Qt sends no change to a child that its parent had already disabled; a panel among the
        // children still passes its own new state on.
        if (auto* panel = qobject_cast<TCanvasPanel*>(child)) {
            panel->ownEnabledChanged();
        }
        if (itemHeight.isValid()) {
            child->setProperty(kItemHeight, itemHeight);
        }
    }
}

}  // namespace foundation::controls
