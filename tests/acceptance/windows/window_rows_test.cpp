// The stacking rule as a user meets it on a desktop with a window manager (x_session.h): the tool
// windows of the main window (value list, event log, report window, alarm windows) stay above it
// when the user clicks into it or into its menu, minimising one of them hides no other, and each
// modal dialog opens above every window of the program, whichever tool window the user was in. The order is the window manager's own
// (_NET_CLIENT_LIST_STACKING); the screen as the user sees it goes to <build>/acceptance.

#include "acceptance_row.h"
#include "diagrams/toolbar_commands.h"
#include "diagrams/ui/dia_speed_bar.h"
#include "events/alarms/ui/alert_message.h"
#include "events/users/ui/hr_passwort.h"
#include "foundation/app/global_notify.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/settings/folders.h"
#include "foundation/settings/ini.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/views/views_panel.h"
#include "mainwindow/ui/views/views_tree.h"
#include "measuring/ui/lineselect/line_select_list.h"
#include "printouts.h"
#include "program_rig.h"
#include "windows/logon_rows.h"
#include "windows/stacking_checks.h"
#include "windows/x_session.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QStandardItem>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <string>
#include <vector>

namespace acceptance {
namespace {

// The user clicks into the main window (its status bar) and then into its menu "Datei" (the menu
// that opens is closed with Escape): the tool window stays above the main window each time.
void staysAboveTheMainWindow(QWidget* tool) {
    ASSERT_TRUE(managed(tool));
    mainwindow::ui::TfrmMain* main = mainWindow();
    clickInto(main->statusBar());
    expectAbove(tool, main, "after a click into the main window");
    QMenuBar* bar = main->menuBar();
    const QRect firstMenu = bar->actionGeometry(bar->actions().value(0));
    clickInto(bar, QRect(bar->mapToGlobal(firstMenu.topLeft()), firstMenu.size()));
    EXPECT_TRUE(waitFor([] { return QApplication::activePopupWidget() != nullptr; }, 20000))
        << "the menu did not open";
    expectAbove(tool, main, "after a click into the menu");
    pressKey("Escape");
    EXPECT_TRUE(waitFor([] { return QApplication::activePopupWidget() == nullptr; }, 20000));
}

QWidget* shownWindow(const char* name) {
    QWidget* found = nullptr;
    waitFor([&] {
        for (QWidget* w : programWindows())
            if (w->objectName() == QLatin1String(name))
                found = w;
        return found != nullptr;
    });
    return found;
}

bool shownWindowNamed(const char* name) {
    const std::vector<QWidget*> windows = programWindows();
    return std::any_of(windows.begin(), windows.end(),
                       [name](const QWidget* w) { return w->objectName() == QLatin1String(name); });
}

QWidget* opensToolWindow(const Row& row, const char* name) {
    QAction* action = enabledEntry(row);
    if (!action)
        return nullptr;
    action->trigger();
    QWidget* window = shownWindow(name);
    EXPECT_NE(window, nullptr) << row.command << " showed no " << name;
    return window;
}

void theToolWindowStaysAbove(const Row& row, const char* name) {
    if (QWidget* window = opensToolWindow(row, name))
        staysAboveTheMainWindow(window);
}

mainwindow::ui::TViewsTree& viewsTree() {
    return mainWindow()->viewsPanel().tree();
}

QStandardItem* dayReportNode() {
    QStandardItem* reports = viewsTree().root(mainwindow::ui::views_node::kReportsRoot);
    return reports && reports->rowCount() > 0 ? reports->child(0) : nullptr;
}

// Views panel, Auswertungen > Tagesbericht (double click): every channel, today's period.
void opensTheDayReport(const Row& row) {
    entry(QStringLiteral("Neu"));  // the user's way to the panel; the nodes follow the menu state
    QStandardItem* node = dayReportNode();
    ASSERT_TRUE(node && node->isEnabled()) << row.command;
    ModalAnswer channels("frmKanSelectBericht", [](QWidget* window) {
        if (auto* lines = window->findChild<measuring::lineselect::TVNLineSelectList*>(
                QStringLiteral("VNLineSelectList1"))) {
            lines->SelectAll();
            lines->CheckAllSelected();
        }
        clickButton(window, "OkBtn");
    });
    ModalAnswer time("TimeReportsForm", [](QWidget* window) { clickButton(window, "btnRun"); });
    emit viewsTree().doubleClicked(node->index());
    QWidget* report = shownWindow("FrmBerichte");
    ASSERT_NE(report, nullptr) << "no report window";
    staysAboveTheMainWindow(report);
}

// A modal dialog (or the logon window) the user opens: `open` gives the command, `answer` is handed
// the dialog once it shows and closes it.
struct DialogCommand {
    const char* what;
    std::function<void(const std::function<void(QWidget*)>& answer)> open;
};

// The report's channel choice and then "Zeit für den Bericht auswählen..." (views panel, double click
// on Tagesbericht), each closed with its checks; the second is left with "Abbrechen".
void openReportChoices(const std::function<void(QWidget*)>& answer) {
    QStandardItem* node = dayReportNode();
    ASSERT_TRUE(node && node->isEnabled());
    ModalAnswer channels("frmKanSelectBericht", [answer](QWidget* window) {
        if (auto* lines = window->findChild<measuring::lineselect::TVNLineSelectList*>(
                QStringLiteral("VNLineSelectList1"))) {
            lines->SelectAll();
            lines->CheckAllSelected();
        }
        answer(window);
        clickButton(window, "OkBtn");
    });
    ModalAnswer time("TimeReportsForm", [answer](QWidget* window) {
        answer(window);
        window->close();
    });
    emit viewsTree().doubleClicked(node->index());
    EXPECT_TRUE(waitFor([&] { return time.count() == 1 && !QApplication::activeModalWidget(); }))
        << "the report's time choice did not come";
}

void openLogonWindow(const std::function<void(QWidget*)>& answer) {
    QAction* action = entry(QStringLiteral("SpeedBarPassworteingabe"));
    ASSERT_TRUE(action && action->isEnabled());
    action->trigger();
    events::users::TfrmHRPasswort* logon = logonWindow();
    ASSERT_NE(logon, nullptr);
    answer(logon);
    logon->close();
    EXPECT_TRUE(waitFor([] { return !shownWindowNamed("frmHRPasswort"); }));
}

void openVariablesEditor(const std::function<void(QWidget*)>& answer) {
    QAction* action = entry(QStringLiteral("SpeedBarEditVars"));
    ASSERT_TRUE(action && action->isEnabled());
    openModal(action, QStringLiteral("windows_variables_editor"), [answer](QWidget* modal) {
        answer(modal);
        modal->close();
    });
}

const DialogCommand kDialogs[] = {
    {"Auswertungen > Tagesbericht: Kanalauswahl, Zeit für den Bericht auswählen...", openReportChoices},
    {"tool bar: Passworteingabe", openLogonWindow},
    {"tool bar menu Auswerten > Variablen eingeben/editieren", openVariablesEditor},
};

// With the value list, the event log and the day report open: the user clicks into each of them in
// turn, then opens each dialog, which shows above every window of the program. The report window
// with the time choice over it is kept as a picture of the screen.
void dialogsOpenAboveEveryToolWindow(const Row&) {
    std::vector<QWidget*> tools;
    for (const char* name : {"frmMainList", "frmEventliste", "FrmBerichte"}) {
        QWidget* tool = shownWindow(name);
        EXPECT_NE(tool, nullptr) << name << " is not open (rows before)";
        if (tool)
            tools.push_back(tool);
    }
    for (QWidget* tool : tools) {
        for (const DialogCommand& command : kDialogs) {
            // The user goes to the tool window: a click into it, or through the window manager's
            // list when the other tool windows cover it.
            if (uncoveredPoint(tool, globalRect(tool))) {
                clickInto(tool);
            } else {
                ASSERT_TRUE(activateWindow(tool->winId()));
                EXPECT_TRUE(waitFor([tool] { return QApplication::activeWindow() == tool; }, 20000));
            }
            const std::string when = std::string("opened while in ") + nameOf(tool) + " (" + command.what + ")";
            int answered = 0;
            command.open([&](QWidget* dialog) {
                ++answered;
                expectOnTopOfTheProgram(dialog, when);
                if (tool->objectName() == QLatin1String("FrmBerichte") &&
                    dialog->objectName() == QLatin1String("TimeReportsForm"))
                    screenshotOfScreen(QStringLiteral("windows_modal_dialog_over_report"));
            });
            EXPECT_GT(answered, 0) << when << ": no dialog";
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << when;
        }
    }
}

// The node of the window under "Fenster" in the views panel is ticked while the window shows.
bool tickedInTheWindowList(QWidget* window) {
    const QStandardItem* node = viewsTree().nodeOf(window);
    return node && node->checkState() == Qt::Checked;
}

// With the value list, the event log and "Nicht quittierte Alarme" open, the user minimises the value
// list with the window manager: the value list goes (hidden, its node unticked), the event log, the
// alarm list and the main window stay shown and ticked under "Fenster". Ticking the value list's node
// brings it back; the alarm list is closed again.
void minimisingTheValueListHidesNoOtherWindow(const Row& row) {
    QWidget* valueList = shownWindow("frmMainList");
    QWidget* eventLog = shownWindow("frmEventliste");
    ASSERT_TRUE(valueList && eventLog) << "the value list and the event log are open (rows before)";
    QWidget* alarms = opensToolWindow(row, "frmEventsUnquit");
    ASSERT_NE(alarms, nullptr);
    const auto closed = qScopeGuard([alarms] { alarms->close(); });
    for (QWidget* w : {valueList, eventLog, alarms})
        ASSERT_TRUE(managed(w));
    mainwindow::ui::TfrmMain* main = mainWindow();
    const std::vector<QWidget*> others = {eventLog, alarms, main};

    ASSERT_TRUE(minimizeWindow(valueList->winId()));
    ASSERT_TRUE(waitFor([valueList] { return !valueList->isVisible(); }, 20000)) << "the value list did not go";
    // The window manager iconifies a family at once, before the program hears of it; the program
    // would then hide the tool windows it took along. A click brings every change of state to the
    // program before the windows are looked at.
    for (const QWidget* w : others)
        EXPECT_FALSE(iconic(w->winId())) << nameOf(w) << " was minimised with the value list";
    clickInto(main->statusBar());
    for (QWidget* w : others)
        EXPECT_TRUE(w->isVisible() && !w->isMinimized()) << nameOf(w) << " went with the value list";
    EXPECT_FALSE(tickedInTheWindowList(valueList));
    for (QWidget* w : {eventLog, alarms})
        EXPECT_TRUE(tickedInTheWindowList(w)) << nameOf(w) << " is not ticked under Fenster";
    screenshotOfScreen(QStringLiteral("windows_value_list_minimised"));

    QStandardItem* node = viewsTree().nodeOf(valueList);
    ASSERT_NE(node, nullptr);
    node->setCheckState(Qt::Checked);
    EXPECT_TRUE(waitFor([valueList] { return valueList->isVisible(); }, 20000)) << "ticked, the value list is not back";
    EXPECT_TRUE(managed(valueList));
}

bool measuring() {
    return foundation::app::GlobalNotify()->MessungLaeuft();
}

// Start on the tool bar; whatever the start asks is answered "Ja".
void startMeasuring() {
    QAbstractButton* start = mainWindow()->speedBar()->getSpeed(diagrams::toolbar::kTagStart);
    ASSERT_TRUE(start && start->isEnabled());
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        for (QAbstractButton* button : modal->findChildren<QAbstractButton*>())
            if (button->objectName() == QLatin1String("YES") ||
                button->text().remove(QLatin1Char('&')) == QLatin1String("Ja")) {
                button->click();
                return;
            }
        modal->close();
    });
    answer.start(50);
    start->click();
    ASSERT_TRUE(waitFor(measuring));
}

