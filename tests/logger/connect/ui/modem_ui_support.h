#pragma once
// Helpers of the modem window tests: the application object, driving modal dialogs, clicks that go
// through the window system (where modality applies) and screenshots for review.

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace modemui {

void ensureApplication();
// Runs action on the next modal dialog once it is shown (from inside its event loop).
void whenModal(std::function<void(QWidget* dialog)> action);
// Runs press (a button of owner, a modal dialog); a warning box that it shows meanwhile is answered
// with Escape. The box's label texts, or none when no box came.
QStringList answerBoxDuring(QWidget* owner, const std::function<void()>& press);
// The texts of a dialog's labels.
QStringList labelTexts(QWidget* dialog);
void clickThroughWindow(QWidget* button);
// Saves what widget shows into <build>/screenshots/<name>.png.
QString saveScreenshot(QWidget* widget, const QString& name);

}  // namespace modemui
