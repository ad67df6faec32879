/*
 * The index noted on entry is compared with the one on leaving, and the handler is asked only if
 * they differ.
 */
#include "foundation/dialogs/validate_combo_box.h"

#include "foundation/dialogs/form_helpers.h"

#include <QFocusEvent>
#include <QTimer>

namespace foundation::dialogs {

TValidateComboBox::TValidateComboBox(QWidget* parent) : QComboBox(parent) {}

void TValidateComboBox::focusInEvent(QFocusEvent* event) {
    if (!entered_) {
        entryIndex_ = currentIndex();
        entered_ = true;
    }
    QComboBox::focusInEvent(event);
}

void TValidateComboBox::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    if (!userLeaves(event->reason()) || !entered_) {
        return;
    }
    bool valid = true;
    if (currentIndex() != entryIndex_ && onValidate_) {
        onValidate_(this, valid);
    }
    // After a rejection entered_ stays true, so the returning focus does not overwrite entryIndex_
    // with the rejected selection.
    if (valid) {
        entered_ = false;
    } else {
        // Deferred to the event loop so that the current focus change finishes first.
        QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
    }
}

}  // namespace foundation::dialogs
