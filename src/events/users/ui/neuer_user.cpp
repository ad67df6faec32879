/*
 * One dialog with two modes: it creates an account, or after ChangePassWord sets a new password
 * for a fixed name. OKBtnClick checks the rights for the mode, passes the entries to the accounts
 * and closes only on kDone; other answers are shown and the dialog stays. mayClose_ links the
 * buttons with closeEvent, which refuses to close until OK has succeeded or Cancel was chosen. The
 * account state is locked from constructor to destructor.
 */
#include "events/users/ui/neuer_user.h"

#include "events/users/ui/user_messages.h"
#include "events/users/user_verwaltung.h"
#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/language_wizard.h"
#include "foundation/util/ansi.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

VRG_REGISTER_FORM("users", events::users::TfrmNeuerUser)

namespace events::users {

TfrmNeuerUser::TfrmNeuerUser(tUserVerwaltung* accounts, QWidget* parent)
    : QDialog(parent), accounts_(accounts ? accounts : tUserVerwaltung::instance()) {
    setObjectName(QStringLiteral("frmNeuerUser"));
    setWindowTitle(QStringLiteral("Neuer Benutzer"));
    setModal(true);

    nameLabel_ = new QLabel(QStringLiteral("Neuer Name:"));
    nameLabel_->setObjectName(QStringLiteral("Label1"));
    changeLabel_ = new QLabel(QStringLiteral("Name:"));
    changeLabel_->setObjectName(QStringLiteral("Label4"));
    // Shares its grid cell with nameLabel_; just one of the two may be visible, and ChangePassWord
    // swaps them.
    changeLabel_->hide();
    name_ = new QLineEdit;
    name_->setObjectName(QStringLiteral("Edit1"));
    auto* passwordLabel = new QLabel(QStringLiteral("Passwort:"));
    passwordLabel->setObjectName(QStringLiteral("Label2"));
    password_ = new QLineEdit;
    password_->setObjectName(QStringLiteral("Edit2"));
    password_->setEchoMode(QLineEdit::Password);
    auto* confirmationLabel = new QLabel(QStringLiteral("Vergleich:"));
    confirmationLabel->setObjectName(QStringLiteral("Label3"));
    confirmation_ = new QLineEdit;
    confirmation_->setObjectName(QStringLiteral("Edit3"));
    confirmation_->setEchoMode(QLineEdit::Password);
    roles_ = new QListWidget;
    roles_->setObjectName(QStringLiteral("ListBox1"));
    // The row number goes to AddUser as the role, so the order here has to match the role
    // constants.
    roles_->addItems(
        {QStringLiteral("Administrator"), QStringLiteral("Hauptbenutzer"), QStringLiteral("Anwender")});
    // Room for exactly three rows, both frame edges and 4 spare pixels: with 17-pixel rows and a
    // 1-pixel frame, 51 + 2 + 4 = 57.
    roles_->setMaximumHeight(roles_->sizeHintForRow(0) * 3 + 2 * roles_->frameWidth() + 4);
    mainUserBox_ = new QCheckBox(QStringLiteral("Hauptbenutzer"));
    mainUserBox_->setObjectName(QStringLiteral("CheckBox1"));
    auto* ok = new QPushButton(QStringLiteral("&OK"));
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Abbrechen"));
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    // Keeps Return on "&OK" even while this button has the focus.
    cancel->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(nameLabel_, 0, 0);
    grid->addWidget(changeLabel_, 0, 0);
    grid->addWidget(name_, 0, 1);
    grid->addWidget(passwordLabel, 1, 0);
    grid->addWidget(password_, 1, 1);
    grid->addWidget(confirmationLabel, 2, 0);
    grid->addWidget(confirmation_, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(roles_);
    layout->addWidget(mainUserBox_);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(cancel, &QPushButton::clicked, this, [this] { CancelBtnClick(); });

    auto* wizard = new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TfrmNeuerUser"));
    wizard->Loaded();

    // `FormCreate`
    if (accounts_)
        accounts_->LockState(true);
    mayClose_ = false;
    createMode_ = true;
    mainUserBox_->hide();
    // Preselects a role, so an administrator who ignores the list does not create another
    // administrator.
    roles_->setCurrentRow(kRoleMainUser);
}

TfrmNeuerUser::~TfrmNeuerUser() {
    // Pairs with the lock in the constructor; without it the accounts would stay locked after the
    // dialog has gone.
    if (accounts_)
        accounts_->LockState(false);
}

// Call it before the dialog is shown. Nothing switches back to creating, so each use needs a new
// dialog.
void TfrmNeuerUser::ChangePassWord(const QString& name) {
    createMode_ = false;
    name_->setText(name);
    name_->setEnabled(false);
    QPalette p = name_->palette();
    // Gives the field the button colour of the dialog, so it looks as fixed as it is.
    p.setColor(QPalette::Base, palette().color(QPalette::Button));
    name_->setPalette(p);
    roles_->hide();
    mainUserBox_->hide();
    nameLabel_->hide();
    changeLabel_->show();
}

void TfrmNeuerUser::OKBtnClick() {
    if (!accounts_)
        return;
    // Both modes end in one result code, so success and failure are handled once below.
    std::uint8_t answer = result::kDone;
    if (createMode_) {
        // Only an administrator adds accounts, whatever enabled this window.
        if (accounts_->getUserRole() != kRoleAdministrator || !accounts_->getSystemOffen())
            return;
        // The two password entries are not compared here; both are handed over, and the answer
        // tells whether they were accepted.
        answer = accounts_->AddUser(name_->text(), password_->text(), confirmation_->text(),
                                    static_cast<std::uint8_t>(std::max(0, roles_->currentRow())), true);
    } else {
        // Only the logged-on user changes his own password.
        if (foundation::util::upperAnsi(name_->text()) !=
                foundation::util::upperAnsi(accounts_->activeUser()) ||
            !accounts_->getSystemOffen())
            return;
        answer = accounts_->ChangeUserPasswort(name_->text(), password_->text(), confirmation_->text());
    }
    if (answer == result::kDone) {
        // From here on closeEvent lets a close through.
        mayClose_ = true;
        accept();
    } else {
        // The dialog and its entries remain, so the user can correct them and press OK again.
        showAccountResult(answer);
    }
}

void TfrmNeuerUser::CancelBtnClick() {
    mayClose_ = true;
    // Names the base class on purpose: the plain reject() is overridden to call this function, and
    // the two would call each other without end.
    QDialog::reject();
}

void TfrmNeuerUser::reject() {
    // Escape is "&Abbrechen" on the keyboard; the title bar's close button stays refused by closeEvent.
    CancelBtnClick();
}

void TfrmNeuerUser::closeEvent(QCloseEvent* event) {
    // Passed on, the event would make QDialog call reject(), and the title bar's close button
    // would act like Cancel. Ignoring it keeps the dialog open.
    if (!mayClose_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

}  // namespace events::users
