// The main window's menu commands of the command table and its hot-key procedures, with the real
// program objects and the window offscreen.

#include "diagrams/multi_line_lookups.h"
#include "diagrams/services.h"
#include "diagrams/ui/multi_dia.h"
#include "events/alarms/ui/events_unquit.h"
#include "events/eventlog/ui/frm_eventliste.h"
#include "events/store/event_file_facade.h"
#include "foundation/app/global_notify.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/dialogs/language_choice.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/text/catalogue_fixture.h"
#include "mainwindow/hot_keys/hot_key_registry.h"
#include "foundation/text/lang.h"
#include "logger/tables/ui/system_list.h"
#include "measuring/ui/formula/formula_entry.h"
#include "mainwindow/program/help_map.h"
#include "mainwindow/hot_keys/hot_key_procs.h"
#include "mainwindow/document_samples_support.h"
#include "mainwindow/program/main_services.h"
#include "mainwindow/program/program_flags.h"
#include "mainwindow/program/program_objects.h"
#include "mainwindow/ui/help_viewer.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/program_wiring.h"
#include "mainwindow/ui/valuelist/main_list.h"
#include "mainwindow/ui/valuelist/own_lists.h"
#include "program_window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace mainwindow::ui {
namespace {

class MainCommands : public ProgramWindowTest {
protected:
    void SetUp() override {
        ProgramWindowTest::SetUp();
        setPageOpener([this](const QUrl& url) {
            openedPages << url.toLocalFile();
            return true;
        });
        openWindow();
    }
    void TearDown() override {
        window.reset();
        setPageOpener({});
        ProgramWindowTest::TearDown();
    }
    // The entry after a menu refresh.
    bool enabled(const char* name) {
        window->core().wmUpdateMenuItems();
        return ProgramWindowTest::enabled(name);
    }

