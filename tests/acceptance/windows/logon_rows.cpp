// "Passworteingabe" stays usable by its boxes: the message of an empty or a wrong password, the
// message while the program is locked, "Neuer Benutzer" of "Passwort ändern", and the start's notice
// that the settings cannot be written each stand above the logon window in the window manager's
// order, and the user answers each with a real click or key.

#include "windows/logon_rows.h"

#include "events/users/ui/hr_passwort.h"
#include "foundation/dialogs/validate_edit.h"
#include "foundation/services.h"
#include "foundation/settings/program_folder.h"
#include "mainwindow/ui/read_only_settings_notice.h"
#include "program_rig.h"
#include "windows/stacking_checks.h"
#include "windows/x_session.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace acceptance {
namespace {

using events::users::TfrmHRPasswort;

// The window manager has the dialog above the logon window (it may still be stacking it).
void standsAbove(QWidget* dialog, QWidget* logon, const std::string& what) {
    ASSERT_TRUE(managed(dialog)) << what;
    waitFor([&] { return stackIndex(stackingOrder(), dialog) > stackIndex(stackingOrder(), logon); }, 20000);
    expectAbove(dialog, logon, what);
    expectOnTopOfTheProgram(dialog, what);
}

// The box's default button, clicked through the X server where the user sees it.
void clickTheDefaultButton(QWidget* box, const std::string& what) {
    for (QPushButton* button : box->findChildren<QPushButton*>())
        if (button->isDefault()) {
            // Where the window manager has placed it: the box has the focus then.
            EXPECT_TRUE(waitFor([box] { return QApplication::activeWindow() == box; }, 20000))
                << what << ": the box did not get the focus";
            ASSERT_TRUE(clickAt(globalRect(button).center()));
            EXPECT_TRUE(waitFor([box] { return !box->isVisible(); }, 20000)) << what << ": the click did not answer it";
            return;
        }
    ADD_FAILURE() << what << ": no default button";
}

// What the user does (`act`) opens the modal window named `name` (a box has none): it stands above
// the logon window, when one is given, and is answered by `answer`; anything left open is closed.
void opensAboveIt(QWidget* logon, const std::string& what, const char* name, const std::function<void()>& act,
                  const std::function<void(QWidget*)>& answer) {
    int opened = 0;
    ModalAnswer dialog(name, [&](QWidget* window) {
        ++opened;
        if (logon)
            standsAbove(window, logon, what);
        answer(window);
        if (window->isVisible())
            window->close();
    });
    act();
    EXPECT_TRUE(waitFor([&] { return opened == 1 && QApplication::activeModalWidget() == nullptr; }, 20000))
        << what << ": " << opened << " windows opened";
}

// Types into the password field as the user does and presses Return there.
void returnWithPassword(TfrmHRPasswort* logon, const QString& password) {
    clickInto(logon->passwordEdit());
    logon->passwordEdit()->setText(password);
    logon->ValidateEdit1Change();
    ASSERT_TRUE(pressKey("Return"));
}

void answerWithItsButton(QWidget* box) {
    clickTheDefaultButton(box, "the box");
}

void logonBoxesStandAboveIt(const QString& language, const char* shot) {
    QAction* action = entry(QStringLiteral("SpeedBarPassworteingabe"));
    ASSERT_TRUE(action && action->isEnabled());
    action->trigger();
    QPointer<TfrmHRPasswort> logon = logonWindow();
    ASSERT_TRUE(logon && managed(logon));
    const auto closed = qScopeGuard([&logon] {
        if (logon)
            logon->close();
    });
    const std::string in = " (" + language.toStdString() + ")";

    opensAboveIt(logon, "Return with an empty password" + in, "", [&] { returnWithPassword(logon, QString()); },
                 answerWithItsButton);
    opensAboveIt(logon, "Passwort ändern" + in, "frmNeuerUser",
                 [&] {
                     clickInto(logon->passwordEdit());  // back in the logon window after the box
                     ASSERT_TRUE(clickAt(globalRect(logon->changeButton()).center()));
                 },
                 [](QWidget* dialog) {
                     // Escape leaves it as "Abbrechen" does.
                     ASSERT_TRUE(pressKey("Escape"));
                     EXPECT_TRUE(waitFor([dialog] { return !dialog->isVisible(); }, 20000)) << "Escape kept it";
                 });
    opensAboveIt(logon, "a wrong password" + in, "", [&] { returnWithPassword(logon, QStringLiteral("falsch")); },
                 [shot](QWidget* box) {
                     screenshotOfScreen(QString::fromLatin1(shot));
                     clickTheDefaultButton(box, "the refused logon");
                 });
    EXPECT_FALSE(foundation::SystemOffen()) << "a wrong password logs off";
    opensAboveIt(logon, "Return with an empty password while locked" + in, "",
                 [&] { returnWithPassword(logon, QString()); }, answerWithItsButton);

    // Logged on again; the window closes.
    logon->userList()->setCurrentText(QString::fromLatin1(kMasterName));
    logon->ComboBox1Change();
    returnWithPassword(logon, QString::fromLatin1(kMasterPassword));
    EXPECT_TRUE(waitFor([&logon] { return !logon || !logon->isVisible(); }, 20000)) << "the logon did not close it";
    EXPECT_TRUE(foundation::SystemOffen());
}

// The start says once that the settings cannot be written and opens the logon window after its start
// screen, before or after the notice shows: the notice stays above the logon window and takes the click.
void theStartsNoticeStandsAboveIt(const QString& language) {
    QFile settings(foundation::settings::returnIniFile());
    const QFile::Permissions writable = settings.permissions();
    ASSERT_TRUE(settings.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const auto restored = qScopeGuard([&] { settings.setPermissions(writable); });
    for (const bool logonFirst : {false, true}) {
        // The program tells the notice once a run: each case holds the settings file afresh, as the
        // program's entry does, so that the notice is told again.
        const mainwindow::ui::SettingsHold hold;
        QPointer<TfrmHRPasswort> logon;
        const auto closed = qScopeGuard([&logon] {
            if (logon)
                logon->close();
            EXPECT_TRUE(waitFor([&logon] { return logon.isNull(); }, 20000)) << "the logon window stays";
        });
        const auto openLogon = [&logon] {
            events::users::passwortEingabe();  // as after the start screen
            logon = logonWindow();
            ASSERT_TRUE(logon && managed(logon));
        };
        const std::string what = std::string("the notice of read-only settings, the logon window opened ") +
                                 (logonFirst ? "before" : "after") + " it (" + language.toStdString() + ")";
        if (logonFirst)
            openLogon();
        opensAboveIt(nullptr, what, "", [] { mainwindow::ui::noticeReadOnlySettings(); }, [&](QWidget* notice) {
            if (!logonFirst)
                openLogon();
            ASSERT_TRUE(logon);
            standsAbove(notice, logon, what);
            clickTheDefaultButton(notice, what);
        });
    }
}

void logonWindowBoxes(const QString& language, const char* shot) {
    if (language != QLatin1String("Deutsch"))
        chooseLanguage(language);
    const auto german = qScopeGuard([&language] {
        if (language != QLatin1String("Deutsch"))
            chooseLanguage(QStringLiteral("Deutsch"));
    });
    logonBoxesStandAboveIt(language, shot);
    theStartsNoticeStandsAboveIt(language);
}

}  // namespace

std::vector<Row> logonWindowRows() {
    return {
        {"Optionen > Passworteingabe: its boxes (empty, wrong password, locked), Neuer Benutzer, the start's "
         "notice of read-only settings: each above it",
         "SpeedBarPassworteingabe", "logged on as the master",
         [](const Row&) { logonWindowBoxes(QStringLiteral("Deutsch"), "windows_logon_refused"); }},
        {"English; Optionen > Passworteingabe: its boxes and dialogs above it", "SpeedBarPassworteingabe",
         "logged on as the master",
         [](const Row&) { logonWindowBoxes(QStringLiteral("English"), "windows_logon_refused_english"); }},
    };
}

}  // namespace acceptance
