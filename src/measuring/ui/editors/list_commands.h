#pragma once
// The commands the variables and rules editors both offer on their list: clear all, load, load and
// add, save, delete the selected entry, close and help. Each editor shows them in its menu
// "Bearbeiten" and on its tool bar, named after what the list holds ("Variablen" / "Variable",
// "Regeln" / "Regel").

#include <QString>

#include <cstdint>
#include <functional>

class QMenuBar;
class QWidget;

namespace measuring::editors {

struct ListCommands {
    QString plural;    // "Variablen"
    QString singular;  // "Variable"
    std::function<void()> clearAll;
    std::function<void()> load;
    std::function<void()> loadAndAdd;
    std::function<void()> save;
    std::function<void()> deleteSelected;
    std::function<void()> close;
    std::int32_t helpContext = 0;
};

// The menu bar "MainMenu1" with its menu "Bearbeiten1".
QMenuBar* makeListMenu(QWidget* window, const ListCommands& commands);
// The commands' buttons, after those the caller placed on the bar first.
void addListButtons(QWidget* bar, const ListCommands& commands);

}  // namespace measuring::editors