void stopMeasuring() {
    QAction* stopping = entry(QStringLiteral("Messungbeenden2"));
    if (!stopping || !stopping->isEnabled())
        return;
    dialogs_test::BoxAnswerer yes("YES");
    stopping->trigger();
    EXPECT_TRUE(waitFor([] { return !measuring(); }));
}

bool alarmAndPreAlarmShown() {
    bool alarm = false, preAlarm = false;
    for (events::alarms::TfrmAlertMessage* w : shownAlarmWindows())
        (w->BinIchVoralarm() ? preAlarm : alarm) = true;
    return alarm && preAlarm;
}

// Measuring the demo raises its alarm and its pre-alarm: their windows open below the menu and the
// tool bar, stay above the main window when the user clicks into it or its menu, and the logon
// window (their "Passworteingabe ...") opens above them. A second measurement after the first one's
// alarms were left open shows a window for each new alarm beside the earlier ones, none under another;
// acknowledging them all closes every window.
void alarmWindowsStayAboveTheMainWindow(const Row& row) {
    const auto acknowledged = qScopeGuard(acknowledgeAllAlarms);
    entry(QString::fromLatin1(row.entry));
    startMeasuring();
    auto stop = qScopeGuard(stopMeasuring);
    ASSERT_TRUE(waitFor(alarmAndPreAlarmShown)) << shownAlarmWindows().size() << " alarm windows";
    const std::vector<events::alarms::TfrmAlertMessage*> windows = shownAlarmWindows();
    mainwindow::ui::TfrmMain* main = mainWindow();
    const QRect menu = globalRect(main->menuBar());
    const QRect toolBar = globalRect(main->speedBar());
    for (events::alarms::TfrmAlertMessage* w : windows) {
        ASSERT_TRUE(managed(w));
        const auto text = [&] {
            const QRect f = w->frameGeometry();
            return QStringLiteral("alarm window %1,%2 %3x%4 (client at %7,%8); menu bottom %5, tool bar bottom %6")
                .arg(f.x()).arg(f.y()).arg(f.width()).arg(f.height()).arg(menu.bottom()).arg(toolBar.bottom())
                .arg(w->geometry().x()).arg(w->geometry().y())
                .toStdString();
        };
        EXPECT_FALSE(w->frameGeometry().intersects(menu)) << "an alarm window covers the menu: " << text();
        EXPECT_FALSE(w->frameGeometry().intersects(toolBar)) << "an alarm window covers the tool bar: " << text();
    }
    for (events::alarms::TfrmAlertMessage* w : windows)
        staysAboveTheMainWindow(w);
    screenshotOfScreen(QStringLiteral("windows_alarm_windows"));
    openLogonWindow([](QWidget* logon) { expectOnTopOfTheProgram(logon, "opened over the alarm windows"); });
    stop.dismiss();
    stopMeasuring();
    const std::vector<events::alarms::TfrmAlertMessage*> earlier = shownAlarmWindows();
    startMeasuring();
    const auto stopAgain = qScopeGuard(stopMeasuring);
    const auto opened = [&earlier] {
        std::size_t n = 0;
        for (events::alarms::TfrmAlertMessage* w : shownAlarmWindows())
            n += std::find(earlier.begin(), earlier.end(), w) == earlier.end() ? 1 : 0;
        return n;
    };
    EXPECT_TRUE(waitFor([&] { return opened() >= 2; }, 30000)) << "the second measurement raised no alarms";
    // The first measurement's alarms are not acknowledged, so their windows stay; each window has a
    // place of its own, none under another, and all stay above the main window.
    const std::vector<events::alarms::TfrmAlertMessage*> all = shownAlarmWindows();
    std::set<std::pair<int, int>> places;
    for (events::alarms::TfrmAlertMessage* w : all) {
        places.insert({w->frameGeometry().x(), w->frameGeometry().y()});
        expectAbove(w, main, "in the second measurement");
    }
    EXPECT_EQ(places.size(), all.size()) << "alarm windows lie on each other";
    screenshotOfScreen(QStringLiteral("windows_alarm_windows_second_measurement"));
}

