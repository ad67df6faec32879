#pragma once
// Finds the texts a window shows cut: a caption wider than its widget, a column narrower than its
// heading or one of its first rows, a tab, a group title, a combo or date field, a read-only field
// that cannot show its whole text, and the title of a top-level window that the title bar would
// cut at the window's width. A text the window elides itself ("…") and offers whole as a tool
// tip counts as readable. An owner-drawn list's cell is judged by the width its text is drawn with,
// not by the list's own measure. A list of TAB-separated rows is out of line where a field does not
// start in its column. Only visible widgets are judged, at the sizes the window gives them now.

#include <QString>
#include <QWidget>

#include <vector>

namespace foundation::text::ui {

struct CutText {
    QString where;  // object name (or class) and what of it: "lvChannels column 0 row 3"
    QString text;
    int needed = 0;     // pixels the text takes
    int available = 0;  // pixels it has
};

std::vector<CutText> cutTexts(const QWidget& window);

}  // namespace foundation::text::ui
