#pragma once
// The program's one stacking rule, applied to every window as it shows, so that no window has to get
// it right by itself (src/foundation/README.md, "Stacking"):
// - the main window is the bottom of the program;
// - a window that is not modal and stands for itself (alarm windows, the alarm lists, value lists,
//   the event log, reports: the windows of the window list, whichever window opened them, and every
//   window without a parent or with the main window as its parent) belongs to the main window: it is
//   a tool window of the program's window group, which the window manager keeps above the main
//   window (a click into the main window or its menu does not sink it), and minimising one of them
//   hides no other;
// - every other window that is not modal (a report's preview, a chooser of a tool window) is a tool
//   window of the window of its parent widget, above it, and goes where that window goes;
// - an application-modal dialog stands above the window that opened it (transient for it), also when
//   that window is itself kept above others (the logon window); one the main window opened, or none,
//   is transient for the program's window group and opens on top of its windows;
// - no window of the program stays on top of everything: such a window would cover the dialogs.
// Pop-up menus, tool tips, splash screens and windows that bypass the window manager keep their own
// ways.

#include <QObject>
#include <QPointer>

#include <memory>

class QEvent;
class QWidget;
class QWindow;

namespace foundation::dialogs {

// Applies the rule to one window about to show (its native window made, not yet mapped). `group`
// stands for the program's window group; without one the main window's own window owns the windows
// that belong to it.
void arrangeWindowStacking(QWidget& window, const QWidget* mainWindow, QWindow* group = nullptr);

// While it lives, every window of the application is arranged by the rule as it shows.
class WindowStacking : public QObject {
public:
    // `group` as made by makeProgramWindowGroup (program_window_group.h); tests hand in their own.
    WindowStacking(QWidget* mainWindow, std::unique_ptr<QWindow> group);
    explicit WindowStacking(QWidget* mainWindow);
    ~WindowStacking() override;
    WindowStacking(const WindowStacking&) = delete;
    WindowStacking& operator=(const WindowStacking&) = delete;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    QPointer<QWidget> main_;
    std::unique_ptr<QWindow> group_;
};

}  // namespace foundation::dialogs
