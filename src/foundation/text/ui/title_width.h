#pragma once
// The title bar of a window manager shows a window's title in a bold face beside the window's icon
// and its buttons, and cuts it at the window's width.

#include <QWidget>

namespace foundation::text::ui {

// The width at which the title bar shows the window's whole title.
int widthForTitle(const QWidget& window);

// A dialog whose title would lose its end grows to show it whole. Other windows keep their width:
// a form may end up inside another window, where it has no title bar.
void keepTitleWhole(QWidget& window);

}  // namespace foundation::text::ui
