/*
 * Edits the name and number of one phone book entry. The constructor fills two line edits from the
 * caller's entry; OkBtnClick trims both texts, checks them and writes the entry only when all
 * checks have passed. The book is only asked whether a name exists, so storing the entry there is
 * the caller's task. With null pointers the fields start empty and OK only closes the dialog.
 */
#include "logger/connect/ui/phone_edit.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/dialogs/message_box.h"
#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/language_wizard.h"
#include "logger/connect/modem_texts.h"

VRG_REGISTER_FORM("modem", logger::connect::TfrmPhoneEdit)

namespace logger::connect {

namespace {

namespace dlg = foundation::dialogs;

// Removes space characters at the end only: "Anna  " becomes "Anna", while a leading blank stays.
// The edits accept no more than kPhoneFieldCapacity characters, so the cut merely holds the same
// limit once more.
QString trimmedRight(QString text) {
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text.left(kPhoneFieldCapacity);
}

}  // namespace

TfrmPhoneEdit::TfrmPhoneEdit(QWidget* parent, const TPhoneBook* book, PhoneEntry* entry)
    : QDialog(parent), book_(book), entry_(entry), originalName_(entry ? entry->name : QString()) {
    setObjectName(QStringLiteral("frmPhoneEdit"));
    setWindowTitle(QStringLiteral("Eintrag bearbeiten"));
    name_ = new QLineEdit(entry ? entry->name : QString());
    name_->setObjectName(QStringLiteral("edName"));
    name_->setMaxLength(kPhoneFieldCapacity);
    number_ = new QLineEdit(entry ? entry->number : QString());
    number_->setObjectName(QStringLiteral("edNumber"));
    number_->setMaxLength(kPhoneFieldCapacity);
    auto* nameLabel = new QLabel(QStringLiteral("Teilnehmer:"));
    nameLabel->setObjectName(QStringLiteral("lblName"));
    auto* numberLabel = new QLabel(QStringLiteral("Telefonnummer:"));
    numberLabel->setObjectName(QStringLiteral("lblNumber"));
    auto* form = new QFormLayout;
    form->addRow(nameLabel, name_);
    form->addRow(numberLabel, number_);
    auto* ok = new QPushButton(QStringLiteral("&OK"));
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Abbrechen"));
    cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(ok, &QPushButton::clicked, this, &TfrmPhoneEdit::OkBtnClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    (new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TfrmPhoneEdit")))->Loaded();
}

void TfrmPhoneEdit::OkBtnClick() {
    const QString name = trimmedRight(name_->text());
    const QString number = trimmedRight(number_->text());
    // Takes the edit to be corrected, so the focus lands in the field that the message is about.
    // It returns nothing, which lets the checks below leave with "return refuse(...)".
    auto refuse = [](QLineEdit* edit, ConnectText text) {
        edit->setFocus();
        dlg::ShowMessageBox(connectText(text), dlg::mt::Warning, dlg::mb::OK | dlg::mb::Cancel, true, 0);
    };
    // The checks run one after the other and stop at the first failure, so the user gets one
    // message at a time. A text of blanks only counts as empty here.
    if (name.isEmpty())
        return refuse(name_, kTextNameRequired);
    if (number.isEmpty())
        return refuse(number_, kTextNumberRequired);
    // The entry's own name is let through, also with changed case, "anna" to "Anna"; otherwise the
    // book would report it as taken. A new entry has an empty originalName_.
    if (name.compare(originalName_, Qt::CaseInsensitive) != 0 && book_ && book_->contains(name))
        return refuse(name_, kTextNameAlreadyExists);
    // The caller's entry changes only here, so Cancel and refused texts leave it untouched.
    if (entry_)
        *entry_ = {name, number};
    accept();
}

}  // namespace logger::connect
