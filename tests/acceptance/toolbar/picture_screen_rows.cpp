// The picture-screen page: its tab, a drawing added and deleted, display items added and their
// pop-up menu.

#include "toolbar_rig.h"
#include "diagrams/ui/dia_basis.h"
#include "diagrams/ui/dia_speed_bar.h"
#include "diagrams/ui/visual/visual_prj.h"
#include "diagrams/ui/visual/visual_screen.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/views/dia_tabs.h"
#include "mainwindow/ui/visual_wiring.h"
#include "program_rig.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace acceptance::toolbar_rows {

// Gives the display-item and drawing rows their one way to the picture screens. The null check
// only records a failure and the dereference follows regardless, so the visual project must exist
// before a row here runs.
diagrams::ui::tVisualPrj& project() {
    diagrams::ui::tVisualPrj* p = mainwindow::ui::visualProject();
    EXPECT_NE(p, nullptr);
    return *p;
}

// Zero stands both for no current screen and for a screen without items, so callers compare counts
// before and after a step instead of relying on the absolute number.
int itemCount() {
    diagrams::ui::tVisualScreenInfo* screen = project().currentScreen();
    return screen ? screen->GetCount() : 0;
}

// The tab "Projekt-Visualisierung": the picture-screen page and the "Visualisierung" menu.
std::function<void(const Row&)> showsPage(int index) {
    return [index](const Row&) {
        mainwindow::ui::TDiaTabBar* tabs = mainWindow()->tabs();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
        EXPECT_EQ(mainWindow()->notebook()->currentIndex(), index);
        entry(QStringLiteral("Neu"));
        const std::vector<QMenu*> menus = bar().submenus();
        // Fatal, because the next lines index entries 0 and 1 of the list.
        ASSERT_GE(menus.size(), 2u);
        // Each page shows its own menu and hides the other's: with index 1, menus[0] must be
        // invisible and menus[1] visible.
        EXPECT_EQ(menus[0]->menuAction()->isVisible(), index == 0) << "Diagramme";
        EXPECT_EQ(menus[1]->menuAction()->isVisible(), index == 1) << "Visualisierung";
        screenshot(mainWindow(), QStringLiteral("page_") + QString::number(index));
    };
}

// The path is built here once, so the picture saved to disk and the path typed into the dialog
// cannot differ.
QString pictureFile() {
    return rig().folder() + QStringLiteral("/Halle.bmp");
}

// "Zeichnung hinzufügen...": a named screen with its picture.
void addsDrawing(const Row& row) {
    // The picture has to be on disk before the dialog is given its path, hence saving comes ahead
    // of the press.
    QImage picture(320, 200, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(pictureFile()));
    const std::function<void()> press = pressOf(row);
    if (!press)
        return;
    const int before = project().getScreenCount();
    pressAndTake(press, QStringLiteral("frmBildSelect"), shotOf(row), [](QWidget* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("Halle"));
        dialog->findChild<QLineEdit*>(QStringLiteral("Edit2"))->setText(pictureFile());
        // The button that adds is found under the object name "HelpBtn". If it is not found, the
        // dialog is still closed below and the screen count reports the failure.
        if (auto* add = dialog->findChild<QAbstractButton*>(QStringLiteral("HelpBtn")))
            add->click();
        dialog->close();
    });
    EXPECT_EQ(project().getScreenCount(), before + 1);
    EXPECT_TRUE(project().getExist(QStringLiteral("Halle")));
}

// The display items' dialogs: the first line added ("Zufügen"), then "Schliessen".
std::function<void(const Row&)> addsDisplayItem() {
    return [](const Row& row) {
        const std::function<void()> press = pressOf(row);
        if (!press)
            return;
        const int before = itemCount();
        pressAndTake(press, QStringLiteral("frmVisualLineAdd"), shotOf(row), [](QWidget* dialog) {
            // With an empty list nothing is selected, yet the button is still clicked and the
            // dialog closed; the item count then decides, for example 3 expected after 2.
            auto* lines = dialog->findChild<QListWidget*>(QStringLiteral("All_Lines"));
            if (lines && lines->count() > 0)
                lines->item(0)->setSelected(true);
            if (auto* add = dialog->findChild<QAbstractButton*>(QStringLiteral("HelpBtn")))
                add->click();
            dialog->close();
        });
        EXPECT_EQ(itemCount(), before + 1) << row.command;
    };
}

