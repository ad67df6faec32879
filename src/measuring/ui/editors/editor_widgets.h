#pragma once
// Small makers of named controls for the windows of this folder: the form translator finds each
// control by its object name.

#include <QString>

class QDialog;
class QLabel;
class QLayout;
class QPushButton;
class QWidget;
class QToolButton;

namespace foundation::dialogs {
class TDateTimeSpinEdit;
}

namespace measuring::editors {

QLabel* namedLabel(const char* name, const QString& text);
// A push button that is not the default button.
QPushButton* namedButton(const char* name, const QString& caption);
// The editors' tool bar: text buttons in rows of four.
QWidget* makeToolBar(const char* name);
// A text button at the next place of the tool bar; its hint is its caption.
QToolButton* toolButton(QWidget* bar, const char* name, const QString& caption);
// A small dialog's layout: the form above "&OK" (accept, the default button) and "&Abbrechen" (reject).
void layOutWithOkCancel(QDialog* dialog, QLayout* form);
// A date and time edit on the system time scale.
foundation::dialogs::TDateTimeSpinEdit* namedTimeEdit(const char* name);

}  // namespace measuring::editors
