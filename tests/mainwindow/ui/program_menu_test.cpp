// The main window's menu as the program wires it. In each state a user meets (no document, a document
// without data, with data, measuring, a plain user logged on, the system closed) the entries the menu
// rules enable, and only those; entries whose dialogs are not in the program yet stay disabled. The
// document dialogs: a name typed without extension is saved as a document, which the open dialog then
// lists, its buttons in the program's language.

#include "devconfig/services.h"
#include "diagrams/ui/dia_speed_bar.h"
#include "diagrams/ui/multi_dia.h"
#include "foundation/app/lock_rule.h"
#include "foundation/app/global_notify.h"
#include "foundation/services.h"
#include "foundation/text/lang.h"
#include "foundation/text/qt_own_texts.h"
#include "logger/connect/connection_manager.h"
#include "mainwindow/documents/documents.h"
#include "mainwindow/document_samples_support.h"
#include "mainwindow/ui/measuring_wiring.h"
#include "mainwindow/ui/program_wiring.h"
#include "measuring/list/multi_line.h"
#include "platform/qt_test_app.h"
#include "fake_user_accounts.h"
#include "program_window_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyleOptionMenuItem>

#include <set>

namespace mainwindow::ui {
namespace {

// The entries of the rules that are menu entries of the window.
const std::vector<const char*> kRuledEntries = {
    "Hintergrund1",  "KanalListe1",         "ModemEinstellungen1",      "Telefonnummern1", "ZykluszeitSteuerung",
    "Backupmodul1",  "Diagrammeinstellungen", "Kurzhilfen1",            "Exportkonfiguration1",
    "Messungbeenden1", "Messungbeenden2",   "Sprache",                  "Beenden",         "Neu",
    "Oeffnen",       "Konfigurationladen",  "Schnittstelle",            "Messungstarten",  "Speicherauslesen",
    "AutoAbfrage",   "mnuUhr",              "Konfigurationspeichern",   "Speichernunter",  "MeAufbau1",
    "Teilmessungspeichern", "DateiInfo",    "Zusammenfuehren",          "Geraetespeicherloeschen1", "Speichern"};

// Entries whose dialogs come with later parts of the program: the channel list and clear-memory
// dialogs, and the export definitions. They stay disabled until then.
const std::set<std::string> kNotInTheProgramYet = {};

using Accounts = FakeUserAccounts;

// The states in which the lock holds: the system locked, a plain user logged on.
struct LockedState {
    const char* name;
    int role;
    bool open;
};
constexpr LockedState kLockedStates[] = {{"the system locked", 0, false}, {"a plain user", 2, true}};

class ProgramMenu : public ProgramWindowTest {
protected:
    void SetUp() override {
        ProgramWindowTest::SetUp();
        logger::connect::ConnectionServices connections;
        wireProgramServices(connections);
        wireDocuments();
        openWindow();
        attachMeasuring(*window);
        programDocuments()->ZustandNeu();  // as the program starts: no set-up, no system tables
    }
    void TearDown() override {
        foundation::app::GlobalNotify()->setMessungLaeuft(false);
        foundation::UserExit();
        foundation::setUserAccountsFactory({});
        if (TDocuments* documents = programDocuments())
            documents->ZustandNeu();  // the set-up and the system tables go with the test
        unwireMeasuring();
        window.reset();
        unwireProgramServices();
        ProgramWindowTest::TearDown();
    }
    std::set<std::string> enabledRuledEntries() {
        window->core().wmUpdateMenuItems();
        std::set<std::string> on;
        for (const char* name : kRuledEntries)
            if (enabled(name))
                on.insert(name);
        return on;
    }
    // Whoever was logged on logs off first.
    void logOn(int role, bool open) {
        foundation::UserExit();
        foundation::setUserAccountsFactory([role, open] {
            auto made = std::make_unique<Accounts>();
            made->role = role;
            made->open = open;
            return made;
        });
        foundation::InitUserVerwaltung();
    }
};

std::set<std::string> without(std::set<std::string> all, const std::set<std::string>& gone) {
    for (const std::string& g : gone)
        all.erase(g);
    return all;
}

TEST_F(ProgramMenu, EachStateEnablesTheEntriesOfTheRules) {
    // Open: the entries that need only an open system. Idle: open and not measuring.
    const std::set<std::string> open = {"Hintergrund1", "KanalListe1", "ModemEinstellungen1",
                                        "Telefonnummern1", "ZykluszeitSteuerung", "Kurzhilfen1"};
    std::set<std::string> idle = open;
    idle.insert({"Exportkonfiguration1", "Sprache", "Beenden", "Neu", "Oeffnen", "Konfigurationladen",
                 "Schnittstelle", "MeAufbau1"});
    std::set<std::string> document = idle;  // channels switched on and configured, lines without data
    document.insert({"Messungstarten", "Speicherauslesen", "AutoAbfrage", "mnuUhr", "Konfigurationspeichern",
                     "Speichernunter", "DateiInfo", "Geraetespeicherloeschen1", "Speichern",
                     "Teilmessungspeichern"});  // a part is cut from a document
    std::set<std::string> withData = document;
    withData.insert("Zusammenfuehren");
    std::set<std::string> measuring = open;
    measuring.insert({"Messungbeenden1", "Messungbeenden2", "Speichernunter", "DateiInfo", "Speichern"});
    const std::set<std::string> closed = {};  // the lock greys every entry that opens or writes

    struct Row {
        const char* state;
        std::function<void()> enter;
        std::set<std::string> rules;
    };
    const Row rows[] = {
        {"no document", [] {}, idle},
        {"a document without data", [] { mainwindow_test::buildSetUp(0); }, document},
        {"a document with data", [] { mainwindow_test::buildSetUp(3); }, withData},
        {"a new document after it (Datei > Neu)",
         [] {
             programDocuments()->ZustandNeu();
             programDocuments()->setName(QString());
         },
         idle},
        {"measuring",
         [] {
             mainwindow_test::buildSetUp(3);
             foundation::app::GlobalNotify()->setMessungLaeuft(true);
         },
         measuring},
        {"a plain user logged on",
         [this] {
             foundation::app::GlobalNotify()->setMessungLaeuft(false);
             logOn(2, true);
         },
         closed},
        {"the system closed", [this] { logOn(0, false); }, closed},
    };
    for (const Row& row : rows) {
        row.enter();
        EXPECT_EQ(enabledRuledEntries(), without(row.rules, kNotInTheProgramYet)) << row.state;
    }
}

// The commands that only show (the help, the lists, moving between and zooming within diagrams,
// printing what is shown, the window list) or log on and lock: nothing else is usable while locked.
const std::set<QString> kShowOnly = {
    "Inhalt", "Hilfeverwenden", "Info",
    "SpeedBarGlobalValueList", "SpeedBarGlobalErrorList", "SpeedBarGitter", "SpeedBarAutoSkalierungXAchse",
    "SpeedBarAutoSkalierungYAchse", "SpeedBarTageswechsel", "SpeedBarNaechstesDiagramm",
    "SpeedBarDiagrammDrucken", "SpeedBarSeitenansicht", "SpeedBarPassworteingabe",
    "SpeedBarverriegeln", "SpeedEreignis", "SpeedUnquit", "SpeedSPUnquit",
    "TagGlobalValueList", "TagGlobalErrorList", "TagNextDia", "TagForAll", "TagGitter", "TagSmartZoom",
    "TagAutoX", "TagAutoY", "TagLastYView", "TagLastXView", "TagPrintIt", "TagPreview", "TagFenster",
    "TagPasswort", "TagPasswortZu"};

// Every entry of the menu bar, in the menus' order, submenus included.
void collectEntries(const QList<QAction*>& actions, std::vector<QAction*>& out) {
    for (QAction* action : actions) {
        if (action->isSeparator())
            continue;
        if (QMenu* sub = action->menu())
            collectEntries(sub->actions(), out);
        else
            out.push_back(action);
    }
}

// While locked (nobody logged on, or a plain user) every entry and tool-bar button that opens, changes
// or writes anything is disabled: the recent files of "Datei" too, "Teilmessung speichern...",
// "Drucker einrichten...". The table is the menu and the bar themselves, so an entry added later is
// covered: an enabled command must carry the mark of those that only show.
TEST_F(ProgramMenu, WhileLockedOnlyTheCommandsThatShowStayEnabled) {
    mainwindow_test::buildSetUp(3);
    programDocuments()->addToHistory(folder() + "26_12_17.VRG");
    programDocuments()->addToHistory(folder() + "26_12_18.VRG");
    QMenu* file = window->findChild<QMenu*>(QStringLiteral("Datei1"));
    auto* bar = window->findChild<diagrams::ui::TDiaSpeedBar*>();
    ASSERT_NE(file, nullptr);
    ASSERT_NE(bar, nullptr);
    QAction* recent = window->findChild<QAction*>(QStringLiteral("DateiHistory1"));
    ASSERT_NE(recent, nullptr);
    ASSERT_TRUE(file->actions().contains(recent));
    const auto refresh = [&] {
        window->core().wmUpdateMenuItems();
        bar->SetAllSelectable();
    };

    std::vector<QAction*> entries;
    collectEntries(window->menuBar()->actions(), entries);
    std::set<QString> marked;
    for (QAction* entry : entries)
        if (foundation::app::usableWhileLocked(*entry))
            marked.insert(entry->objectName());
    for (QAbstractButton* button : bar->findChildren<QAbstractButton*>())
        if (foundation::app::usableWhileLocked(*button))
            marked.insert(button->objectName());
    EXPECT_EQ(marked, kShowOnly);

    for (const LockedState& state : kLockedStates) {
        SCOPED_TRACE(state.name);
        logOn(state.role, state.open);
        refresh();
        QStringList enabledInFile;
        for (QAction* entry : file->actions())
            if (!entry->isSeparator() && entry->isEnabled())
                enabledInFile << entry->text();
        EXPECT_TRUE(enabledInFile.isEmpty()) << enabledInFile.join(", ").toStdString();
        for (QAction* entry : entries)
            EXPECT_TRUE(!entry->isEnabled() || foundation::app::usableWhileLocked(*entry))
                << entry->objectName().toStdString();
        for (QAbstractButton* button : bar->findChildren<QAbstractButton*>())
            EXPECT_TRUE(!button->isEnabled() || foundation::app::usableWhileLocked(*button))
                << button->objectName().toStdString();
        EXPECT_TRUE(window->menuAction(QStringLiteral("Inhalt"))->isEnabled()) << "the help stays";
    }

    // Logged on: the recent files, the partial save and the printer set-up come back.
    logOn(0, true);
    refresh();
    for (const char* name : {"DateiHistory1", "DateiHistory2", "Teilmessungspeichern", "Druckereinrichten", "Oeffnen"})
        EXPECT_TRUE(window->findChild<QAction*>(QString::fromLatin1(name))->isEnabled()) << name;
}

// Every command of every window the program has made, as a user meets them: each action of each widget
// (menu bars, tool bars, pop-up menus, hidden ones too) and each button, on every page and in every
// dialog shown beside the windows, with the object that holds it. Hidden and modal dialogs are left out
// (their commands are the ones that open them, or they ask the question of the moment), and so are the
// buttons Qt's own widgets make for themselves (a tab bar's arrows, a table's corner).
struct Command {
    QObject* object;
    QString name;
    bool enabled;
};
// A command by its name, else its text, else its kind and holder.
QString nameOf(const QObject& command, const QString& text) {
    if (!command.objectName().isEmpty())
        return command.objectName();
    if (!text.isEmpty())
        return text;
    const QObject* holder = command.parent();
    return QStringLiteral("%1 in %2 %3")
        .arg(QString::fromLatin1(command.metaObject()->className()),
             holder ? QString::fromLatin1(holder->metaObject()->className()) : QString(),
             holder ? holder->objectName() : QString());
}
std::vector<Command> everyCommand() {
    std::vector<Command> out;
    std::set<QObject*> seen;
    const auto inDialog = [](const QObject* o) {
        for (; o; o = o->parent())
            if (const auto* dialog = qobject_cast<const QDialog*>(o))
                if (!dialog->isVisible() || dialog->windowModality() != Qt::NonModal)
                    return true;
        return false;
    };
    const auto addAction = [&](QAction* a) {
        if (a->isSeparator() || a->menu() || inDialog(a) || !seen.insert(a).second)
            return;
        out.push_back({a, nameOf(*a, a->text()), a->isEnabled()});
    };
    for (QWidget* widget : QApplication::allWidgets()) {
        if (inDialog(widget))
            continue;
        for (QAction* a : widget->actions())
            addAction(a);
        for (QAction* a : widget->findChildren<QAction*>(Qt::FindDirectChildrenOnly))
            addAction(a);
        auto* button = qobject_cast<QAbstractButton*>(widget);
        const QWidget* holder = widget->parentWidget();
        if (!button || !holder || button->objectName().startsWith(QLatin1String("qt_")) ||
            holder->inherits("QTabBar") || holder->inherits("QAbstractItemView") || holder->inherits("QLineEdit"))
            continue;
        if (seen.insert(button).second)
            out.push_back({button, nameOf(*button, button->toolTip()), button->isEnabled()});
    }
    return out;
}

// The commands that only show, print what is shown, close a window or log on, in the windows beside the
// menu and the tool bar: the help of the picture-screen page, folding the views panel, the value list's
// printout, help and close.
const std::set<QString> kShowOnlyInWindows = {
    "visHelp", "SpeedButton1", "btnDrucken", "btnFilter", "btnHilfe", "btnSchliessen",
    "MultiDiaGitter", "MultiDiaAutoSkalierungXAchse", "MultiDiaAutoSkalierungYAchse", "MultiDiaLetzterYAusschnitt",
    "MultiDiaLetzterXAusschnitt"};
// The commands of the dialogs shown beside the windows that only show, close or log on, or that follow a
// rule of their own for the locked system: "Nicht quittierte Alarme" (help; acknowledging takes an open
// system) and the password entry (logging on; its account buttons).
const std::set<QString> kShowOrOwnRuleInDialogs = {"SpeedButton2", "SpeedButton3", "OKBtn",    "CancelBtn",
                                                   "AddBtn",       "DeleteBtn",    "changebtn"};

QWidget* shownDialog(const char* name) {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String(name) && top->isVisible())
            return top;
    return nullptr;
}

// While locked every command of every window and page is greyed unless it only shows: the tool bar of the
// picture-screen page (deleting the project or the drawing, adding a drawing or a display) and "Meßaufbau
// drucken" too. The commands are found by walking the widgets, so one that nobody marked is covered, in
// a dialog shown beside the windows ("Nicht quittierte Alarme") as well; the password entry stays open.
// Logged on, what the lock greyed comes back.
TEST_F(ProgramMenu, WhileLockedEveryCommandOfEveryWindowAndPageIsGreyedButThoseThatShow) {
    mainwindow_test::buildSetUp(3);
    programDocuments()->addToHistory(folder() + "26_12_18.VRG");
    auto* bar = window->findChild<diagrams::ui::TDiaSpeedBar*>();
    ASSERT_NE(bar, nullptr);
    const auto refresh = [&] {
        window->core().wmUpdateMenuItems();
        bar->SetAllSelectable();
        QApplication::processEvents();
    };
    refresh();
    // Logged on, a Y/t diagram and the windows a locked user may still look at are opened: the value
    // list, the limit list and the window list; the picture-screen page is shown.
    ASSERT_NE(window->multiDia()->AddDia(0, true, false), nullptr);
    for (int tag : {79, 170, 187}) {
        ASSERT_TRUE(bar->getSpeed(tag) && bar->getSpeed(tag)->isEnabled()) << tag;
        bar->getSpeed(tag)->click();
    }
    window->mDiaTabsClick(1);
    window->multiDia()->ZeigeUnquitEvents();
    window->multiDia()->passwortEingabe();
    QWidget* unquit = shownDialog("frmEventsUnquit");
    QWidget* password = shownDialog("frmHRPasswort");
    ASSERT_NE(unquit, nullptr);
    ASSERT_NE(password, nullptr);
    // A command that comes to the dialog later and that nobody marked.
    auto* unmarked = new QPushButton(QStringLiteral("Neu"), unquit);
    unmarked->setObjectName(QStringLiteral("UnmarkedInUnquit"));
    QAbstractButton* logOnButton = password->findChild<QAbstractButton*>(QStringLiteral("OKBtn"));
    ASSERT_NE(logOnButton, nullptr);
    refresh();

    const std::set<QString> pageAndPrint = {"Win95SpeedButton5", "Win95SpeedButton3", "Win95SpeedButton2",
                                            "BtnLEDView",        "btnBarView",        "btnTextView",
                                            "btnRosenView",      "QuellisButton",     "SpeedBarMessaufbaudrucken"};
    for (const LockedState& state : kLockedStates) {
        SCOPED_TRACE(state.name);
        logOn(state.role, state.open);
        refresh();
        std::set<QString> walked;
        QStringList open;
        for (const Command& c : everyCommand()) {
            walked.insert(c.name);
            if (foundation::app::usableWhileLocked(*c.object)) {
                EXPECT_TRUE(kShowOnly.count(c.name) || kShowOnlyInWindows.count(c.name) ||
                            kShowOrOwnRuleInDialogs.count(c.name))
                    << c.name.toStdString();
            } else if (c.enabled) {
                open << c.name;
            }
        }
        EXPECT_TRUE(open.isEmpty()) << open.join(", ").toStdString();
        for (const QString& name : pageAndPrint)
            EXPECT_TRUE(walked.count(name)) << name.toStdString();
        for (const char* name : {"btnExport", "btnKopf", "DateiHistory1", "svMessdatenliste", "TempAnzeigeSchliessen",
                                 "UnmarkedInUnquit", "SpeedButton2", "OKBtn"})
            EXPECT_TRUE(walked.count(QString::fromLatin1(name))) << name;
        EXPECT_FALSE(unmarked->isEnabled());
        EXPECT_TRUE(logOnButton->isEnabled()) << "the way to log on stays open";
    }

    logOn(0, true);
    refresh();
    for (const Command& c : everyCommand()) {
        if (pageAndPrint.count(c.name) || c.name == "btnExport" || c.name == "DateiHistory1" ||
            c.name == "UnmarkedInUnquit") {
            EXPECT_TRUE(c.enabled) << c.name.toStdString();
        }
    }
}

// A recent file opens a document as "Öffnen" does: while a read-out writes into the open document both
// are greyed and say why; once it has ended they are back.
TEST_F(ProgramMenu, TheRecentFilesAreGreyedAsOpenWhileAReadOutRuns) {
    mainwindow_test::buildSetUp(3);
    programDocuments()->addToHistory(folder() + "26_12_18.VRG");
    const auto ended = qScopeGuard([] { memoryReadActive = false; });
    const QString why = foundation::text::GetText(0, QStringLiteral("StResNotWhileBusy"));
    ASSERT_FALSE(why.isEmpty());
    for (const bool reading : {true, false}) {
        memoryReadActive = reading;
        window->core().wmUpdateMenuItems();
        for (const char* name : {"DateiHistory1", "Oeffnen"}) {
            const QAction* entry = window->findChild<QAction*>(QString::fromLatin1(name));
            ASSERT_NE(entry, nullptr) << name;
            EXPECT_EQ(entry->isEnabled(), !reading) << name << (reading ? " while reading" : " after it");
            EXPECT_EQ(entry->toolTip() == why, reading) << name;
        }
    }
}

// How the menu draws an entry: its style option, as QMenu fills it for painting (a greyed look comes
// from a disabled action, a disabled menu or a palette that gives the text its disabled colour alike).
struct DrawnMenu : QMenu {
    using QMenu::initStyleOption;
};
bool drawnEnabled(QMenu& menu, const QAction& entry) {
    QStyleOptionMenuItem option;
    (menu.*&DrawnMenu::initStyleOption)(&option, &entry);
    const QPalette& colours = option.palette;
    return option.state.testFlag(QStyle::State_Enabled) && colours.currentColorGroup() != QPalette::Disabled &&
           colours.color(QPalette::Text) != colours.color(QPalette::Disabled, QPalette::Text);
}

// A document open, locked and then logged on, as the program starts: the menu follows through its own
// refresh (the posted update, not a direct call), and "Datei > Öffnen..." is drawn as it acts (enabled
// exactly when it opens the file dialog) in the "Datei" menu as it pops up.
TEST_F(ProgramMenu, OpenIsDrawnAsItActsWhileLockedAndOnceLoggedOnWithADocumentOpen) {
    mainwindow_test::buildSetUp(3);
    QMenu* file = window->findChild<QMenu*>(QStringLiteral("Datei1"));
    ASSERT_NE(file, nullptr);
    QAction* open = window->menuAction(QStringLiteral("Oeffnen"));
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(file->actions().contains(open));

    struct Row {
        const char* state;
        bool systemOpen;
    };
    for (const Row& row : {Row{"locked", false}, Row{"logged on", true}, Row{"locked again", false}}) {
        logOn(0, row.systemOpen);
        window->core().UpdateMenuItems();
        QApplication::processEvents();
        file->popup(window->mapToGlobal(QPoint(0, 0)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(file)) << row.state;
        EXPECT_EQ(open->isEnabled(), row.systemOpen) << row.state;
        EXPECT_EQ(drawnEnabled(*file, *open), row.systemOpen) << row.state;
        file->hide();
        QApplication::processEvents();
    }
}

// The names the dialog's list shows in its folder.
QStringList shownNames(const QFileDialog& dialog) {
    QStringList names;
    const auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
    if (!list || !list->model())
        return names;
    const QAbstractItemModel& model = *list->model();
    for (int row = 0; row < model.rowCount(list->rootIndex()); ++row)
        names << model.index(row, 0, list->rootIndex()).data().toString();
    return names;
}

QStringList buttonTexts(const QFileDialog& dialog) {
    QStringList texts;
    if (const auto* box = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")))
        for (const QAbstractButton* button : box->buttons())
            texts << button->text();
    return texts;
}

TEST_F(ProgramMenu, SaveAsGivesATypedNameTheDocumentExtensionAndOpenListsItInTheProgramsLanguage) {
    foundation::text::QtOwnTexts qtTexts;  // as the program entry makes it
    ASSERT_EQ(qtTexts.installedName(), "qtbase_de") << "Debian package qt6-translations-l10n";
    mainwindow_test::buildSetUp(2);

    QString folderShown;
    dialogs_test::whenModal([&folderShown](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
        folderShown = dialog->directory().absolutePath();
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("Review1"));
        QMetaObject::invokeMethod(dialog, "accept");  // as the save button does
    });
    window->runCommand(QStringLiteral("Speichernunter"));
    ASSERT_FALSE(folderShown.isEmpty());
    EXPECT_TRUE(QFileInfo(folderShown + "/Review1.VRG").isFile());
    EXPECT_FALSE(QFileInfo::exists(folderShown + "/Review1"));

    QStringList listed;
    QStringList germanButtons;
    dialogs_test::whenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
        testsupport::pumpUntil([&] { return shownNames(*dialog).contains("Review1.VRG"); }, 10000);
        listed = shownNames(*dialog);
        germanButtons = buttonTexts(*dialog);
        dialogs_test::saveScreenshot(dialog, QStringLiteral("file_dialog_open_german"));
        dialog->reject();
    });
    window->runCommand(QStringLiteral("Oeffnen"));
    EXPECT_TRUE(listed.contains("Review1.VRG")) << listed.join(' ').toStdString();
    EXPECT_EQ(germanButtons, (QStringList{"&Öffnen", "Abbrechen"}));

