// The diagram manager's commands in the main window: the toolbar's commands reach the manager after
// the window's own, the day change is checked in the menu, and the diagrams' pop-up menu carries its
// items and opens the value list of the diagram it was opened on.

#include "diagrams/multi_line_lookups.h"
#include "diagrams/services.h"
#include "diagrams/ui/dia_factory.h"
#include "diagrams/ui/dia_speed_bar.h"
#include "diagrams/ui/multi_dia.h"
#include "diagrams/ui/yt_diag.h"
#include "events/eventlog/ui/frm_eventliste.h"
#include "foundation/settings/ini.h"
#include "foundation/text/catalogue_fixture.h"
#include "foundation/text/lang.h"
#include "foundation/text/language_switcher.h"
#include "mainwindow/document_samples_support.h"
#include "mainwindow/ui/valuelist/main_list.h"
#include "mainwindow/ui/valuelist/own_lists.h"
#include "program_window_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QPointer>

namespace mainwindow::ui {
namespace {

// Each test gets a fresh window whose diagram manager finds its lines through the fixture's own
// lookups. The measurement set-up behind those lines is global, so tests that need samples build
// it themselves and TearDown empties it.
class DiagramCommandsWindow : public ProgramWindowTest {
protected:
    void SetUp() override {
        ProgramWindowTest::SetUp();
        // The services keep a plain pointer to this member. It is set before the window opens and
        // cleared in TearDown, since the lookups end with the fixture.
        diagrams::services().lines = &lookups;
        diagrams::ui::registerYtDiagram();
        openWindow();
    }
    void TearDown() override {
        // The window goes first, so its diagrams end while the lookups, the registered kind and
        // the set-up are still there.
        window.reset();
        // A null maker takes back the registration of kind 0, the kind the tests pass to AddDia
        // for a Y/t diagram.
        diagrams::ui::registerDiagramKind(0, nullptr);
        diagrams::services().lines = nullptr;
        logger::setup::MeasurementSetup().Neu();
        logger::tables::SystemTables().Neu();
        ProgramWindowTest::TearDown();
    }
    diagrams::ui::TMultiDia& multi() { return *window->multiDia(); }
    // Puts every line the lookups know into the diagram. The lines have to be added between
    // InitAddALine and DoneAddALine, and buildSetUp has to run before this, or there are no lines
    // to add.
    void addAllLines(diagrams::ui::TDiaBasis& d) {
        d.InitAddALine();
        for (measuring::line::TDLine* line : lookups.allLines())
            d.AddALine(line);
        d.DoneAddALine();
    }

    diagrams::MultiLineLookups lookups;
};

TEST_F(DiagramCommandsWindow, BarCommandsReachTheManagerAndTheDayChangeIsChecked) {
    diagrams::ui::TDiaSpeedBar* bar = window->speedBar();
    // A click on the bar's button, not a call to the manager, so the path from the bar through the
    // window to the manager is covered too.
    bar->getSpeed(3)->click();
    ASSERT_EQ(multi().GetAnzahlDias(), 1);
    EXPECT_NE(dynamic_cast<diagrams::ui::TDiag*>(multi().GetDia(0)), nullptr);
    EXPECT_TRUE(bar->getSpeed(2)->isEnabled()) << "the bar was evaluated again";

    // The day change needs data in the focused Y/t diagram.
    mainwindow_test::buildSetUp(3);
    addAllLines(*multi().GetDia(0));
    // The lines went straight into the diagram without a bar command, so the bar is told to work
    // out again what can be chosen before the menu item is read.
    bar->SetAllSelectable();
    QAction* dayChange = window->menuAction(QStringLiteral("SpeedBarTageswechsel"));
    ASSERT_NE(dayChange, nullptr);
    ASSERT_TRUE(dayChange->isEnabled());
    EXPECT_TRUE(dayChange->isChecked()) << "the day change is on until the user turns it off";
    dayChange->trigger();
    EXPECT_FALSE(dayChange->isChecked());
    EXPECT_FALSE(multi().dayChange());
    // The default given here is true, so false can only come from a stored entry: the trigger
    // wrote the setting and did not just change the menu and the manager.
    EXPECT_FALSE(foundation::settings::ReadIniBoolean(QStringLiteral("MULTIDIAMANAGER"), QStringLiteral("DAYCHANGE"), true));
}

TEST_F(DiagramCommandsWindow, ThePopupOpensOnADiagramAndItsValueListFollowsThatDiagram) {
    QMenu* popup = multi().popupMenu();
    ASSERT_NE(popup, nullptr);
    QStringList names;
    QList<int> separators;
    // Separators have no object name to go by, so they are told apart by the number in their data.
    // The list keeps their order in the menu, which the comparison below checks as well.
    for (QAction* a : popup->actions()) {
        if (a->isSeparator())
            separators << a->data().toInt();
        else
            names << a->objectName();
    }
    EXPECT_EQ(names.size(), 19);
    EXPECT_EQ(separators, (QList<int>{153, 154, 25, 169}));
    EXPECT_TRUE(names.contains(QStringLiteral("MultiDiaMesswertliste")));

    mainwindow_test::buildSetUp(3);
    multi().AddDia(0, true, false);  // a new diagram would ask for its lines here
    ASSERT_EQ(multi().GetAnzahlDias(), 1);
    // A guarded pointer, because the diagram is freed further down while this variable is still in
    // scope.
    QPointer<diagrams::ui::TDiaBasis> d = multi().GetDia(0);
    addAllLines(*d);
    d->SetisVisible(true);

    // The event carries the same point in the diagram's and in screen coordinates and is sent
    // straight to the diagram, so no real mouse is needed. Opening the pop-up this way is what
    // makes this diagram the one its commands work on.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(40, 60), d->mapToGlobal(QPoint(40, 60)));
    QApplication::sendEvent(d, &click);
    ASSERT_TRUE(popup->isVisible());
    QAction* valueList = window->findChild<QAction*>(QStringLiteral("MultiDiaMesswertliste"));
    ASSERT_NE(valueList, nullptr);
    EXPECT_TRUE(valueList->isEnabled()) << "the lines hold data";
    // The pop-up is hidden before the command is triggered, so the manager has to remember the
    // diagram beyond the menu's closing.
    popup->hide();
    valueList->trigger();
    auto* list = qobject_cast<TfrmMainList*>(multi().valueListWindow());
    ASSERT_NE(list, nullptr);
    EXPECT_NE(list->boundDiagram(), nullptr);
    EXPECT_EQ(list->boundDiagram()->lines().size(), lookups.allLines().size());

    // While it is open, the pop-up's value list item is disabled; the diagram's end leaves the list
    // without it.
    QApplication::sendEvent(d, &click);
    // The item's state is read after the pop-up was opened a second time, with the value list
    // still open from the first.
    EXPECT_FALSE(valueList->isEnabled());
    popup->hide();
    // The list window outlives the diagram, so it must drop its binding here or it would keep a
    // pointer to a freed diagram.
    multi().FreeDiaByPointer(d);
    EXPECT_EQ(list->boundDiagram(), nullptr);
    list->close();
    // Closing only posts the window's deletion. Deferred deletes are sent explicitly because the
    // test runs no event loop that would deliver them, and the manager's pointer is null only
    // after that.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(multi().valueListWindow(), nullptr);
}

// The list the manager opened is registered with it: a measurement takes its time window setting
// away and gives it back, and a closing preview of the manager reaches it.
TEST_F(DiagramCommandsWindow, TheManagersValueListFollowsTheMeasurementAndItsPreviews) {
    mainwindow_test::buildSetUp(3);
    multi().AddDia(0, true, false);
    QPointer<diagrams::ui::TDiaBasis> d = multi().GetDia(0);
    addAllLines(*d);
    d->SetisVisible(true);
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(40, 60), d->mapToGlobal(QPoint(40, 60)));
    QApplication::sendEvent(d, &click);
    multi().popupMenu()->hide();
    window->findChild<QAction*>(QStringLiteral("MultiDiaMesswertliste"))->trigger();
    QPointer<TfrmMainList> list = qobject_cast<TfrmMainList*>(multi().valueListWindow());
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->canAcceptTimeSet()) << "a Y/t diagram outside a measurement";

