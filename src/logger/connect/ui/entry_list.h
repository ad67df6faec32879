#pragma once
// What the modem list and the phone book share: a list of entry names with add, change and delete
// buttons.

#include <QString>

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace logger::connect {

// The selected entry; without one the system beep sounds and nothing is returned.
QListWidgetItem* selectedEntryOrBeep(QListWidget* list);
// The delete question (Yes/No); true for Yes.
bool confirmDelete();
// A side button of such a list (not taking Enter, which belongs to OK).
QPushButton* listButton(const char* text, const char* name);

}  // namespace logger::connect
