/*
 * Plays a user's edit by sending the focus events straight to the field, so its leave handling
 * runs without real window focus.
 */
#include "config_ui_support.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>

namespace devconfig::uitest {

void typeInto(QLineEdit* edit, const QString& text) {
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &in);
    edit->setText(text);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &out);
}

}  // namespace devconfig::uitest
