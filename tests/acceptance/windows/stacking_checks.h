#pragma once
// What the stacking rows read from the window manager (x_session.h) and how they reach a window as a
// user does: the program's windows in its stacking order, the checks of which stands above which, a
// click into a window where nothing covers it, and the language switch.

#include <QPoint>
#include <QRect>
#include <QString>

#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace acceptance {

std::string nameOf(const QWidget* w);
// The window's place in the window manager's stacking order (lowest first), -1 when it is not there.
int stackIndex(const std::vector<unsigned long>& order, const QWidget* w);
std::string stackText();
// The window manager has taken the window on (mapped and stacked it); a failure names it.
bool managed(const QWidget* w);
// The program's windows the window manager stacks above `window`.
std::vector<std::string> windowsAbove(const QWidget* window);
std::string joined(const std::vector<std::string>& names);
void expectAbove(const QWidget* upper, const QWidget* lower, const std::string& when);
// No window of the program stands above the dialog.
void expectOnTopOfTheProgram(const QWidget* dialog, const std::string& when);
// A point of the rectangle (screen coordinates) of `window` that no window the window manager stacks
// above it covers.
std::optional<QPoint> uncoveredPoint(const QWidget* window, const QRect& area);
QRect globalRect(const QWidget* widget);
// A real click (through the X server) into the area of the widget, where no other window covers it;
// the window manager has handled it once the widget's window is the active one. When other windows
// cover the area, the user first goes to the window through the window manager's list, which raises it.
void clickInto(QWidget* widget, const QRect& area);
// A real click into the middle of the widget, where the X server has its window.
bool clickOn(const QWidget* widget);
void clickInto(QWidget* widget);
// "Einstellungen > Sprache...": the language of that display name in the list, then "OK".
void chooseLanguage(const QString& name);

}  // namespace acceptance