// Tool bar menu Optionen > Systemeinstellungen..., opened while the user is in `from` and closed by
// `close` through the X server; the row goes on once the dialog has gone.
void closeSystemSettings(QWidget* from, const char* how, const std::function<void(QWidget*)>& close) {
    clickInto(from);
    QAction* action = entry(QStringLiteral("Speedbarzeitvorgabe"));
    ASSERT_TRUE(action && action->isEnabled());
    const std::string when = std::string("(Systemeinstellungen closed by ") + how + ")";
    bool closed = false;
    ModalAnswer options("frmOptionen", [&](QWidget* dialog) {
        expectOnTopOfTheProgram(dialog, when);
        close(dialog);
        closed = waitFor([dialog] { return !dialog->isVisible(); }, 20000);
        if (!closed)
            dialog->close();
    });
    action->trigger();
    EXPECT_EQ(options.count(), 1) << when;
    EXPECT_TRUE(closed) << when;
}

// The user's keys and clicks around "Systemeinstellungen" print nothing: in English, with a measurement
// running and the day report (opened in German) the window the user was in, the dialog is closed once
// by a click on "OK" and once by Return, and Return and Space follow in the report window. Then the report's own print button, clicked, prints the report in English from its preview.
void theSettingsOkPrintsNoReport(const Row&) {
    QWidget* report = shownWindow("FrmBerichte");
    ASSERT_NE(report, nullptr) << "the day report is not open (rows before)";
    printToPdf();
    const qsizetype before = printedFiles().size();
    chooseLanguage(QStringLiteral("English"));
    const auto german = qScopeGuard([] { chooseLanguage(QStringLiteral("Deutsch")); });
    startMeasuring();
    const auto acknowledged = qScopeGuard(acknowledgeAllAlarms);
    auto stop = qScopeGuard(stopMeasuring);
    // The status bar counts down to the next cycle in the language chosen.
    const auto* hint = mainWindow()->findChild<QLabel*>(QStringLiteral("Hinweis"));
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(waitFor([hint] {
        return hint->text() == QLatin1String("Next cycle in") || hint->text() == QLatin1String("Measurement starts in");
    })) << "the status bar says \"" << hint->text().toStdString() << "\" in English";
    // The alarm windows the demo's limits raise are open before the user goes on, so that none
    // comes up under a click.
    EXPECT_TRUE(waitFor(alarmAndPreAlarmShown)) << shownAlarmWindows().size() << " alarm windows";
    closeSystemSettings(report, "a click on OK", [](QWidget* dialog) {
        auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("OkBtn"));
        ASSERT_NE(ok, nullptr);
        ASSERT_TRUE(clickOn(ok));
    });
    closeSystemSettings(report, "Return", [](QWidget*) { ASSERT_TRUE(pressKey("Return")); });
    clickInto(report);
    pressKey("Return");
    pressKey("space");
    // The X server hands on its input in order: once this click has arrived, so have the keys.
    clickInto(mainWindow()->statusBar());
    EXPECT_FALSE(shownWindowNamed("PreviewForm")) << "a preview opened";
    EXPECT_EQ(printedFiles().mid(before), QStringList()) << "printed without being asked";

    auto* print = report->findChild<QAbstractButton*>(QStringLiteral("btnDrucken"));
    ASSERT_NE(print, nullptr);
    const QString text = printFromThePreview(
        [report, print] {
            clickInto(report);
            ASSERT_TRUE(clickOn(print));
        },
        QStringLiteral("windows_day_report_english"), {QStringLiteral("Day report of")},
        "the day report's printout in English");
    EXPECT_FALSE(text.contains(QStringLiteral("Tagesbericht"))) << text.toStdString();
    stop.dismiss();
    stopMeasuring();
}