    QStringList openedPages;
};

// Entries of the command table whose dialogs are in the program are enabled; entries whose dialogs
// come later stay disabled until their command exists. The cycle settings entry waits for the cycle
// settings dialog's form call, and then runs it through the window's messages.
TEST_F(MainCommands, TheCommandTableEntriesAreEnabledExactlyWhenTheirCommandExists) {
    struct Case {
        const char* entry;
        bool enabled;
    };
    const Case cases[] = {
        {"Sprache", true},      {"MeAufbau1", true},      {"Hilfeverwenden", true},
        {"Inhalt", true},       {"Info", true},           {"ZykluszeitSteuerung", false},
        {"KanalListe1", false}, {"Schnittstelle", false}, {"Geraetespeicherloeschen1", false},
        {"Laden1", false},      {"Speichern1", false},    {"Exportkonfiguration1", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(enabled(c.entry), c.enabled) << c.entry;

    int cycleDialogs = 0;
    mainServices().formCalls[1184] = [&cycleDialogs] { ++cycleDialogs; };
    EXPECT_TRUE(enabled("ZykluszeitSteuerung"));
    window->menuAction(QStringLiteral("ZykluszeitSteuerung"))->trigger();
    EXPECT_EQ(cycleDialogs, 0);  // posted, not called
    QApplication::processEvents();
    EXPECT_EQ(cycleDialogs, 1);

    // While measuring the rules still close the language and the system tables.
    foundation::app::GlobalNotify()->setMessungLaeuft(true);
    EXPECT_FALSE(enabled("Sprache"));
    EXPECT_FALSE(enabled("MeAufbau1"));
    EXPECT_TRUE(enabled("Hilfeverwenden"));
    foundation::app::GlobalNotify()->setMessungLaeuft(false);
}

// Each command opens what the table names: the language choice and the system tables as modal
// dialogs, help on help as the help folder's page on using the help.
TEST_F(MainCommands, TheCommandsOpenTheirDialogsAndPages) {
    struct Case {
        const char* entry;
        std::function<bool(QWidget*)> isExpected;
    };
    const Case cases[] = {
        {"Sprache", [](QWidget* w) { return qobject_cast<foundation::dialogs::TfrmSprache*>(w) != nullptr; }},
        {"MeAufbau1",
         [](QWidget* w) { return qobject_cast<logger::tables::ui::TfrmAllSystem*>(w) != nullptr; }},
    };
    for (const Case& c : cases) {
        bool shown = false;
        dialogs_test::whenModal([&](QWidget* dialog) {
            shown = c.isExpected(dialog);
            if (auto* d = qobject_cast<QDialog*>(dialog))
                d->reject();
        });
        window->runCommand(QString::fromLatin1(c.entry));
        EXPECT_TRUE(shown) << c.entry;
    }

    const QString help = helpFolder();
    QDir().mkpath(help);
    writeFile(help + "helponhelp.html", "<html>Using the help</html>");
    window->runCommand(QStringLiteral("Hilfeverwenden"));
    EXPECT_EQ(openedPages, QStringList{help + "helponhelp.html"});
}

// The toolbar's menu "Auswerten" opens the formula entry through its form call once the program has
// lines; the window is released when it closes. Without the formula windows the entry opens nothing.
TEST_F(MainCommands, TheFormulaEntryOpensFromTheMenuOnceThereAreLines) {
    diagrams::MultiLineLookups lookups;
    diagrams::services().lines = &lookups;
    const auto unplug = qScopeGuard([] { diagrams::services().lines = nullptr; });
    wireFormulaWindows();
    EXPECT_FALSE(enabled("SpeedBarEditFormula")) << "no line yet";
    mainwindow_test::buildSetUp(0);
    ASSERT_TRUE(enabled("SpeedBarEditFormula"));
    bool shown = false;
    dialogs_test::whenModal([&](QWidget* dialog) {
        auto* entry = qobject_cast<measuring::formula::ui::TfrmFormulaEntry*>(dialog);
        shown = entry != nullptr;
        dialogs_test::saveScreenshot(dialog, "formula_entry_from_menu");
        if (entry)
            entry->reject();  // an empty formula for an unused number closes at once
    });
    window->menuAction(QStringLiteral("SpeedBarEditFormula"))->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(window->findChildren<measuring::formula::ui::TfrmFormulaEntry*>().isEmpty());
    unwireFormulaWindows();
    window->menuAction(QStringLiteral("SpeedBarEditFormula"))->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(window->findChildren<measuring::formula::ui::TfrmFormulaEntry*>().isEmpty());
}

// The hot keys: the event log, the unacknowledged alarms and the value list are shown once and
// brought up again by a second press; printing the event lists without an open log leaves no log
// behind; the configuration window will find all seven procedures under their texts.
TEST_F(MainCommands, HotKeysShowTheirWindowsOnceAndListAllProcedures) {
    diagrams::ui::TMultiDia* multi = window->multiDia();
    ASSERT_NE(multi, nullptr);

    events::eventFile()->Clear();
    window->HotKeyPressed(hot_key::kPrintEventLists);
    EXPECT_EQ(multi->eventList(), nullptr);
    EXPECT_TRUE(window->findChildren<events::eventlog::TfrmEventliste*>().isEmpty());

    window->HotKeyPressed(hot_key::kShowEventLog);
    events::eventlog::TfrmEventliste* log = multi->eventList();
    ASSERT_NE(log, nullptr);
    EXPECT_TRUE(log->isVisible());
    window->HotKeyPressed(hot_key::kShowEventLog);
    EXPECT_EQ(multi->eventList(), log);
    window->HotKeyPressed(hot_key::kPrintSelectedEvent);  // nothing selected: nothing printed
    log->close();
    QApplication::processEvents();
    EXPECT_EQ(multi->eventList(), nullptr);

    window->HotKeyPressed(hot_key::kShowUnacknowledged);
    events::alarms::TfrmEventsUnquit* unquit = multi->unquitEvents();
    ASSERT_NE(unquit, nullptr);
    window->HotKeyPressed(hot_key::kShowUnacknowledged);
    EXPECT_EQ(multi->unquitEvents(), unquit);

    window->HotKeyPressed(hot_key::kShowValueList);
    TfrmMainList* values = window->ownLists().valueList();
    ASSERT_NE(values, nullptr);
    window->HotKeyPressed(hot_key::kShowValueList);
    EXPECT_EQ(window->ownLists().valueList(), values);

    std::vector<std::int32_t> ids;
    QStringList texts;
    window->core().hotKeyProcs().EnumHotKeyProcs([&](const HotKeyProc& p) {
        ids.push_back(p.id);
        texts << p.displayText;
    });
    EXPECT_EQ(ids, (std::vector<std::int32_t>{1, 2, 3, 4, 7, 5, 6}));
    EXPECT_EQ(texts.front(), QStringLiteral("Ereignisliste anzeigen"));
    EXPECT_EQ(texts.back(), QStringLiteral("Messwertliste drucken"));

    // The registry holds the same procedures in the same order; a key pressed for a record runs the
    // procedure of its id (the value list window, here already open, comes up again).
    TCVHotKeyProcs* registry = CVHotKeyProcs();
    ASSERT_NE(registry, nullptr);
    std::vector<std::int32_t> recordIds;
    registry->EnumHotKeyProcs([&recordIds](TCVHotKeyProcs&, HotKeyRecord& r) { recordIds.push_back(r.procedureId); });
    EXPECT_EQ(recordIds, ids);
    values->close();
    QApplication::processEvents();
    registry->SetHotKey(5, hot_key_value::kCtrl | 116);
    registry->SetActive(true);  // offscreen: refused, state 3, yet the handler stands
    registry->manager().OnHotKeyPressed(hot_key_value::kCtrl | 116);
    EXPECT_NE(window->ownLists().valueList(), nullptr);
    registry->SetActive(false);
}

// The blink's two phases on the status panel: red, and back to the button face.
TEST_F(MainCommands, TheEventBlinkPaintsTheStatusPanelRedAndBack) {
    QStatusBar* panel = window->statusBar();
    const QColor buttonFace = window->palette().color(QPalette::Button);
    window->setEventBlink(true);
    EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(Qt::red));
    const QImage shown = panel->grab().toImage();
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() - 2), QColor(Qt::red));
    window->setEventBlink(false);
    EXPECT_EQ(panel->palette().color(QPalette::Window), buttonFace);
}