    // In English Qt speaks its own language again.
    foundation::text::LangClass().Switcher()->SetCurrentLanguage(foundation::text::lEnglish);
    EXPECT_TRUE(qtTexts.installedName().isEmpty());
    QStringList englishButtons;
    dialogs_test::whenModal([&](QWidget* modal) {
        if (auto* dialog = qobject_cast<QFileDialog*>(modal))
            englishButtons = buttonTexts(*dialog);
        modal->close();
    });
    window->runCommand(QStringLiteral("Oeffnen"));
    EXPECT_EQ(englishButtons, (QStringList{"Open", "Cancel"}));
    foundation::text::LangClass().Switcher()->SetCurrentLanguage(foundation::text::lGerman);
}

// The connection and cycle settings open from the menu; the configuration dialog's device choice and device
// information and the read-out's time entry are in the program, and leave with its wiring.
TEST_F(ProgramMenu, TheConnectionSettingsAndTheDeviceDialogsAreInTheProgram) {
    QString opened;
    const auto closeNext = [&opened] {
        dialogs_test::whenModal([&opened](QWidget* modal) {
            opened = modal->objectName();
            modal->close();
        });
    };
    closeNext();
    window->runCommand(QStringLiteral("Schnittstelle"));
    EXPECT_EQ(opened, "frmSeriell");
    closeNext();
    window->runCommand(QStringLiteral("ZykluszeitSteuerung"));
    QApplication::processEvents();  // the form call is posted
    EXPECT_EQ(opened, "frmIxonZyklus");
    EXPECT_TRUE(devconfig::deviceConfigOpeners().chooseDevice);
    EXPECT_TRUE(devconfig::deviceConfigOpeners().moreInfo);
    EXPECT_TRUE(devconfig::deviceConfigOpeners().unitEditor);
    EXPECT_TRUE(devconfig::deviceConfigOpeners().userSensors);
    EXPECT_TRUE(devconfig::deviceConfigOpeners().program);
    EXPECT_TRUE(devconfig::deviceConfigOpeners().saveFile);
    EXPECT_TRUE(devconfig::deviceConfigOpeners().loadFile);
    EXPECT_TRUE(devconfig::deviceConfigOpeners().serviceMenu);
    EXPECT_TRUE(devconfig::deviceConfigOpeners().calibrationWords);
    EXPECT_EQ(mainServices().commands.count(QStringLiteral("Speicherauslesen")), 1u);
    closeNext();
    window->runCommand(QStringLiteral("Geraetespeicherloeschen1"));
    EXPECT_EQ(opened, "frmKanalSpeicherLoeschen");
    // The channel list is one window; asking again brings the same one up.
    window->runCommand(QStringLiteral("KanalListe1"));
    const QList<QWidget*> lists = window->findChildren<QWidget*>(QStringLiteral("frmIxonDevice"));
    ASSERT_EQ(lists.size(), 1);
    const QPointer<QWidget> channelList = lists.first();
    EXPECT_TRUE(channelList->isVisible());
    window->runCommand(QStringLiteral("KanalListe1"));
    EXPECT_EQ(window->findChildren<QWidget*>(QStringLiteral("frmIxonDevice")).size(), 1);
    unwireProgramServices();
    EXPECT_TRUE(channelList.isNull()) << "unwiring closes the channel list";
    EXPECT_FALSE(devconfig::deviceConfigOpeners().chooseDevice);
    EXPECT_FALSE(devconfig::deviceConfigOpeners().moreInfo);
    EXPECT_FALSE(devconfig::deviceConfigOpeners().unitEditor);
    EXPECT_FALSE(devconfig::deviceConfigOpeners().program);
    EXPECT_FALSE(devconfig::deviceConfigOpeners().serviceMenu);
    EXPECT_FALSE(devconfig::deviceConfigOpeners().calibrationWords);
}

// Command 190 of the diagram bar and the views panel opens the flow-report wizard.
TEST_F(ProgramMenu, TheSpecialReportCommandOpensTheReportWizard) {
    QString opened;
    dialogs_test::whenModal([&opened](QWidget* modal) {
        opened = modal->objectName();
        modal->close();
    });
    ASSERT_EQ(mainServices().commands.count(QStringLiteral("SelbrookReport")), 1u);
    window->runCommand(QStringLiteral("SelbrookReport"));
    EXPECT_EQ(opened, "frmReportForm");
}

}  // namespace
}  // namespace mainwindow::ui
