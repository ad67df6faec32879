#pragma once
// The pictures of the web pages, painted on the main thread: a diagram window with its children at
// full size or as a 100-pixel-high thumbnail, or the value list window, written as a JPEG file
// below the web root (`CreateDynamicJPg`).

#include <QString>

#include <functional>

class QWidget;

namespace mainwindow::ui {

struct WebPictureSources {
    // The window of diagram index (from 0), or null.
    std::function<QWidget*(int index)> diagram;
    // The value list window while it is open, or null.
    std::function<QWidget*()> valueList;
    // [WEBEXT] DRAWTHUMBSALLWAYS: a thumbnail that exists is painted again.
    std::function<bool()> drawThumbsAlways;
};

// path: the checked path below the web root. Paints nothing for a name that is no picture of ours,
// a diagram that does not exist or a closed value list; a file that cannot be written leaves the
// old one.
void CreateDynamicJPg(const QString& path, const WebPictureSources& sources);

// The widget with its children into a 24-bit picture, full size or as thumbnail, written at path.
bool PaintDiaToBitMap(QWidget* window, bool thumbnail, const QString& path);
bool PaintMWListToBitMap(QWidget* list, const QString& path);

// The program's sources: the window's diagram manager and value list.
WebPictureSources programPictureSources();

}  // namespace mainwindow::ui
