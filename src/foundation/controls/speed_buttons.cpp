#include "foundation/controls/speed_buttons.h"

#include <QPainter>
#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace foundation::controls {

TWin95SpeedButton::TWin95SpeedButton(QWidget* parent) : QToolButton(parent) {
    setAutoRaise(true);
    setAutoFillBackground(true);
}

TMultiDiaSpeedButton::TMultiDiaSpeedButton(QWidget* parent) : TWin95SpeedButton(parent) {
    setCursor(Qt::ArrowCursor);
    setMouseTracking(true);  // every move over the button, not only while pressed
}

void TMultiDiaSpeedButton::SetOnlyGlyph(bool value) {
    if (onlyGlyph_ != value) {
        onlyGlyph_ = value;
        update();
    }
}

void TMultiDiaSpeedButton::paintEvent(QPaintEvent* event) {
    if (!onlyGlyph_) {
        TWin95SpeedButton::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // Drawn as up, whatever the mouse does: the button stays clickable, only its look is kept.
    option.state &= ~(QStyle::State_Sunken | QStyle::State_On);
    painter.drawComplexControl(QStyle::CC_ToolButton, option);

    // The border goes under two outlines in the face colour.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(palette().color(QPalette::Button), 0));
    painter.setBrush(Qt::NoBrush);
    const int w = width();
    const int h = height();
    painter.drawRect(0, 0, w - 1, h - 1);
    painter.drawRect(1, 1, w - 3, h - 3);
}

void TMultiDiaSpeedButton::enterEvent(QEnterEvent* event) {
    setCursor(Qt::ArrowCursor);
    TWin95SpeedButton::enterEvent(event);
}

void TMultiDiaSpeedButton::mouseMoveEvent(QMouseEvent* event) {
    setCursor(Qt::ArrowCursor);
    TWin95SpeedButton::mouseMoveEvent(event);
}

QToolButton* textSpeedButton(const char* objectName, const QString& text) {
    auto* b = new QToolButton;
    b->setObjectName(QString::fromLatin1(objectName));
    b->setText(text);
    b->setToolTip(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

}  // namespace foundation::controls
