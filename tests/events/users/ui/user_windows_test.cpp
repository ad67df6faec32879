// The user windows offscreen: logging on and off from the logon window, its buttons by role and
// their second check, the messages of the account results, the password change after an expired or
// warned logon, deleting, and the logon window kept single. Real key and mouse events on a window
// show what keeps the system open.

#include "events/users/ui/delete_user.h"
#include "events/users/ui/hr_passwort.h"
#include "events/users/ui/neuer_user.h"
#include "events/users/ui/user_messages.h"

#include "events/users/accounts_fixture.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/dialogs/validate_edit.h"
#include "foundation/text/lang.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace events;
using namespace events::users;
using namespace events::users::test;

namespace {

class UserWindows : public AccountsTest {
protected:
    void SetUp() override {
        dialogs_test::ensureApplication();
        AccountsTest::SetUp();
        settings("[ADM]\nMAX=2\n");
        tUserVerwaltung& a = start();
        ASSERT_EQ(a.AddUser("Chef", "chef-pw", "chef-pw", kRoleAdministrator, false), result::kDone);
        ASSERT_EQ(a.AddUser("Meier", "meier-1", "meier-1", kRoleMainUser, false), result::kDone);
    }

    // As the user does in the logon window: chooses the name (which tries the logon with the text in
    // the password edit at once), types the password and leaves the edit.
    static void logOn(TfrmHRPasswort& w, const QString& name, const QString& password) {
        w.userList()->setCurrentIndex(w.userList()->findText(name));
        w.ComboBox1Change();
        w.passwordEdit()->setText(password);
        w.ValidateEdit1Change();
        w.ValidateEdit1Validate();
    }

    // The texts of the labels of a message box, blanks and line breaks as single blanks.
    static QString boxText(QWidget* box) {
        QStringList texts;
        for (const QLabel* l : box->findChildren<QLabel*>()) {
            if (!l->text().isEmpty())
                texts << l->text();
        }
        return texts.join(' ').simplified();
    }