bool exportOptionTicked(QWidget* dialog, const char* name) {
    auto* box = dialog->findChild<QCheckBox*>(QString::fromLatin1(name));
    EXPECT_NE(box, nullptr) << name;
    return box && box->isChecked();
}

// The sizes of the files in the export folder, by name.
std::map<QString, qint64> exportFileSizes() {
    std::map<QString, qint64> sizes;
    const QDir folder(foundation::settings::welcherPfad(3, false));
    for (const QFileInfo& file : folder.entryInfoList(QDir::Files))
        sizes[file.fileName()] = file.size();
    return sizes;
}

// "Einstellungen > Exportkonfiguration...", in English: the user ticks "Export after an automatic
// read-out" with a click on it, and "OK": the online export stays ticked, both are stored, both are
// ticked when the dialog opens again, and the next measurement writes its online export.
void tickingTheReadOutExportKeepsTheOnlineExport(const Row& row) {
    chooseLanguage(QStringLiteral("English"));
    const auto german = qScopeGuard([] { chooseLanguage(QStringLiteral("Deutsch")); });
    QAction* action = enabledEntry(row);
    if (!action)
        return;
    ASSERT_TRUE(foundation::settings::ReadIniBoolean(QStringLiteral("ZYKLUS"), QStringLiteral("USEASCII"), false))
        << "the demo exports online";
    ModalAnswer tick("frmExtExport", [](QWidget* dialog) {
        const auto closed = qScopeGuard([dialog] {
            if (dialog->isVisible())
                dialog->close();
        });
        ASSERT_TRUE(managed(dialog));
        EXPECT_TRUE(exportOptionTicked(dialog, "cbOnline")) << "as the settings say";
        EXPECT_FALSE(exportOptionTicked(dialog, "cbAutoSp"));
        auto* readOut = dialog->findChild<QCheckBox*>(QStringLiteral("cbAutoSp"));
        ASSERT_NE(readOut, nullptr);
        // On its text, as the user clicks it; at a place in the dialog's own window, which the window
        // manager may still be moving on a busy machine when Qt's idea of its place on the screen is stale.
        const QPoint onText(std::min(readOut->width() / 3, 120), readOut->height() / 2);
        ASSERT_TRUE(clickInWindow(dialog->winId(), readOut->mapTo(dialog, onText)));
        EXPECT_TRUE(waitFor([readOut] { return readOut->isChecked(); }, 20000)) << "the click did not tick it";
        EXPECT_TRUE(exportOptionTicked(dialog, "cbOnline")) << "the online export was unticked";
        screenshot(dialog, QStringLiteral("windows_export_definition_ticked"));
        auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("Button1"));
        ASSERT_NE(ok, nullptr);
        ASSERT_TRUE(clickOn(ok));
        EXPECT_TRUE(waitFor([dialog] { return !dialog->isVisible(); }, 20000)) << "OK did not close it";
    });
    action->trigger();
    ASSERT_EQ(tick.count(), 1);
    EXPECT_TRUE(foundation::settings::ReadIniBoolean(QStringLiteral("ZYKLUS"), QStringLiteral("USEASCII"), false));
    EXPECT_TRUE(foundation::settings::ReadIniBoolean(QStringLiteral("AUTOSP"), QStringLiteral("ASCII"), false));

    bool both = false;
    ModalAnswer reopened("frmExtExport", [&](QWidget* dialog) {
        both = exportOptionTicked(dialog, "cbOnline") && exportOptionTicked(dialog, "cbAutoSp");
        clickButton(dialog, "Button2");
    });
    enabledEntry(row)->trigger();
    EXPECT_TRUE(both) << "reopened, the dialog does not show both ticked";

    const std::map<QString, qint64> sizes = exportFileSizes();
    startMeasuring();
    const auto acknowledged = qScopeGuard(acknowledgeAllAlarms);
    const auto stop = qScopeGuard(stopMeasuring);
    EXPECT_TRUE(waitFor([&] {
        for (const auto& [name, size] : exportFileSizes())
            if (!sizes.count(name) || sizes.at(name) < size)
                return true;
        return false;
    })) << "the measurement wrote no online export";
}

