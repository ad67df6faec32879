/*
 * Small helpers for picking an entry, confirming its deletion and building buttons.
 */
#include "logger/connect/ui/entry_list.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>

#include "foundation/dialogs/message_box.h"
#include "logger/connect/modem_texts.h"

namespace logger::connect {

namespace dlg = foundation::dialogs;

QListWidgetItem* selectedEntryOrBeep(QListWidget* list) {
    const QList<QListWidgetItem*> selected = list->selectedItems();
    // Callers must check for null before they use the entry.
    if (selected.isEmpty()) {
        QApplication::beep();
        return nullptr;
    }
    return selected.front();
}

bool confirmDelete() {
    // Any answer other than Yes counts as a refusal.
    return dlg::ShowMessageBox(connectText(kTextConfirmDelete), dlg::mt::Confirmation,
                               dlg::mb::Yes | dlg::mb::No, false, 0) == dlg::mr::Yes;
}

QPushButton* listButton(const char* text, const char* name) {
    // Created without a parent, so the caller must place it in a window that owns it.
    auto* b = new QPushButton(QString::fromUtf8(text));
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

}  // namespace logger::connect
