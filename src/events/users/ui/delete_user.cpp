/*
 * Lists the account names and deletes the selected one through the account object. The constructor
 * builds the widgets, locks the account state and registers uvChanged under its own key; the
 * destructor undoes both. DeleteBtnClick never edits the list itself: the list is rebuilt from the
 * accounts when they report a change.
 */
#include "events/users/ui/delete_user.h"

#include "events/users/user_verwaltung.h"
#include "foundation/services.h"
#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/language_wizard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

VRG_REGISTER_FORM("users", events::users::TfrmDeleteUser)

namespace events::users {

// Falls back to the program's accounts; accounts_ can still be null, so each use tests it.
TfrmDeleteUser::TfrmDeleteUser(tUserVerwaltung* accounts, QWidget* parent)
    : QDialog(parent),
      accounts_(accounts ? accounts : tUserVerwaltung::instance()),
      notifyKey_(foundation::GetUserVFormNotifyHandle()) {
    setObjectName(QStringLiteral("frmDeleteUser"));
    setWindowTitle(QStringLiteral("Benutzer löschen"));
    setModal(true);

    auto* label = new QLabel(QStringLiteral("Benutzer löschen:"));
    label->setObjectName(QStringLiteral("Label1"));
    users_ = new QListWidget;
    users_->setObjectName(QStringLiteral("ListBox1"));
    auto* remove = new QPushButton(QStringLiteral("&Löschen"));
    remove->setObjectName(QStringLiteral("DeleteBtn"));
    // Keeps Return on "&OK" even while this button has the focus, so that Return does not delete
    // an account.
    remove->setAutoDefault(false);
    auto* ok = new QPushButton(QStringLiteral("&OK"));
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(remove);
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(users_);
    layout->addLayout(buttons);
    connect(remove, &QPushButton::clicked, this, [this] { DeleteBtnClick(); });
    connect(ok, &QPushButton::clicked, this, [this] { OKBtnClick(); });

    auto* wizard = new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TfrmDeleteUser"));
    wizard->Loaded();

    // `FormCreate`: the window that was there before it is told first (it came first).
    if (accounts_) {
        accounts_->LockState(true);
        accounts_->setUsersChanged(notifyKey_, [this] { uvChanged(); });
    }
    fill();
}

TfrmDeleteUser::~TfrmDeleteUser() {
    if (accounts_) {
        accounts_->LockState(false);
        // The callback captures this, so it must be cleared before the window is gone.
        accounts_->setUsersChanged(notifyKey_, {});
    }
}

void TfrmDeleteUser::fill() {
    // Rebuilding also drops the selection, so no former row stays chosen for the next click.
    users_->clear();
    if (accounts_)
        accounts_->DoForAll([this](const QString& name) { users_->addItem(name); });
}

void TfrmDeleteUser::uvChanged() {
    fill();
}

void TfrmDeleteUser::DeleteBtnClick() {
    // Only an administrator deletes accounts, whatever enabled this window.
    if (!accounts_ || accounts_->getUserRole() != kRoleAdministrator || !accounts_->getSystemOffen())
        return;
    // With no row selected nothing happens. text() returns a copy, so the name stays valid even if
    // uvChanged clears the list, and item with it, during the call.
    if (QListWidgetItem* item = users_->currentItem())
        accounts_->DeleteUser(item->text());
}

void TfrmDeleteUser::OKBtnClick() {
    accept();
}

}  // namespace events::users
