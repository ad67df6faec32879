/*
 * Holds a modem database in memory, shows its names in a list and writes it back when the dialog
 * ends. The constructor loads it; addEntry, changeEntry and deleteEntry edit the database first
 * and the list afterwards, and set modified_. done() calls save(), which does nothing without a
 * change. current_ is the name handed to the caller: it follows the selection, but can also hold a
 * name that is not listed. selectModem wraps all this into one call.
 */
#include "logger/connect/ui/modem_select.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include "foundation/dialogs/file_dialogs.h"
#include "foundation/dialogs/message_box.h"
#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/language_wizard.h"
#include "logger/connect/modem_texts.h"
#include "logger/connect/ui/entry_list.h"
#include "logger/connect/ui/modem_form.h"

VRG_REGISTER_FORM("modem", logger::connect::TfrmModemSelect)

namespace logger::connect {

namespace dlg = foundation::dialogs;

TfrmModemSelect::TfrmModemSelect(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmModemSelect"));
    setWindowTitle(QStringLiteral("Modem auswählen"));
    list_ = new QListWidget;
    list_->setObjectName(QStringLiteral("ModemList"));
    // The list sorts new items in by itself, so a row number may be wrong after addItem;
    // selectName looks the name up again for that reason.
    list_->setSortingEnabled(true);
    QPushButton* add = listButton("&Hinzufügen", "btnAdd");
    QPushButton* change = listButton("Ä&ndern", "btnChange");
    QPushButton* remove = listButton("&Löschen", "btnDelete");
    QPushButton* cancel = listButton("&Abbrechen", "btnCancel");
    QPushButton* ok = listButton("&OK", "btnOk");
    ok->setDefault(true);
    connect(add, &QPushButton::clicked, this, &TfrmModemSelect::addEntry);
    connect(change, &QPushButton::clicked, this, &TfrmModemSelect::changeEntry);
    connect(remove, &QPushButton::clicked, this, &TfrmModemSelect::deleteEntry);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(list_, &QListWidget::itemDoubleClicked, this, &TfrmModemSelect::changeEntry);
    // An empty selection empties current_ as well. Code that sets current_ itself has to keep this
    // handler quiet, as selectName does.
    connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> selected = list_->selectedItems();
        current_ = selected.isEmpty() ? QString() : selected.front()->text();
    });

    auto* side = new QVBoxLayout;
    for (QPushButton* b : {add, change, remove})
        side->addWidget(b);
    side->addStretch();
    side->addWidget(cancel);
    side->addWidget(ok);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(list_);
    layout->addLayout(side);
    load();
    (new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TfrmModemSelect")))->Loaded();
}

void TfrmModemSelect::load() {
    // The default name is kept even when loading fails, because save() takes its folder as the
    // starting point of the file choice.
    fileName_ = TModemDatabase::defaultFile();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard takes the wait cursor back on each way out, an exception included. Override
    // cursors are stacked, so a set without its restore would leave the wait cursor on.
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    // A file that cannot be read leaves an empty list; what is added then is saved under a name the
    // user chooses.
    hasFileName_ = database_.load(fileName_);
    list_->addItems(database_.names());
    list_->clearSelection();
}

void TfrmModemSelect::selectName(const QString& name) {
    // Without the block, clearing the selection would empty current_, which the callers have just
    // set to this name. A name that is not listed leaves nothing selected and current_ unchanged.
    const QSignalBlocker quiet(list_);
    list_->clearSelection();
    for (int i = 0; i < list_->count(); ++i) {
        if (list_->item(i)->text() == name) {
            list_->setCurrentRow(i);
            return;
        }
    }
}

void TfrmModemSelect::SetCurrentModemString(const QString& name) {
    current_ = name.left(kModemNameCapacity);
    selectName(current_);
}

void TfrmModemSelect::addEntry() {
    ModemEntry entry;
    TModemForm form(this, &database_, &entry);
    if (form.exec() != QDialog::Accepted)
        return;
    try {
        // List, current_ and modified_ are touched only after add has returned, so an exception
        // leaves all three as they were.
        database_.add(entry);
    } catch (const std::exception& e) {
        dlg::ShowExceptionBox(e);
        return;
    }
    list_->addItem(entry.name);
    modified_ = true;
    current_ = entry.name;
    selectName(entry.name);
}

void TfrmModemSelect::changeEntry() {
    QListWidgetItem* const selected = selectedEntryOrBeep(list_);
    if (!selected)
        return;
    current_ = selected->text().left(kModemNameCapacity);
    const std::optional<ModemEntry> stored = database_.read(current_);
    if (!stored)
        return;
    // The form may rename this copy; stored keeps the old name, which update needs to find the
    // entry.
    ModemEntry entry = *stored;
    TModemForm form(this, &database_, &entry);
    if (form.exec() != QDialog::Accepted)
        return;
    try {
        database_.update(stored->name, entry);
    } catch (const std::exception& e) {
        dlg::ShowExceptionBox(e);
        return;
    }
    modified_ = true;
    // This comparison respects case, so "home" changed to "Home" also replaces the list item.
    if (entry.name != stored->name) {
        // Deleting an item takes it out of the list and can change the selection, which sets
        // current_ through the handler. That is why current_ gets the new name only after this.
        delete selected;
        list_->addItem(entry.name);
        current_ = entry.name;
        selectName(entry.name);
    }
}

void TfrmModemSelect::deleteEntry() {
    QListWidgetItem* const selected = selectedEntryOrBeep(list_);
    if (!selected)
        return;
    if (!confirmDelete())
        return;
    // The name is read from the item, so the database entry has to go before the item does.
    database_.remove(selected->text());
    delete selected;
    modified_ = true;
}

void TfrmModemSelect::save() {
    if (!modified_)
        return;
    if (!hasFileName_) {
        const QString chosen =
            foundation::dialogs::chooseFileToSave(this, QFileInfo(fileName_).absolutePath(),
                                                  foundation::dialogs::modemDatabases(), windowTitle());
        // An empty result means that no file was chosen: nothing is written and modified_ stays
        // set.
        if (chosen.isEmpty())
            return;
        fileName_ = chosen;
        hasFileName_ = true;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        database_.save(fileName_);
        modified_ = false;
        QApplication::restoreOverrideCursor();
    } catch (const std::exception& e) {
        // The normal cursor comes back before the message box opens, so the user does not answer
        // it under the wait cursor.
        QApplication::restoreOverrideCursor();
        // After a failed write the file name no longer counts, so the next save() asks for another
        // one. modified_ is still set, as it is cleared only after a successful write.
        hasFileName_ = false;
        dlg::ShowExceptionBox(e);
    }
}

// accept() and reject() of QDialog both end in done(), and so does the Escape key through
// reject(). Saving happens before the base call, while the window is still open as the parent of
// the file choice.
void TfrmModemSelect::done(int result) {
    // Changes are kept also when the list is left with Cancel.
    save();
    QDialog::done(result);
}

std::optional<QString> selectModem(const QString& current, QWidget* parent) {
    TfrmModemSelect dialog(parent);
    // A current name that is missing from the list is still the result of OK if the user selects
    // nothing else.
    dialog.SetCurrentModemString(current);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.currentModemString();
}

}  // namespace logger::connect
