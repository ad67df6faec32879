/*
 * Draws a round lamp from two independent values, a colour and a lit flag. Each setter stores its
 * value and requests a repaint, and paintEvent reads both.
 */
#include "backup/ui/status_light.h"

#include <QPainter>

namespace backup::ui {

StatusLight::StatusLight(QWidget* parent) : QWidget(parent) {
    setFixedSize(sizeHint());
}

void StatusLight::setColor(const QColor& color) {
    color_ = color;
    update();
}

void StatusLight::setLit(bool lit) {
    lit_ = lit;
    update();
}

void StatusLight::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset leaves room for the outline: 18 by 18 pixels become 14 by 14.
    const QRectF lamp = QRectF(rect()).adjusted(2, 2, -2, -2);
    painter.setPen(QPen(Qt::darkGray, 1));
    // darker(300) cuts the brightness to a third, so an unlit lamp keeps its hue.
    painter.setBrush(lit_ ? color_ : color_.darker(300));
    painter.drawEllipse(lamp);
    if (lit_) {
        // A small reflex makes the lit lamp read as lit.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 150));
        painter.drawEllipse(QRectF(lamp.left() + lamp.width() * 0.25, lamp.top() + lamp.height() * 0.2,
                                   lamp.width() * 0.3, lamp.height() * 0.25));
    }
}

}  // namespace backup::ui