// A change of the interface language reaches the backup module and gives the help folder and the
// hot-key procedures the texts of the new language.
TEST_F(MainCommands, ALanguageChangeGivesTheHotKeyProceduresTheirNewTexts) {
    window.reset();
    ASSERT_TRUE(QFile::copy(catalogue_test::generatedDatabase(), folder() + "LSWITCH.DBF"));
    openWindow();
    int backupLanguage = -1;
    mainServices().windows.languageChanged = [&backupLanguage](int language) { backupLanguage = language; };
    const auto texts = [this] {
        QStringList out;
        window->core().hotKeyProcs().EnumHotKeyProcs([&out](const HotKeyProc& p) { out << p.displayText; });
        return out;
    };
    EXPECT_EQ(texts().front(), QStringLiteral("Ereignisliste anzeigen"));

    foundation::text::LangClass().Switcher()->SetCurrentLanguage(foundation::text::lEnglish);
    EXPECT_EQ(backupLanguage, foundation::text::lEnglish);
    EXPECT_EQ(texts(), (QStringList{"Show the event log", "Print the event lists", "Print the selected event",
                                    "Print all events", "Show the unacknowledged alarms",
                                    "Show the value list", "Print the value list"}));
    EXPECT_EQ(window->core().helpFile(), folder() + "Help/");
    // The hot-key registry's records follow, each by its catalogue name.
    ASSERT_NE(CVHotKeyProcs(), nullptr);
    ASSERT_EQ(CVHotKeyProcs()->getHotKeyProcCount(), 7);
    EXPECT_EQ(CVHotKeyProcs()->GetHotKeyRec(0)->name, QStringLiteral("Show the event log"));
    EXPECT_EQ(CVHotKeyProcs()->GetHotKeyRec(6)->name, QStringLiteral("Print the value list"));

    foundation::text::LangClass().Switcher()->SetCurrentLanguage(foundation::text::lGerman);
    EXPECT_EQ(texts().back(), QStringLiteral("Messwertliste drucken"));
    EXPECT_EQ(window->core().helpFile(), folder() + "Hilfe/");
    mainServices().windows.languageChanged = {};
}

}  // namespace
}  // namespace mainwindow::ui
