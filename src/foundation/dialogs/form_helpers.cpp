/*
 * Builds the dialogs' Arial font by pixel size, centres a window on the primary screen and tells
 * the focus changes made by the user from those caused by windows, popups and menu bars.
 */
#include "foundation/dialogs/form_helpers.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace foundation::dialogs {

QFont arialFont(int pixels, bool bold) {
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Uses the window's present size, so the size must be set first: a window 280 wide on a screen
// 1920 wide goes to x = 960 - 140 = 820. Without a screen it stays where it is.
void centreOnScreen(QWidget* window) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        window->move(area.width() / 2 - window->width() / 2, area.height() / 2 - window->height() / 2);
    }
}

bool userLeaves(Qt::FocusReason reason) {
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
           reason != Qt::MenuBarFocusReason;
}

}  // namespace foundation::dialogs
