// The diagram toolbar in the main window: above the panels, its menus in the menu bar between the
// settings and "Messung beenden!", its commands greyed by the program's state, and the window's own
// toolbar commands reached from a button and from a menu item alike.

#include "diagrams/multi_line_lookups.h"
#include "diagrams/services.h"
#include "diagrams/ui/dia_speed_bar.h"
#include "foundation/controls/speed_buttons.h"
#include "foundation/text/catalogue_fixture.h"
#include "foundation/text/lang.h"
#include "foundation/text/language_switcher.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/settings/ini.h"
#include "mainwindow/document_samples_support.h"
#include "mainwindow/ui/hot_keys/hot_key_configuration.h"
#include "mainwindow/ui/valuelist/own_lists.h"
#include "program_window_fixture.h"

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QSplitter>

namespace mainwindow::ui {
namespace {

class SpeedBarWindow : public ProgramWindowTest {
protected:
    void SetUp() override {
        ProgramWindowTest::SetUp();
        diagrams::services().lines = &lookups;
        openWindow();
    }
    void TearDown() override {
        window.reset();
        diagrams::services().lines = nullptr;
        // The set-up and the system tables a test built go with it (the set-up takes its lines).
        logger::setup::MeasurementSetup().Neu();
        logger::tables::SystemTables().Neu();
        ProgramWindowTest::TearDown();
    }
    QStringList menuTitles() const {
        QStringList titles;
        for (QAction* a : window->menuBar()->actions())
            if (a->isVisible())
                titles << a->text();
        return titles;
    }

    diagrams::MultiLineLookups lookups;
};

TEST_F(SpeedBarWindow, TheBarStandsAboveThePanelsAndItsMenusBetweenSettingsAndTheEnd) {
    diagrams::ui::TDiaSpeedBar* bar = window->speedBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->height(), 32);
    EXPECT_LT(bar->geometry().bottom(), window->splitter()->geometry().top() + 1);
    EXPECT_EQ(bar->buttons().front()->y(), 3) << "the window's bar stands one pixel higher";
    EXPECT_EQ(menuTitles(), (QStringList{"&Datei", "&Messung", "&Einstellungen", "Dia&gramme", "Ausgabe",
                                         "Auswerten", "Optionen", "Messung be&enden!", "&Hilfe"}));
    EXPECT_EQ(window->findChildren<QMenu*>(QStringLiteral("SpeedBarAuswerten")).size(), 1)
        << "one evaluation menu: the toolbar's";
    EXPECT_FALSE(window->menuAction(QStringLiteral("SpeedBarService"))->isVisible()) << "not in this program";

    // Greyed by state: no diagram, no line.
    EXPECT_FALSE(bar->getSpeed(8)->isEnabled());
    EXPECT_FALSE(window->menuAction(QStringLiteral("SpeedBarEditVars"))->isEnabled());
    EXPECT_TRUE(bar->getSpeed(3)->isEnabled());

    QMenu* diagrams = window->findChild<QMenu*>(QStringLiteral("SpeedBarDiagramme"));
    ASSERT_NE(diagrams, nullptr);
    const QRect entry = window->menuBar()->actionGeometry(diagrams->menuAction());
    diagrams->popup(window->menuBar()->mapToGlobal(entry.bottomLeft()));
    QApplication::processEvents();
    // The open menu is a window of its own: drawn over the main window's picture where it stands.
    QPixmap picture = window->grab();
    {
        QPainter painter(&picture);
        painter.drawPixmap(window->mapFromGlobal(diagrams->pos()), diagrams->grab());
    }
    diagrams->hide();
    QLabel shot;
    shot.setPixmap(picture);
    shot.resize(picture.size());
    dialogs_test::saveScreenshot(&shot, QStringLiteral("main_window_diagram_toolbar"));
}

TEST_F(SpeedBarWindow, AButtonAndItsMenuItemOpenTheValueListOfAllLines) {
    mainwindow_test::buildSetUp(3);
    window->core().wmUpdateMenuItems();
    QAction* item = window->menuAction(QStringLiteral("SpeedBarGlobalValueList"));
    ASSERT_TRUE(item->isEnabled()) << "the lines hold data";
    item->trigger();
    ASSERT_NE(window->ownLists().valueList(), nullptr);
    window->ownLists().closeAll();
    QApplication::processEvents();

    auto* button = static_cast<foundation::controls::TMultiDiaSpeedButton*>(window->speedBar()->getSpeed(170));
    ASSERT_TRUE(button->isEnabled());
    button->click();
    EXPECT_NE(window->ownLists().limitList(), nullptr);
    window->ownLists().closeAll();
}

// Command 196 opens the hot-key dialog, only in installations with the hot keys.
TEST_F(SpeedBarWindow, TheHotKeyCommandOpensItsDialogOnlyWithTheVariant) {
    diagrams::ui::TDiaSpeedBar& bar = *window->speedBar();
    int opened = 0;
    const auto openHotKeys = [&] {
        dialogs_test::whenModal([&opened](QWidget* dialog) {
            if (dialog->objectName() == QStringLiteral("frmHotKeyConfiguration"))
                ++opened;
            static_cast<QDialog*>(dialog)->reject();
        });
        bar.OnCommand(bar, 196);
    };
    foundation::settings::WriteIniBoolean(QStringLiteral("Variant"), QStringLiteral("DunmoreVariant"), false);
    bar.OnCommand(bar, 196);
    EXPECT_TRUE(window->findChildren<TfrmHotKeyConfiguration*>().isEmpty());
    foundation::settings::WriteIniBoolean(QStringLiteral("Variant"), QStringLiteral("DunmoreVariant"), true);
    dialogs_test::BoxAnswerer notAvailable("OK");  // offscreen: no system-wide keys, said once
    openHotKeys();
    EXPECT_EQ(opened, 1);
}

// The program's catalogue gives the bar's menus and button hints their English texts.
TEST_F(SpeedBarWindow, TheBarSpeaksTheProgramsLanguage) {
    window.reset();
    ASSERT_TRUE(QFile::copy(catalogue_test::generatedDatabase(), folder() + "LSWITCH.DBF"));
    openWindow();
    EXPECT_EQ(window->speedBar()->getSpeed(13)->toolTip(), QStringLiteral("Neues Windrosen-Diagramm"));
    foundation::text::LangClass().Switcher()->SetCurrentLanguage(foundation::text::lEnglish);
    EXPECT_EQ(window->speedBar()->getSpeed(13)->toolTip(), QStringLiteral("New wind-rose diagram"));
    EXPECT_EQ(window->findChild<QMenu*>(QStringLiteral("SpeedBarAuswerten"))->title(), QStringLiteral("Evaluate"));
    EXPECT_EQ(window->menuAction(QStringLiteral("SpeedBarAnordnen"))->text(), QStringLiteral("Tile"));
    foundation::text::LangClass().Switcher()->SetCurrentLanguage(foundation::text::lGerman);
    EXPECT_EQ(window->menuAction(QStringLiteral("SpeedBarAnordnen"))->text(), QStringLiteral("Anordnen"));
}

}  // namespace
}  // namespace mainwindow::ui
