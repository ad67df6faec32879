#pragma once
// Window positions in the program INI file: one section per window, named by the caller, with the
// keys "Left", "Top", "Width", "Height" and "wState" (0 normal, 1 minimised, 2 maximised).

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <Qt>

class QWidget;

namespace foundation::settings {

// 0 normal, 1 minimised; 2 and every other number maximised.
Qt::WindowState intToWindowState(int stored);
// Minimised 1, maximised (or full screen) 2, otherwise 0.
int WindowStateToInt(Qt::WindowStates state);

// Places form as stored in section. Without a complete position the window is maximised
// (maximiseIfNone) or centred. A stored minimised or maximised window is centred and gets that state.
// Otherwise the stored position is used, with the size too unless keepSize is set; a Left beyond the
// screens becomes 60 and a Top beyond them 80 from their edge, and a position that lies on no screen
// (a monitor that is gone, a negative position) goes to the primary screen, so the window can always
// be reached.
void ReadFormPosition(QWidget* form, const QString& section, bool keepSize, bool maximiseIfNone);

// The stored top-left corner of a window moved where it can be reached, given the available areas of
// all screens and of the primary one: a Left beyond the screens becomes 60 and a Top beyond them 80
// from their edge; a corner that then lies on no screen goes to 60/80 on the primary screen.
QPoint fitOntoScreens(int left, int top, const QList<QRect>& areas, const QRect& primary);

// Stores the window's position, size and state as they are now (the normal geometry of a minimised or
// maximised window). Throws IniWriteError when the INI file cannot be written.
void WriteFormPosition(QWidget* form, const QString& section);

}  // namespace foundation::settings
