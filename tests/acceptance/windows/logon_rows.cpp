// "Passworteingabe" stays usable by its boxes: the message of an empty or a wrong password, the
// message while the program is locked, "Neuer Benutzer" of "Passwort ändern", and the start's notice
// that the settings cannot be written each stand above the logon window in the window manager's
// order, and the user answers each with a real click or key. The real program started on read-only
// settings shows its notice above the logon window of its start.

#include "windows/logon_rows.h"

#include "events/users/ui/hr_passwort.h"
#include "foundation/dialogs/validate_edit.h"
#include "foundation/services.h"
#include "foundation/settings/program_folder.h"
#include "mainwindow/ui/read_only_settings_notice.h"
#include "e2e/x_program_windows.h"
#include "program_rig.h"
#include "support/test_paths_qt.h"
#include "windows/stacking_checks.h"
#include "windows/x_session.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QDir>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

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
            ASSERT_TRUE(clickOn(button));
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
                     ASSERT_TRUE(clickOn(logon->changeButton()));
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

std::string joinedIds(const std::vector<unsigned long>& ids) {
    std::string text;
    for (const unsigned long id : ids)
        text += std::to_string(id) + " ";
    return text;
}

// The ids of the windows process pid shows now.
std::set<unsigned long> windowsOf(qint64 pid, const QStringList& search = {}) {
    std::set<unsigned long> windows;
    for (const QString& id :
         e2e_test::xToolOutput(QStringLiteral("xdotool"),
                               QStringList{QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                           QStringLiteral("--pid"), QString::number(pid)} + search)
             .split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        windows.insert(id.toULong());
    return windows;
}

// The real program in a folder of its own, in English, whose settings file is read-only, started on
// the demo document as the user starts it: building its main window it writes the document into the
// recent files, which the file refuses, and after its start screen it opens the logon window. The
// notice that the settings cannot be written opens above the logon window and stays the top window.
void aStartOnReadOnlySettingsShowsItsNoticeAboveTheLogonWindow() {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir program(folder.path());
    // Its own runtime folder: it is the only instance of its folder.
    ASSERT_TRUE(program.mkdir(QStringLiteral("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    ASSERT_TRUE(QFile::copy(testpaths::qBinary("/bin/LSWITCH.DBF"), program.filePath(QStringLiteral("LSWITCH.DBF"))));
    const QString document = program.filePath(QStringLiteral("Demo.VRG"));
    ASSERT_TRUE(QFile::copy(rig().document(), document));
    QFile settings(program.filePath(QStringLiteral("VRG7.INI")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[Language]\r\nLanguage=lEnglish\r\n");
    settings.close();
    ASSERT_TRUE(settings.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));

    QProcess vrg7;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VRG_PROGRAM_DIR"), program.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), program.filePath(QStringLiteral("run")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));  // the rows' backup module is not its
    vrg7.setProcessEnvironment(environment);
    vrg7.setProcessChannelMode(QProcess::ForwardedChannels);
    vrg7.start(testpaths::qBinary("/bin/VRG7"), {document});
    ASSERT_TRUE(vrg7.waitForStarted(20000));
    const auto ended = qScopeGuard([&vrg7] {
        vrg7.terminate();  // a request to end answers its boxes
        if (!vrg7.waitForFinished(20000))
            vrg7.kill();
        vrg7.waitForFinished(5000);
    });

    // The notice is the start's one modal window; the logon window has its English title.
    unsigned long notice = 0;
    unsigned long logon = 0;
    ASSERT_TRUE(waitFor([&] {
        const std::map<QString, QString> modal = e2e_test::modalWindowsOf(vrg7.processId());
        notice = modal.size() == 1 ? modal.begin()->first.toULong() : 0;
        const std::set<unsigned long> named =
            windowsOf(vrg7.processId(), {QStringLiteral("--all"), QStringLiteral("--name"), QStringLiteral("^Logon$")});
        logon = named.size() == 1 ? *named.begin() : 0;
        return notice != 0 && logon != 0;
    })) << "the start shows no notice and logon window";
    // The process's windows in the window manager's order, lowest first.
    std::vector<unsigned long> order;
    EXPECT_TRUE(waitFor(
        [&] {
            const std::set<unsigned long> its = windowsOf(vrg7.processId());
            order = stackingOrder();
            std::erase_if(order, [&its](unsigned long id) { return !its.contains(id); });
            return !order.empty() && order.back() == notice &&
                   std::find(order.begin(), order.end(), logon) != order.end();
        },
        20000))
        << "the notice is not the top window, above the logon window: notice " << notice << ", logon " << logon
        << ", the program's windows lowest first: " << joinedIds(order);
    screenshotOfScreen(QStringLiteral("windows_read_only_settings_start"));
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
        {"English; VRG7 started on read-only settings: its notice above the logon window of its start",
         "VRG7_INI_read_only", "a folder of its own", [](const Row&) { aStartOnReadOnlySettingsShowsItsNoticeAboveTheLogonWindow(); }},
    };
}

}  // namespace acceptance
