#pragma once
// The window system the stacking rows read: an X server of this run (Xvfb on a free display) with a
// window manager (openbox), as a user's desktop has one. The window manager decides which window is
// above which; the rows read its answer (_NET_CLIENT_LIST_STACKING), click with the X server's own
// input (xdotool, XTEST) and photograph the screen as the user sees it.

#include <QPoint>
#include <QProcess>
#include <QString>

#include <vector>

class QWidget;

namespace acceptance {

class XSession {
public:
    // Starts the server and the window manager, unless a session of this run is already there (the
    // job copies the program starts of itself use their first instance's); then DISPLAY names it.
    XSession();
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;
    bool ready() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }

private:
    bool startServer();
    bool startWindowManager();
    QProcess server_;
    QProcess windowManager_;
    QString error_;
};

// The program's windows as the window manager stacks them, lowest first (X window ids).
std::vector<unsigned long> stackingOrder();
// A real click of the left button at a point of the window (X window id), through the X server as a
// mouse gives it, counted from where the X server has the window: right also while the window manager
// still moves a window that has just been mapped, before the program has heard where it went. The
// caller waits for what the click brings about.
bool clickInWindow(unsigned long window, const QPoint& local);
bool pressKey(const char* key);
// Brings the window to the front as the user does through the window manager (its window list).
bool activateWindow(unsigned long window);
// Minimises the window as its title bar's button does: the window manager is asked (ICCCM
// WM_CHANGE_STATE) and decides what goes with it.
bool minimizeWindow(unsigned long window);
// The window manager has iconified the window (its WM_STATE says so).
bool iconic(unsigned long window);
// The whole screen into <build>/acceptance/<name>.png; returns the path.
QString screenshotOfScreen(const QString& name);

}  // namespace acceptance