// Null when there is no current screen or it has no items; itemPressOn turns that into a recorded
// failure and an empty function.
TDiaBasis* firstItem() {
    diagrams::ui::tVisualScreenInfo* screen = project().currentScreen();
    return screen && screen->GetCount() > 0 ? screen->item(0).view.data() : nullptr;
}

// A right click on the item: the pop-up menu of the display items; the row's entry, when offered,
// chosen later from the event loop.
std::function<void()> itemPressOn(TDiaBasis* item, const Row& row) {
    // GoogleTest's fatal assertions need a function returning void, so this one records the
    // failure and returns an empty function, which callers must test before calling.
    EXPECT_NE(item, nullptr) << "no display item";
    if (!item)
        return {};
    const QPoint at = item->rect().center();
    // sendEvent delivers synchronously, so the event can live on the stack.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, item->mapToGlobal(at));
    QApplication::sendEvent(item, &event);
    QMenu* menu = mainWindow()->itemPopup();
    if (!waitFor([menu] { return menu->isVisible(); }, 5000)) {
        ADD_FAILURE() << "no pop-up menu on the display item";
        return {};
    }
    QAction* action = nullptr;
    for (QAction* a : menu->actions())
        if (a->objectName() == QLatin1String(row.entry))
            action = a;
    EXPECT_TRUE(action && action->isEnabled()) << row.entry << " is not offered";
    if (!action || !action->isEnabled()) {
        // An unusable entry ends the row here, so the menu is closed rather than left open over
        // the rows that follow.
        menu->close();
        return {};
    }
    screenshot(menu, QStringLiteral("item_popup_") + QString::fromLatin1(row.entry));
    // The menu is still open at this point and is captured as a plain pointer, so the caller
    // should run the result promptly, while menu and action exist.
    return [menu, action] { chooseInMenu(*menu, *action); };
}

std::function<void(const Row&)> itemOpens(const char* name, ItemOf item) {
    return [name, item](const Row& row) {
        // The item is looked up when the row runs, not when the row's function is built, since
        // earlier rows create the items.
        const std::function<void()> press = itemPressOn(item(), row);
        if (!press)
            return;
        EXPECT_TRUE(pressAndTake(press, QString::fromLatin1(name), shotOf(row)).shown) << row.command;
    };
}

std::function<void(const Row&)> itemFixesPosition(ItemOf itemOf) {
    return [itemOf](const Row& row) {
        // Two rounds check both directions and leave the item as it was: a moveable item is fixed
        // by the first choice and moveable again after the second.
        for (int time = 0; time < 2; ++time) {
            TDiaBasis* item = itemOf();
            ASSERT_NE(item, nullptr);
            const bool before = !item->Moveable;
            const std::function<void()> press = itemPressOn(item, row);
            if (!press)
                return;
            press();
            EXPECT_NE(!item->Moveable, before) << "choice " << time + 1;
        }
    };
}

std::function<void(const Row&)> itemCloses(ItemOf itemOf) {
    return [itemOf](const Row& row) {
        const int before = itemCount();
        dialogs_test::BoxAnswerer yes("YES");  // "Soll das Diagramm geschlossen werden?"
        // QPointer turns null when the widget is destroyed, which lets the last check tell a
        // deleted window from one merely taken off the screen's list.
        const QPointer<TDiaBasis> item = itemOf();
        const std::function<void()> press = itemPressOn(item, row);
        if (!press)
            return;
        press();
        EXPECT_TRUE(waitFor([&] { return itemCount() == before - 1; }, 5000)) << "the item stays";
        EXPECT_TRUE(waitFor([&] { return item.isNull(); }, 5000)) << "the item's window stays";
    };
}

// "Aktuelle Zeichnung und Inhalte löschen..." ("Ja"): the screen is gone.
void deletesDrawing(const Row& row) {
    const std::function<void()> press = pressOf(row);
    if (!press)
        return;
    const int before = project().getScreenCount();
    dialogs_test::BoxAnswerer yes("YES");
    press();
    // Exactly one question must have been answered; the screen count is then read straight after
    // the press, without waiting.
    EXPECT_EQ(yes.count(), 1) << "no question";
    EXPECT_EQ(project().getScreenCount(), before - 1);
}

}  // namespace acceptance::toolbar_rows
