/*
 * Builds an up/down control from two buttons that repeat while held. A mouse press starts the
 * button's timer, whose ticks emit clicked, and the parent widget passes these on as OnUpClick or
 * OnDownClick. The start and end of a press travel separately as OnButtonClicked and
 * OnButtonReleased, so a receiver can tell a long hold from single clicks. One of the two buttons
 * is always the focused one: it carries the focus mark and answers the space key.
 */
#include "foundation/dialogs/spin_button.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QTimer>

#include <algorithm>

namespace foundation::dialogs {

TTimerSpeedButton::TTimerSpeedButton(QWidget* parent) : QToolButton(parent) {
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
}

TTimerSpeedButton::~TTimerSpeedButton() = default;

void TTimerSpeedButton::setFocusRect(bool on) {
    focusRect_ = on;
    update();
}

void TTimerSpeedButton::mousePressEvent(QMouseEvent* event) {
    QToolButton::mousePressEvent(event);
    if (allowTimer_ && event->button() == Qt::LeftButton) {
        if (!repeatTimer_) {
            // The timer has no Qt parent, as the unique_ptr owns it.
            repeatTimer_ = std::make_unique<QTimer>();
            connect(repeatTimer_.get(), &QTimer::timeout, this, &TTimerSpeedButton::timerExpired);
        }
        // Each press starts again with the long pause, since timerExpired has left the short
        // interval in place.
        repeatTimer_->start(kInitialPauseMs);
    }
}

void TTimerSpeedButton::mouseReleaseEvent(QMouseEvent* event) {
    if (repeatTimer_) {
        // Stopped before the base class emits clicked, so a slow click handler gets no further
        // repeats.
        repeatTimer_->stop();
    }
    QToolButton::mouseReleaseEvent(event);
}

void TTimerSpeedButton::timerExpired() {
    repeatTimer_->setInterval(kRepeatPauseMs);
    // Only while the button is held down with the mouse on it.
    if (isDown()) {
        // Emits the signal directly instead of calling click(), which would also emit pressed and
        // released and so end the hold for those who listen. The timer runs on while the mouse is
        // off the button, so repeats resume when it comes back.
        emit clicked(false);
    }
}

void TTimerSpeedButton::paintEvent(QPaintEvent* event) {
    QToolButton::paintEvent(event);
    if (focusRect_ && parentWidget() && parentWidget()->hasFocus()) {
        QPainter painter(this);
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect().adjusted(3, 3, -3, -3);
        if (isDown()) {
            option.rect.translate(1, 1);
        }
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

// focused_ starts as up_, so setFocusBtn and the key handling never meet a null pointer.
TMySpinButton::TMySpinButton(QWidget* parent)
    : QWidget(parent), up_(new TTimerSpeedButton(this)), down_(new TTimerSpeedButton(this)), focused_(up_) {
    up_->setObjectName(QStringLiteral("MySpinUp"));
    down_->setObjectName(QStringLiteral("MySpinDown"));
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    setFocusPolicy(Qt::TabFocus);
    connect(up_, &QAbstractButton::pressed, this, [this] { pressed(up_); });
    connect(down_, &QAbstractButton::pressed, this, [this] { pressed(down_); });
    connect(up_, &QAbstractButton::released, this, &TMySpinButton::OnButtonReleased);
    connect(down_, &QAbstractButton::released, this, &TMySpinButton::OnButtonReleased);
    connect(up_, &QAbstractButton::clicked, this, &TMySpinButton::OnUpClick);
    connect(down_, &QAbstractButton::clicked, this, &TMySpinButton::OnDownClick);
    resize(20, 25);
}

void TMySpinButton::pressed(TTimerSpeedButton* button) {
    setFocusBtn(button);
    // The linked control gets the focus if it can take it. Otherwise this widget takes it,
    // provided its policy includes tab focus.
    if (focusControl_ && focusControl_->isEnabled() && focusControl_->isVisible() &&
        !focusControl_->hasFocus()) {
        focusControl_->setFocus(Qt::MouseFocusReason);
    } else if ((focusPolicy() & Qt::TabFocus) && !hasFocus()) {
        setFocus(Qt::MouseFocusReason);
    }
    emit OnButtonClicked();
}

void TMySpinButton::setFocusBtn(TTimerSpeedButton* button) {
    focused_->setFocusRect(false);
    focused_ = button;
    focused_->setFocusRect(true);
}

void TMySpinButton::resizeEvent(QResizeEvent*) {
    const int w = std::max(15, width());
    // The halves overlap by one pixel. At height 25 the upper button covers 0 to 11 and the lower
    // one starts at 11 with height 14, ending flush at 25.
    const int half = height() / 2;
    up_->setGeometry(0, 0, w, half);
    down_->setGeometry(0, half - 1, w, height() - half + 1);
}

void TMySpinButton::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Space:
            // click() runs the whole press and release, with OnButtonClicked and OnButtonReleased.
            // The arrow keys below emit just the step signal.
            focused_->click();
            break;
        case Qt::Key_Up:
            emit OnUpClick();
            break;
        case Qt::Key_Down:
            emit OnDownClick();
            break;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
}

void TMySpinButton::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    focused_->setFocusRect(true);
}

void TMySpinButton::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // A repaint is enough to remove the mark: focusRect_ stays set, but paintEvent also asks
    // whether the parent has the focus.
    focused_->update();
}

}  // namespace foundation::dialogs
