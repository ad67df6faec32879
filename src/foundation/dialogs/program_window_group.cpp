/*
 * Wraps the root window of the first X screen in a foreign QWindow, and returns null when there is
 * no application, X11 interface, connection or screen to take it from.
 */
#include "foundation/dialogs/program_window_group.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

namespace foundation::dialogs {

std::unique_ptr<QWindow> makeProgramWindowGroup() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return nullptr;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return nullptr;
    return std::unique_ptr<QWindow>(QWindow::fromWinId(WId(screen->root)));
}

}  // namespace foundation::dialogs
