/*
 * Runs the logon: a chosen user and a typed password go to ValidateUser, and the answer decides
 * whether a message, the password dialog or a refusal follows. validated_ tells whether the
 * present entry has been tried, refusal_ keeps why it failed, and validating_ stops a try from
 * starting inside another. Edits and a new choice clear validated_; "&Ok" tries only what is
 * untried and closes the window unless refusal_ is set. The accounts call back into uvChanged and
 * uvOpenChanged, which refresh the list, the buttons and the password field. One window is tracked
 * through a QPointer.
 */
#include "events/users/ui/hr_passwort.h"

#include "events/users/ui/delete_user.h"
#include "events/users/ui/neuer_user.h"
#include "events/users/ui/user_messages.h"
#include "events/users/user_verwaltung.h"
#include "foundation/app/lock_rule.h"
#include "foundation/dialogs/message_box.h"
#include "foundation/dialogs/validate_edit.h"
#include "foundation/services.h"
#include "foundation/text/lang.h"
#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/language_wizard.h"
#include "foundation/util/ansi.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <QVBoxLayout>

VRG_REGISTER_FORM("users", events::users::TfrmHRPasswort)

namespace events::users {
namespace {

namespace mr = foundation::dialogs::mr;

QPushButton* button(const char* name, const QString& text) {
    auto* b = new QPushButton(text);
    b->setObjectName(QString::fromLatin1(name));
    // Leaves Return to the one default button, "&Ok", whichever of the other buttons has the
    // focus.
    b->setAutoDefault(false);
    return b;
}

QPointer<TfrmHRPasswort>& logonWindow() {
    // A QPointer turns null by itself when the window is destroyed, so closing the window needs no
    // bookkeeping here.
    static QPointer<TfrmHRPasswort> window;
    return window;
}

}  // namespace

TfrmHRPasswort::TfrmHRPasswort(tUserVerwaltung* accounts, QWidget* parent)
    : QDialog(parent),
      accounts_(accounts ? accounts : tUserVerwaltung::instance()),
      notifyKey_(foundation::GetUserVFormNotifyHandle()) {
    // Closing destroys the window, so it has to live on the heap, and pointers to it end with
    // close().
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmHRPasswort"));
    setWindowTitle(QStringLiteral("Passworteingabe"));

    users_ = new QComboBox;
    users_->setObjectName(QStringLiteral("ComboBox1"));
    password_ = new foundation::dialogs::TValidateEdit;
    password_->setObjectName(QStringLiteral("ValidateEdit1"));
    password_->setEchoMode(QLineEdit::Password);
    auto* userLabel = new QLabel(QStringLiteral("Benutzer:"));
    userLabel->setObjectName(QStringLiteral("Label1"));
    auto* passwordLabel = new QLabel(QStringLiteral("Passwort:"));
    passwordLabel->setObjectName(QStringLiteral("Label2"));
    auto* ok = button("OKBtn", QStringLiteral("&Ok"));
    ok->setDefault(true);
    auto* cancel = button("CancelBtn", QStringLiteral("&Abbrechen"));
    add_ = button("AddBtn", QStringLiteral("&Zufügen"));
    delete_ = button("DeleteBtn", QStringLiteral("&Löschen"));
    change_ = button("changebtn", QStringLiteral("Passwort ändern"));
    // The way to log on, open while locked; the account buttons have their own rules (uvOpenChanged).
    for (QPushButton* own : {ok, cancel, add_, delete_, change_})
        foundation::app::markUsableWhileLocked(*own);

    auto* grid = new QGridLayout;
    grid->addWidget(userLabel, 0, 0);
    grid->addWidget(users_, 0, 1);
    grid->addWidget(passwordLabel, 1, 0);
    grid->addWidget(password_, 1, 1);
    auto* accountButtons = new QHBoxLayout;
    accountButtons->addWidget(add_);
    accountButtons->addWidget(delete_);
    accountButtons->addWidget(change_);
    auto* closing = new QHBoxLayout;
    closing->addStretch();
    closing->addWidget(ok);
    closing->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(accountButtons);
    layout->addLayout(closing);

    connect(ok, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(cancel, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    connect(add_, &QPushButton::clicked, this, [this] { AddBtnClick(); });
    connect(delete_, &QPushButton::clicked, this, [this] { DeleteBtnClick(); });
    connect(change_, &QPushButton::clicked, this, [this] { changebtnClick(); });
    // activated comes only from a choice by the user; the index changes made by fill() and
    // uvChanged() therefore start no logon.
    connect(users_, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    // textEdited ignores setText and clear, so putting a password back in code does not mark the
    // entry as untried.
    connect(password_, &QLineEdit::textEdited, this, [this] { ValidateEdit1Change(); });
    // The edit is always told the text is valid; a failed logon is kept in refusal_ instead.
    password_->setOnValidate([this](QObject*, bool& valid) {
        valid = true;
        ValidateEdit1Validate();
    });

    auto* wizard = new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TfrmHRPasswort"));
    wizard->Loaded();

    // `FormCreate`
    fill();
    // True implies that accounts_ is not null. With the system closed, the combo box stays on the
    // first name, which Qt selects when the list is filled.
    if (enableByOpenState())
        users_->setCurrentIndex(users_->findText(accounts_->activeUser()));
    if (accounts_) {
        accounts_->setUsersChanged(notifyKey_, [this] { uvChanged(); });
        accounts_->setOpenChanged(notifyKey_, [this] { uvOpenChanged(); });
    }
}

TfrmHRPasswort::~TfrmHRPasswort() {
    // Runs first, while the widgets and members behind the pointer still exist.
    if (endMethod_)
        endMethod_(this);
    if (accounts_) {
        // Both callbacks capture this and have to be gone before the window is.
        accounts_->setOpenChanged(notifyKey_, {});
        accounts_->setUsersChanged(notifyKey_, {});
    }
}

bool TfrmHRPasswort::systemOpen() const {
    // Missing accounts read as a closed system, so callers that got true may use accounts_ without
    // a test.
    return accounts_ && accounts_->getSystemOffen();
}

void TfrmHRPasswort::fill() {
    users_->clear();
    if (accounts_)
        accounts_->DoForAll([this](const QString& name) { users_->addItem(name); });
}

void TfrmHRPasswort::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The accounts could not read their file: say so once, where the user wants to log on.
    if (accounts_ && accounts_->userFileUnreadable() && !fileReported_) {
        // showEvent comes with every showing of the window; the flag limits the message to the
        // first.
        fileReported_ = true;
        // arg with two strings replaces both places in one pass, so a '%1' inside the file name is
        // not taken for a placeholder.
        const QString text = foundation::text::GetText(0, QStringLiteral("StResUserFileUnreadable"))
                                 .arg(accounts_->userFileName(), accounts_->lastError());
        // Waits for the event loop, so the message box does not run inside showEvent. With this as
        // the context, the call is dropped if the window is destroyed first.
        QTimer::singleShot(0, this, [text] {
            foundation::dialogs::ShowMessageBox(text, foundation::dialogs::mt::Error,
                                                foundation::dialogs::mb::OK, true, 0);
        });
    }
}

bool TfrmHRPasswort::enableByOpenState() {
    const bool open = systemOpen();
    // The role is asked only when open is true, which also guards against null accounts.
    const bool admin = open && accounts_->getUserRole() == kRoleAdministrator;
    change_->setEnabled(open);
    add_->setEnabled(admin);
    delete_->setEnabled(admin);
    return open;
}

void TfrmHRPasswort::uvOpenChanged() {
    // Once the system closes, the typed password must not stay in the field for the next person.
    if (!enableByOpenState())
        password_->clear();
}

void TfrmHRPasswort::uvChanged() {
    // fill() empties the combo box, so the choice is remembered by name: deleting an account moves
    // the indexes of those after it.
    const QString name = users_->currentText();
    const QString password = password_->text();
    fill();
    if (const int index = users_->findText(name); index >= 0) {
        users_->setCurrentIndex(index);
        password_->setText(password);
    }
    // During a running try, such as a password change started from its message, validating_ makes
    // this return at once.
    ValidateEdit1Validate();
}

void TfrmHRPasswort::ComboBox1Change() {
    validated_ = false;
    // With the system closed this empties the password, so choosing a name ends in kEmptyPassword
    // without asking the accounts. With it open, the typed password is tried for the new name.
    uvOpenChanged();
    ValidateEdit1Validate();
}

void TfrmHRPasswort::ValidateEdit1Change() {
    validated_ = false;
}

void TfrmHRPasswort::ValidateEdit1Validate() {
    // The message of a logon takes the focus from the password edit, which would try the same logon
    // again (and count it twice); one try at a time.
    if (!accounts_ || validating_)
        return;
    // Resets the flag on every way out of the function.
    const QScopedValueRollback oneTry(validating_, true);
    refusal_ = 0;
    if (users_->currentIndex() < 0) {
        // With no user chosen the system is closed. refusal_ stays 0, so "&Ok" then simply closes
        // the window.
        accounts_->CloseSystem();
    } else if (password_->text().isEmpty()) {
        // An empty entry is no logon try: a Return in the empty field must not log the user off
        // without a word. "&Ok" asks for the password.
        refusal_ = result::kEmptyPassword;
    } else {
        switch (const std::uint8_t answer =
                    accounts_->ValidateUser(users_->currentText(), password_->text())) {
            // Nothing is shown yet; "&Ok" later gives the same text for both, without telling
            // whether the name exists.
            case result::kUnknownUser:
            case result::kWrongPassword:
                refusal_ = answer;
                break;
            case result::kWarnedLogon:
            case result::kPasswordExpired:
                // OK in the message leads on to the password dialog; changebtnClick still opens it
                // only for the active user of an open system.
                if (showAccountResult(answer) == mr::OK)
                    changebtnClick();
                break;
            // The user has been told here, so refusal_ stays 0 and "&Ok" does not report it again.
            case result::kLocked:
                showAccountResult(answer);
                break;
            default:
                break;
        }
    }
    validated_ = true;
}

void TfrmHRPasswort::OKBtnClick() {
    // An entry already tried, for instance when the edit lost the focus, is not sent again; its
    // result is still in refusal_.
    if (!validated_)
        ValidateEdit1Validate();
    if (refusal_ != 0) {
        // Closing without a word would leave a locked program with no way to learn why.
        const QString text = refusal_ == result::kEmptyPassword
                                 ? accountResultText(refusal_)
                                 : foundation::text::GetText(0, QStringLiteral("StResLogonRefused"));
        foundation::dialogs::ShowMessageBox(text, foundation::dialogs::mt::Error, foundation::dialogs::mb::OK,
                                            true, 0);
        // Selects the old entry, so the next typing replaces it, clears validated_ and makes "&Ok"
        // try again.
        password_->setFocus();
        password_->selectAll();
        return;
    }
    close();
}

void TfrmHRPasswort::CancelBtnClick() {
    close();
}

void TfrmHRPasswort::AddBtnClick() {
    // Enabled only for an administrator of an open system; asked again, as enabling is no check.
    if (!systemOpen() || accounts_->getUserRole() != kRoleAdministrator)
        return;
    // The dialog locks the account state in its constructor and releases it in its destructor, so
    // the lock lasts until this function returns.
    TfrmNeuerUser dialog(accounts_, this);
    dialog.exec();
}

void TfrmHRPasswort::DeleteBtnClick() {
    if (!systemOpen() || accounts_->getUserRole() != kRoleAdministrator)
        return;
    TfrmDeleteUser dialog(accounts_, this);
    dialog.exec();
}

void TfrmHRPasswort::changebtnClick() {
    // Only the logged-on user changes a password, and only his own.
    const QString name = users_->currentText();
    // Compares without regard to case. The combo box may show someone other than the active user,
    // and then nothing opens.
    if (!systemOpen() ||
        foundation::util::upperAnsi(name) != foundation::util::upperAnsi(accounts_->activeUser()))
        return;
    TfrmNeuerUser dialog(accounts_, this);
    // Has to come before exec(), as the dialog starts out in the mode that creates an account.
    dialog.ChangePassWord(name);
    dialog.exec();
}

TfrmHRPasswort* passwortEingabe(std::function<void(TfrmHRPasswort*)> end) {
    if (!tUserVerwaltung::instance())
        return nullptr;
    if (TfrmHRPasswort* open = logonWindow()) {
        open->raise();
        open->activateWindow();
        return open;
    }
    // Has no parent and deletes itself on closing; callers must not delete it or keep the pointer
    // beyond that.
    auto* window = new TfrmHRPasswort;
    window->setEndMethod(std::move(end));
    // Stored before show(), so a call arriving while the window is being shown finds it instead of
    // making a second one.
    logonWindow() = window;
    window->show();
    return window;
}

TfrmHRPasswort* openLogonWindow() {
    return logonWindow();
}

}  // namespace events::users
