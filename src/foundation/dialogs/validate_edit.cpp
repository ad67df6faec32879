/*
 * An entry starts when focus arrives and the text is remembered, and it ends when leave() accepts
 * the text or endFailure() restores the old one. A rejection recolours and disables the edit, and
 * a pool timer later calls endFailure(). The change colour is tracked separately through marked_
 * and lasts until ResetChange().
 */
#include "foundation/dialogs/validate_edit.h"

#include "foundation/app/global_notify.h"
#include "foundation/app/timer_pool.h"
#include "foundation/dialogs/form_helpers.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPalette>

namespace foundation::dialogs {
app::TimerPool& editTimerPool() {
    if (app::tGlobalNotifyObject* hub = app::GlobalNotify()) {
        return hub->timerPool();
    }
    static app::TimerPool own;
    return own;
}

TValidateEdit::TValidateEdit(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, &TValidateEdit::onTextChanged);
}

TValidateEdit::~TValidateEdit() {
    // The timer's callback holds this, so it must not outlive the edit. The QPointer is null if
    // the pool went first.
    if (poolTimer_ >= 0 && pool_) {
        pool_->remove(poolTimer_);
    }
}

void TValidateEdit::onTextChanged() {
    // Only the first change saves the colour; a second save would store the change colour as the
    // original.
    if (coloredOnChanged_ && !marked_) {
        colorBeforeMark_ = palette().color(QPalette::Text);
        QPalette p = palette();
        p.setColor(QPalette::Text, changedColor_);
        setPalette(p);
        marked_ = true;
    }
}

void TValidateEdit::ResetChange() {
    if (!marked_) {
        return;
    }
    if (onResetChange_) {
        onResetChange_(this);
    }
    QPalette p = palette();
    p.setColor(QPalette::Text, colorBeforeMark_);
    setPalette(p);
    marked_ = false;
}

bool TValidateEdit::isValid() {
    bool valid = true;
    // Only the end texts are compared: "5" changed to "7" and back to "5" does not ask the
    // handler.
    if (entered_ && text() != entryText_ && onValidate_) {
        onValidate_(this, valid);
    }
    return valid;
}

bool TValidateEdit::leave() {
    if (isValid()) {
        // Once a dialog has called leave() successfully, the focus-out that follows finds no open
        // entry and does not ask the handler again.
        entered_ = false;
        return true;
    }
    showFailure();
    return false;
}

void TValidateEdit::showFailure() {
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::red);
    p.setColor(QPalette::Text, Qt::white);
    setPalette(p);
    QApplication::beep();
    failing_ = true;
    // A rejection while one is already on show reuses the running timer.
    if (poolTimer_ < 0) {
        pool_ = &editTimerPool();
        poolTimer_ = pool_->add(
            kFailureDisplayMs, [this](int, int, std::int64_t) { endFailure(); }, this);
    }
    if (poolTimer_ < 0) {
        // Without a timer nothing would ever give the edit back: the old text returns at once.
        endFailure();
        return;
    }
    setEnabled(false);
}

void TValidateEdit::endFailure() {
    if (poolTimer_ >= 0 && pool_) {
        pool_->remove(poolTimer_);
    }
    poolTimer_ = -1;
    failing_ = false;
    if (entered_) {
        setText(entryText_);
    }
    entered_ = false;
    QPalette p = palette();
    p.setColor(QPalette::Base, QApplication::palette().color(QPalette::Base));
    p.setColor(QPalette::Text, QApplication::palette().color(QPalette::Text));
    setPalette(p);
    setEnabled(true);
}

void TValidateEdit::focusInEvent(QFocusEvent* event) {
    // If focus returns while an entry is still open, the text from its start is kept as the one to
    // restore.
    if (!entered_) {
        entryText_ = text();
        entered_ = true;
    }
    QLineEdit::focusInEvent(event);
}

void TValidateEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Disabling the edit for a rejected text moves the focus too; that is no second leaving.
    if (userLeaves(event->reason()) && !failing_) {
        leave();
    }
}

}  // namespace foundation::dialogs
