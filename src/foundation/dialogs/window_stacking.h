#pragma once
// The program's one stacking rule, applied to every window as it shows, so that no window has to get
// it right by itself (src/foundation/README.md, "Stacking"):
// - the main window is the bottom of the program;
// - every other window that is not modal (alarm windows, value lists, the event log, reports and
//   their previews, the other tool windows) is a tool window of its owner: the window of its parent
//   widget, else the main window. The window manager keeps a tool window above its owner, so a click
//   into the main window or its menu does not sink it;
// - an application-modal dialog belongs to the whole program (transient for the program's window
//   group): the window manager keeps it above every window of the program, whichever opened it;
// - no window of the program stays on top of everything: such a window would cover the dialogs.
// Pop-up menus, tool tips, splash screens and windows that bypass the window manager keep their own
// ways.

#include <QObject>
#include <QPointer>

class QEvent;
class QWidget;

namespace foundation::dialogs {

// Applies the rule to one window about to show (its native window made, not yet mapped).
void arrangeWindowStacking(QWidget& window, const QWidget* mainWindow);

// While it lives, every window of the application is arranged by the rule as it shows.
class WindowStacking : public QObject {
public:
    explicit WindowStacking(QWidget* mainWindow);
    ~WindowStacking() override;
    WindowStacking(const WindowStacking&) = delete;
    WindowStacking& operator=(const WindowStacking&) = delete;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    QPointer<QWidget> main_;
};

}  // namespace foundation::dialogs
