#pragma once
// Every text a window shows a person: its title, the captions, tool tips and lines (list and combo
// items, tab texts) of its widgets and actions, and the column headings of its item views. The
// checks of the language and of cut texts walk windows with it.

#include <QString>
#include <QWidget>

#include <vector>

namespace foundation::text::ui {

struct ShownText {
    const QObject* owner = nullptr;
    QString where;  // object name and kind of text, for messages ("PageControl1 line 2")
    QString text;
};

std::vector<ShownText> shownTexts(const QWidget& window);

// How messages name an object: its object name, or its class where it has none.
QString objectLabel(const QObject& object);

}  // namespace foundation::text::ui