const Row kStart = {"the logon window after the start screen, above the main window", "SpeedBarPassworteingabe",
                    "the system starts locked", [](const Row&) {
                        events::users::TfrmHRPasswort* logon = logonWindow();
                        ASSERT_NE(logon, nullptr);
                        expectOnTopOfTheProgram(logon, "at the start");
                        logOnAsMaster();
                    }};

const Row kRows[] = {
    {"tool bar: Start: the alarm windows below the menu and tool bar, above the main window", "Messungstarten",
     "channels switched on; the demo's limits", alarmWindowsStayAboveTheMainWindow},
    {"tool bar: Globale Messwertliste; clicks into the main window and its menu", "SpeedBarGlobalValueList",
     "samples",
     [](const Row& row) {
         theToolWindowStaysAbove(row, "frmMainList");
         screenshotOfScreen(QStringLiteral("windows_value_list_over_main"));
     }},
    {"tool bar menu Optionen > Ereignisprotokoll; clicks into the main window and its menu", "SpeedEreignis",
     "the demo's [Variant] TalvenorVariant", [](const Row& row) { theToolWindowStaysAbove(row, "frmEventliste"); }},
    {"views panel: Auswertungen > Tagesbericht; clicks into the main window and its menu", "ViewsTree",
     "samples, not measuring", opensTheDayReport},
    {"each dialog opened from each tool window", "SpeedBarEditVars", "the tool windows of the rows before",
     dialogsOpenAboveEveryToolWindow},
    {"tool bar menu Optionen > Nicht quittierte Alarme...; the value list minimised by the window manager",
     "SpeedUnquit", "the value list and the event log open (rows before)", minimisingTheValueListHidesNoOtherWindow},
    {"English; tool bar: Start; Optionen > Systemeinstellungen... closed by OK and by Return from the day report",
     "Speedbarzeitvorgabe", "the day report open (rows before), logged on", theSettingsOkPrintsNoReport},
    {"English; Einstellungen > Exportkonfiguration...: Export after an automatic read-out ticked by a click, OK",
     "Exportkonfiguration1", "not measuring; the demo exports online", tickingTheReadOutExportKeepsTheOnlineExport},
};

// The start's logon, the logon window's own boxes, then the rows above.
std::vector<Row> allRows() {
    std::vector<Row> rows = {kStart};
    for (const Row& row : logonWindowRows())
        rows.push_back(row);
    rows.insert(rows.end(), std::begin(kRows), std::end(kRows));
    return rows;
}

class Stacking : public ::testing::TestWithParam<Row> {};

TEST_P(Stacking, KeepsTheWindowsTheUserNeedsInFront) {
    SCOPED_TRACE(GetParam().command);
    ASSERT_NE(mainWindow(), nullptr);
    GetParam().run(GetParam());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Windows, Stacking, ::testing::ValuesIn(allRows()),
                         [](const ::testing::TestParamInfo<Row>& row) {
                             return std::to_string(row.index) + "_" + row.param.entry;
                         });

}  // namespace
}  // namespace acceptance