    // Start and end are called on the manager, not on the list, so the change can reach the list
    // only through its registration there.
    multi().StartMessung();
    EXPECT_FALSE(list->canAcceptTimeSet());
    multi().BeendeMessung();
    EXPECT_TRUE(list->canAcceptTimeSet());

    // The print button, disabled while another printout ran, is freed when the preview closes.
    auto* print = list->findChild<QAbstractButton*>(QStringLiteral("btnDrucken"));
    ASSERT_NE(print, nullptr);
    // The button is disabled by hand in place of a running printout, and the call below stands in
    // for the closing preview.
    print->setEnabled(false);
    multi().VPEngine1DestroyWindow(nullptr);
    EXPECT_TRUE(print->isEnabled());

    list->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(multi().valueListWindow(), nullptr);
    multi().VPEngine1DestroyWindow(nullptr);  // nothing left to tell
}

TEST_F(DiagramCommandsWindow, AnOpenEventLogIsBroughtUpNotMadeAgain) {
    multi().CallFromSpeedBar(77);
    QPointer<events::eventlog::TfrmEventliste> log = multi().eventList();
    ASSERT_NE(log, nullptr);
    EXPECT_TRUE(log->isVisible());
    log->showMinimized();
    // The same command a second time, now with the log minimized. The pointer comparison and the
    // count of one child window together rule out a second log.
    multi().CallFromSpeedBar(77);
    EXPECT_EQ(multi().eventList(), log.data());
    EXPECT_EQ(window->findChildren<events::eventlog::TfrmEventliste*>().size(), 1);
    EXPECT_FALSE(log->isMinimized()) << "brought up through the window list";
    log->close();
    QApplication::processEvents();
    EXPECT_EQ(multi().eventList(), nullptr);
}

TEST_F(DiagramCommandsWindow, ThePopupSpeaksTheProgramsLanguage) {
    // SetUp has already opened a window without the language database. It is closed and opened
    // again after the copy, so that the new one is built with the file in place.
    window.reset();
    ASSERT_TRUE(QFile::copy(catalogue_test::generatedDatabase(), folder() + "LSWITCH.DBF"));
    openWindow();
    auto* grid = window->findChild<QAction*>(QStringLiteral("MultiDiaGitter"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->text(), QStringLiteral("Gitter"));
    // The action found before the switch is kept and read again, so the existing item has to be
    // relabelled; a rebuilt menu would not pass for it.
    foundation::text::LangClass().Switcher()->SetCurrentLanguage(foundation::text::lEnglish);
    EXPECT_EQ(grid->text(), QStringLiteral("Grid"));
    foundation::text::LangClass().Switcher()->SetCurrentLanguage(foundation::text::lGerman);
    EXPECT_EQ(grid->text(), QStringLiteral("Gitter"));
}

}  // namespace
}  // namespace mainwindow::ui
