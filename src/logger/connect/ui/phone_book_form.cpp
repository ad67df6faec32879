/*
 * Shows the phone book's names in a list and keeps the chosen entry in record_, from which
 * choosePhoneNumber takes the number after OK. Adding, changing and deleting go to book_ first;
 * the list follows only when that succeeded, so an exception leaves the list as it was.
 * loadSelected is where the paths meet: selection changes, successful edits and OK lead to it, and
 * it keeps record_ in step with the selected name. The name chosen with OK is stored and
 * preselected at the next opening.
 */
#include "logger/connect/ui/phone_book_form.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/dialogs/message_box.h"
#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/language_wizard.h"
#include "logger/connect/modem_texts.h"
#include "logger/connect/ui/entry_list.h"
#include "logger/connect/ui/phone_edit.h"
#include "logger/logger_settings.h"

VRG_REGISTER_FORM("modem", logger::connect::TfrmPhoneIniDB)

namespace logger::connect {

namespace dlg = foundation::dialogs;

TfrmPhoneIniDB::TfrmPhoneIniDB(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmPhoneIniDB"));
    setWindowTitle(QStringLiteral("Telefonbuch"));
    list_ = new QListWidget;
    list_->setObjectName(QStringLiteral("lbNames"));
    list_->setSortingEnabled(true);
    QPushButton* ok = listButton("&OK", "btnOk");
    ok->setDefault(true);
    QPushButton* cancel = listButton("&Abbrechen", "btnCancel");
    QPushButton* add = listButton("&Zufügen", "btnAdd");
    QPushButton* change = listButton("&Ändern", "btnChange");
    QPushButton* remove = listButton("&Löschen", "btnDelete");
    connect(ok, &QPushButton::clicked, this, &TfrmPhoneIniDB::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(add, &QPushButton::clicked, this, &TfrmPhoneIniDB::addEntry);
    connect(change, &QPushButton::clicked, this, &TfrmPhoneIniDB::changeEntry);
    connect(remove, &QPushButton::clicked, this, &TfrmPhoneIniDB::deleteEntry);
    connect(list_, &QListWidget::itemDoubleClicked, this, &TfrmPhoneIniDB::changeEntry);
    connect(list_, &QListWidget::itemSelectionChanged, this, &TfrmPhoneIniDB::loadSelected);

    auto* side = new QVBoxLayout;
    for (QPushButton* b : {ok, cancel, add, change, remove})
        side->addWidget(b);
    side->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(list_);
    layout->addLayout(side);

    list_->addItems(book_.names());
    // The remembered name may have been deleted since; selectName then falls back to the first
    // row.
    selectName(readLastUsedPhoneName());
    (new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TfrmPhoneIniDB")))->Loaded();
}

void TfrmPhoneIniDB::selectName(const QString& name) {
    // An empty list has no row to select; loadSelected then sets the record to zeros.
    if (list_->count() == 0) {
        loadSelected();
        return;
    }
    int row = 0;
    for (int i = 0; i < list_->count(); ++i) {
        if (list_->item(i)->text().compare(name, Qt::CaseInsensitive) == 0)  // names are unique so
            row = i;
    }
    list_->setCurrentRow(row);
    // The direct call is needed because setCurrentRow signals nothing when the row is selected
    // already, while the entry behind it may have a new number.
    loadSelected();
}

void TfrmPhoneIniDB::loadSelected() {
    // With entries listed one of them is always chosen.
    if (list_->count() > 0 && list_->selectedItems().isEmpty()) {
        // This method is itself the handler of selection changes; the block keeps it from being
        // entered a second time from here.
        const QSignalBlocker quiet(list_);
        list_->setCurrentRow(0);
    }
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    const std::optional<PhoneEntry> entry =
        selected.isEmpty() ? std::nullopt : book_.find(selected.front()->text());
    // No selection and a name that the book does not find both give the zeroed record, so record_
    // does not keep the number of an earlier entry.
    record_ = entry ? makePhoneRecord(*entry) : PhoneRecord{};
}

void TfrmPhoneIniDB::addEntry() {
    PhoneEntry entry;
    TfrmPhoneEdit edit(this, &book_, &entry);
    if (edit.exec() != QDialog::Accepted)
        return;
    try {
        book_.add(entry);
    } catch (const std::exception& e) {
        dlg::ShowExceptionBox(e);
        return;
    }
    // The sorted list decides on the row, so selectName searches for the name instead of taking
    // the last row.
    list_->addItem(entry.name);
    selectName(entry.name);
}

void TfrmPhoneIniDB::changeEntry() {
    QListWidgetItem* const selected = selectedEntryOrBeep(list_);
    if (!selected)
        return;
    const QString oldName = selected->text();
    // A listed name that the book does not find opens with an empty number instead of being
    // refused.
    PhoneEntry entry = book_.find(oldName).value_or(PhoneEntry{oldName, {}});
    TfrmPhoneEdit edit(this, &book_, &entry);
    if (edit.exec() != QDialog::Accepted)
        return;
    try {
        // The old name is the key here, because entry.name may already be the new one.
        book_.update(oldName, entry);
    } catch (const std::exception& e) {
        dlg::ShowExceptionBox(e);
        return;
    }
    // If only the number changed, the item stays, and selectName below still reloads the record.
    if (entry.name != oldName) {
        delete selected;
        list_->addItem(entry.name);
    }
    selectName(entry.name);
}

void TfrmPhoneIniDB::deleteEntry() {
    QListWidgetItem* const selected = selectedEntryOrBeep(list_);
    if (!selected)
        return;
    if (!confirmDelete())
        return;
    try {
        // The item supplies the name, so it is deleted only after the book has dropped the entry.
        book_.remove(selected->text());
    } catch (const std::exception& e) {
        dlg::ShowExceptionBox(e);
        return;
    }
    delete selected;
    // Selects the first row if the deletion left none selected, and moves record_ away from the
    // deleted entry.
    loadSelected();
}

void TfrmPhoneIniDB::accept() {
    // Brings selection and record_ into line once more, as the caller reads the record after the
    // window has closed.
    loadSelected();
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    try {
        // With an empty book an empty name is stored.
        writeLastUsedPhoneName(selected.isEmpty() ? QString() : selected.front()->text());
    } catch (const std::exception&) {
        // Not remembering the choice costs the preselection next time, nothing else.
    }
    QDialog::accept();
}

QString choosePhoneNumber(QWidget* parent) {
    TfrmPhoneIniDB book(parent);
    if (book.exec() != QDialog::Accepted)
        return {};
    // The dialog object outlives exec(), so its record can still be read here.
    return readPhoneRecord(book.geTPhDataRecord()).number;
}

}  // namespace logger::connect