    // Runs posted work and deferred deletes until done holds.
    static bool settle(const std::function<bool()>& done) {
        for (int i = 0; i < 50 && !done(); ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        return done();
    }

    // Presses the button whose text is given on a modal window.
    static void press(QWidget* window, const QString& text) {
        for (QPushButton* b : window->findChildren<QPushButton*>()) {
            if (b->text().remove('&') == text) {
                b->click();
                return;
            }
        }
        ADD_FAILURE() << "no button " << text.toStdString();
    }
};

}  // namespace

// Choosing a user tries the logon with the text in the password edit at once: a wrong password logs
// the logged-on user off, an empty one is no try and leaves him logged on.
TEST_F(UserWindows, ChoosingAUserWithAWrongPasswordLogsOffWithAnEmptyOneNot) {
    ASSERT_EQ(accounts->ValidateUser("Meier", "meier-1"), result::kDone);
    TfrmHRPasswort w(accounts.get());
    EXPECT_EQ(w.userList()->currentText(), "Meier") << "the logged-on user is chosen";
    EXPECT_TRUE(w.changeButton()->isEnabled());
    w.show();
    dialogs_test::saveScreenshot(&w, "logon_window");

    logOn(w, "Chef", "");
    EXPECT_EQ(accounts->activeUser(), "Meier") << "an empty password logged the user off";
    EXPECT_TRUE(w.changeButton()->isEnabled());

    logOn(w, "Chef", "falsch");
    EXPECT_FALSE(accounts->loggedOn());
    EXPECT_EQ(accounts->activeUser(), "");
    EXPECT_FALSE(w.changeButton()->isEnabled());
    EXPECT_FALSE(w.addButton()->isEnabled());

    logOn(w, "Chef", "CHEF-PW");
    EXPECT_EQ(accounts->activeUser(), "Chef");
    EXPECT_TRUE(w.addButton()->isEnabled());
    EXPECT_TRUE(w.deleteButton()->isEnabled());
    EXPECT_TRUE(w.validated());
    w.ValidateEdit1Change();
    EXPECT_FALSE(w.validated()) << "editing the password asks for a new try";
}

// Return in the empty password field, as the user presses it: the window asks for the password and
// stays; whoever was logged on stays logged on.
TEST_F(UserWindows, ReturnInAnEmptyPasswordFieldAsksForThePasswordAndLogsNobodyOff) {
    for (const char* loggedOn : {static_cast<const char*>(nullptr), "Meier"}) {
        SCOPED_TRACE(loggedOn ? loggedOn : "nobody logged on");
        accounts->CloseSystem();
        if (loggedOn) {
            ASSERT_EQ(accounts->ValidateUser(loggedOn, "meier-1"), result::kDone);
        }
        QPointer<TfrmHRPasswort> w = new TfrmHRPasswort(accounts.get());
        w->show();
        w->activateWindow();
        w->userList()->setCurrentIndex(w->userList()->findText("Chef"));
        w->passwordEdit()->setFocus();
        dialogs_test::BoxAnswerer ok("OK");
        QTest::keyClick(w->passwordEdit(), Qt::Key_Return);
        EXPECT_EQ(ok.count(), 1);
        EXPECT_EQ(ok.lastText().simplified(), accountResultText(result::kEmptyPassword).simplified());
        EXPECT_EQ(accounts->activeUser(), QString::fromLatin1(loggedOn ? loggedOn : ""));
        ASSERT_FALSE(w.isNull());
        EXPECT_TRUE(w->isVisible()) << "the window closed";
        delete w.data();
    }
}

// "&Ok" after a try that logged nobody on says why and keeps the window for the next try; an empty
// password is asked for, and a logged-on user stays logged on meanwhile.
TEST_F(UserWindows, OkAfterARefusedTrySaysWhyAndKeepsTheWindowForTheNextTry) {
    const QString refused = foundation::text::GetText(0, "StResLogonRefused");
    const struct {
        const char* name;
        const char* loggedOnBefore;  // nullptr: nobody
        const char* password;
        QString message;  // empty: the window closes without a word
        bool openAfter;
    } cases[] = {
        {"empty password, nobody logged on", nullptr, "", accountResultText(result::kEmptyPassword), false},
        {"wrong password, nobody logged on", nullptr, "falsch", refused, false},
        {"wrong password of a logged-on user logs him off", "Meier", "falsch", refused, false},
        {"empty password of a logged-on user: asked for, he stays", "Meier", "",
         accountResultText(result::kEmptyPassword), true},
        {"the right password", nullptr, "chef-pw", QString(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        accounts->CloseSystem();
        if (c.loggedOnBefore) {
            ASSERT_EQ(accounts->ValidateUser(c.loggedOnBefore, "meier-1"), result::kDone);
        }
        QPointer<TfrmHRPasswort> w = new TfrmHRPasswort(accounts.get());
        w->show();
        w->userList()->setCurrentIndex(w->userList()->findText("Chef"));
        w->passwordEdit()->setText(c.password);
        w->ValidateEdit1Change();
        dialogs_test::BoxAnswerer ok("OK");
        w->OKBtnClick();
        EXPECT_EQ(accounts->getSystemOffen(), c.openAfter);
        if (c.message.isEmpty()) {
            EXPECT_EQ(ok.count(), 0);
            EXPECT_TRUE(settle([&] { return w.isNull(); })) << "the window closes";
            continue;
        }
        ASSERT_EQ(ok.count(), 1);
        EXPECT_EQ(ok.texts().value(0).simplified(), c.message.simplified());
        ASSERT_FALSE(w.isNull());
        EXPECT_TRUE(w->isVisible()) << "the window stays for the next try";
        EXPECT_TRUE(w->logonRefused());
        // The next try with the right password logs on and closes the window.
        w->passwordEdit()->setText("chef-pw");
        w->ValidateEdit1Change();
        w->OKBtnClick();
        EXPECT_EQ(ok.count(), 1);
        EXPECT_EQ(accounts->activeUser(), "Chef");
        EXPECT_TRUE(settle([&] { return w.isNull(); }));
    }
}

TEST_F(UserWindows, ANonAdministratorCanNeitherAddNorDelete) {
    ASSERT_EQ(accounts->ValidateUser("Meier", "meier-1"), result::kDone);
    TfrmHRPasswort w(accounts.get());
    EXPECT_FALSE(w.addButton()->isEnabled());
    EXPECT_FALSE(w.deleteButton()->isEnabled());
    // Enabling is no check: the handlers ask again and open nothing.
    bool opened = false;
    for (const auto& click : {&TfrmHRPasswort::AddBtnClick, &TfrmHRPasswort::DeleteBtnClick}) {
        // A window that opened would be closed again here, from inside its own event loop.
        QObject watch;
        QTimer::singleShot(0, &watch, [&] {
            if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                opened = true;
                modal->done(0);
            }
        });
        (w.*click)();
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(opened);
    // Nor does the delete window delete for him, or the account window add.
    TfrmDeleteUser d(accounts.get());
    d.userList()->setCurrentRow(1);
    d.DeleteBtnClick();
    EXPECT_EQ(accounts->userCount(), 3);
    TfrmNeuerUser n(accounts.get());
    n.nameEdit()->setText("Neu");
    n.passwordEdit()->setText("neues-1");
    n.confirmationEdit()->setText("neues-1");
    n.OKBtnClick();
    EXPECT_EQ(accounts->userCount(), 3);
    // And a password is changed only by its own user.
    TfrmNeuerUser c(accounts.get());
    c.ChangePassWord("Chef");
    c.passwordEdit()->setText("geklaut1");
    c.confirmationEdit()->setText("geklaut1");
    c.OKBtnClick();
    EXPECT_TRUE(accounts->proofUser("Chef", "chef-pw"));
}

TEST_F(UserWindows, TooManyAdministratorsShowTheirNumber) {
    ASSERT_EQ(accounts->ValidateUser("Chef", "chef-pw"), result::kDone);
    TfrmHRPasswort w(accounts.get());
    QString message;
    dialogs_test::whenModal([&](QWidget* dialog) {
        auto* n = qobject_cast<TfrmNeuerUser*>(dialog);
        ASSERT_NE(n, nullptr);
        EXPECT_TRUE(n->createMode());
        EXPECT_EQ(n->roleList()->currentRow(), kRoleMainUser);
        EXPECT_EQ(n->nameLabel()->text(), "Neuer Name:");
        dialogs_test::saveScreenshot(n, "new_user_window");
        n->nameEdit()->setText("Dritter");
        n->passwordEdit()->setText("dritt-1");
        n->confirmationEdit()->setText("dritt-1");
        n->roleList()->setCurrentRow(kRoleAdministrator);
        dialogs_test::whenModal([&](QWidget* box) {
            message = boxText(box);
            dialogs_test::saveScreenshot(box, "new_user_too_many_admins");
            press(box, "OK");
        });
        n->OKBtnClick();
        // The account window stays open for a correction; now a main user.
        EXPECT_TRUE(n->isVisible());
        n->roleList()->setCurrentRow(kRoleMainUser);
        n->OKBtnClick();
    });
    w.AddBtnClick();
    EXPECT_EQ(message, foundation::text::GetText(1780, "StResToManyAdmins").arg(2).simplified());
    EXPECT_TRUE(message.contains('2'));
    EXPECT_EQ(accounts->userCount(), 4);
    EXPECT_EQ(accounts->records().back().role(), kRoleMainUser);
    EXPECT_FALSE(accounts->keepsOpen()) << "the account window kept the system open only while it was there";
}

TEST_F(UserWindows, TheExpiredMasterIsAskedForANewPassword) {
    QString message;
    bool changed = false;
    dialogs_test::whenModal([&](QWidget* box) {
        message = boxText(box);
        dialogs_test::saveScreenshot(box, "logon_password_expired");
        dialogs_test::whenModal([&](QWidget* dialog) {
            auto* n = qobject_cast<TfrmNeuerUser*>(dialog);
            ASSERT_NE(n, nullptr);
            EXPECT_FALSE(n->createMode());
            EXPECT_EQ(n->nameEdit()->text(), "Brannor");
            EXPECT_FALSE(n->nameEdit()->isEnabled());
            EXPECT_FALSE(n->roleList()->isVisibleTo(n));
            EXPECT_EQ(n->nameLabel()->text(), "Name:");
            dialogs_test::saveScreenshot(n, "change_password_window");
            n->passwordEdit()->setText("Neu-Geheim");
            n->confirmationEdit()->setText("Neu-Geheim");
            n->OKBtnClick();
            changed = n->result() == QDialog::Accepted;
        });
        press(box, "OK");
    });
    now += 91 * 86400;  // the master's initial password has grown older than the expiry period
    TfrmHRPasswort w(accounts.get());
    logOn(w, "Brannor", "pelam");
    EXPECT_EQ(message, accountResultText(result::kPasswordExpired).simplified());
    EXPECT_TRUE(changed);
    EXPECT_TRUE(accounts->proofUser("Brannor", "neu-geheim"));
    EXPECT_EQ(accounts->ValidateUser("Brannor", "neu-geheim"), result::kDone);
}

TEST_F(UserWindows, AWarnedLogonOffersTheChangeAndTheLockIsShown) {
    ASSERT_EQ(accounts->AddUser("Neu", "neues-1", "neues-1", kRoleUser, true), result::kDone);
    TfrmHRPasswort w(accounts.get());
    std::vector<QString> messages;
    const auto answer = [&](const QString& button) {
        dialogs_test::whenModal([&, button](QWidget* box) {
            messages.push_back(boxText(box));
            press(box, button);
        });
    };
    w.userList()->setCurrentIndex(w.userList()->findText("Neu"));
    w.ComboBox1Change();
    w.passwordEdit()->setText("neues-1");
    // Each try (leaving the edit, "&Ok") tries the logon again.
    for (int i = 0; i < 3; ++i) {
        answer("Abbrechen");
        w.ValidateEdit1Validate();
    }
    answer("OK");
    w.ValidateEdit1Validate();
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[0], accountResultText(result::kWarnedLogon).simplified());
    EXPECT_EQ(messages[3], accountResultText(result::kLocked).simplified());
    EXPECT_FALSE(accounts->loggedOn());
}

TEST_F(UserWindows, DeletingTheLoggedOnUserLeavesHimListed) {
    ASSERT_EQ(accounts->ValidateUser("Chef", "chef-pw"), result::kDone);
    TfrmHRPasswort logon(accounts.get());
    TfrmDeleteUser d(accounts.get());
    EXPECT_TRUE(accounts->keepsOpen());
    d.show();
    dialogs_test::saveScreenshot(&d, "delete_user_window");
    QStringList listed;
    for (int i = 0; i < d.userList()->count(); ++i)
        listed << d.userList()->item(i)->text();
    EXPECT_EQ(listed, QStringList({"Brannor", "Chef", "Meier"}));
    d.userList()->setCurrentRow(1);
    d.DeleteBtnClick();
    EXPECT_EQ(d.userList()->count(), 3);
    d.userList()->setCurrentRow(2);
    d.DeleteBtnClick();
    EXPECT_EQ(d.userList()->count(), 2) << "refilled when the accounts changed";
    EXPECT_EQ(logon.userList()->count(), 2) << "the logon window was told too";
}

TEST_F(UserWindows, OneLogonWindowAtATime) {
    int ended = 0;
    TfrmHRPasswort* first = passwortEingabe([&](TfrmHRPasswort*) { ++ended; });
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(passwortEingabe(), first);
    QPointer<TfrmHRPasswort> open(first);
    first->CancelBtnClick();
    ASSERT_TRUE(settle([&] { return open.isNull(); }));
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(openLogonWindow(), nullptr);
    TfrmHRPasswort* second = passwortEingabe();
    EXPECT_NE(second, nullptr);
    delete second;
}

TEST_F(UserWindows, KeysAndButtonsKeepTheSystemOpenMouseMovesDoNot) {
    settings("[Zeit]\nSystem=1\n");
    start();
    ASSERT_EQ(accounts->ValidateUser("Meier", "meier-1"), result::kDone);
    QLineEdit edit;
    edit.show();
    steadyMs += 59000;
    QTest::keyClick(&edit, Qt::Key_A);
    steadyMs += 59000;
    EXPECT_TRUE(accounts->getSystemOffen());
    QTest::mouseClick(&edit, Qt::LeftButton);
    steadyMs += 59000;
    EXPECT_TRUE(accounts->getSystemOffen());
    QTest::mouseMove(&edit, QPoint(5, 5));
    QTest::mouseMove(&edit, QPoint(9, 7));
    steadyMs += 1000;
    EXPECT_FALSE(accounts->getSystemOffen());
}

// Escape leaves the account window as "Abbrechen" does, in both modes, and changes nothing; only the
// title bar's close is refused.
TEST_F(UserWindows, EscapeLeavesTheAccountWindowAsAbbrechenDoes) {
    ASSERT_EQ(accounts->ValidateUser("Chef", "chef-pw"), result::kDone);
    for (const bool change : {false, true}) {
        SCOPED_TRACE(change ? "changing the password" : "a new user");
        TfrmNeuerUser w(accounts.get());
        if (change)
            w.ChangePassWord("Chef");
        else
            w.nameEdit()->setText("Neu");
        w.passwordEdit()->setText("neues-1");
        w.confirmationEdit()->setText("neues-1");
        QTimer::singleShot(0, &w, [&w] {
            EXPECT_FALSE(w.close()) << "the title bar's close is refused";
            QTest::keyClick(w.passwordEdit(), Qt::Key_Escape);
        });
        QTimer::singleShot(2000, &w, [&w] { w.done(99); });  // a window Escape did not close
        EXPECT_EQ(w.exec(), QDialog::Rejected);
        EXPECT_EQ(accounts->userCount(), 3);
        EXPECT_TRUE(accounts->proofUser("Chef", "chef-pw"));
    }
}
