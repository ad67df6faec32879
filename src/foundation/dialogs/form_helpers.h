#pragma once
// Small things the windows of this folder share: their fonts, centring on the screen, and when a
// focus change counts as the user leaving a field.

#include <QFont>
#include <Qt>

class QWidget;

namespace foundation::dialogs {

// Arial (or its metric twin) at a size in pixels.
QFont arialFont(int pixels, bool bold = false);
// Puts the window's centre on the centre of the primary screen.
void centreOnScreen(QWidget* window);
// Focus that moves because another window became active, or a menu or list opened, is no leaving
// by the user: the entry goes on when the field gets the focus back.
bool userLeaves(Qt::FocusReason reason);

}  // namespace foundation::dialogs
