// The status-square row: added with its settings dialog, each entry of its pop-up menu, a double
// click on a square with the pop-up display above it, closed through its own menu and by itself.

#include "toolbar_rig.h"
#include "diagrams/ui/dia_basis.h"
#include "diagrams/ui/items/square_row.h"
#include "diagrams/ui/visual/visual_prj.h"
#include "diagrams/ui/visual/visual_screen.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/time/rlm.h"
#include "mainwindow/ui/main_window.h"
#include "measuring/line/dline.h"
#include "program_rig.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace acceptance::toolbar_rows {

// Each square is 30 pixels wide and high; neighbours share their border column.
constexpr int kSquare = 30;

diagrams::ui::tSquareView* squareRow() {
    diagrams::ui::tVisualScreenInfo* screen = project().currentScreen();
    for (int i = 0; screen && i < screen->GetCount(); ++i)
        if (auto* row = qobject_cast<diagrams::ui::tSquareView*>(screen->item(i).view.data()))
            return row;
    return nullptr;
}

TDiaBasis* squareRowItem() {
    return squareRow();
}

// A display item that is no status-square row.
TDiaBasis* otherItem() {
    diagrams::ui::tVisualScreenInfo* screen = project().currentScreen();
    for (int i = 0; screen && i < screen->GetCount(); ++i)
        if (TDiaBasis* item = screen->item(i).view.data();
            item && !qobject_cast<diagrams::ui::tSquareView*>(item))
            return item;
    return nullptr;
}

std::vector<measuring::line::TDLine*> squareLines() {
    diagrams::ui::tSquareView* row = squareRow();
    return row ? row->GettDLineList() : std::vector<measuring::line::TDLine*>{};
}

// What the square settings dialog showed when it opened: its page and the row's lines listed.
struct SquareDialogSeen {
    int page = -1;
    int rowLines = -1;
};

// Takes the square settings dialog: what it shows, then `edit` (on the dialog), a screenshot and "OK".
SquareDialogSeen answerSquareDialog(QWidget* dialog, const QString& shot,
                                    const std::function<void(QWidget*)>& edit) {
    SquareDialogSeen seen;
    if (auto* pages = dialog->findChild<QStackedWidget*>(QStringLiteral("DiaPages")))
        seen.page = pages->currentIndex();
    if (auto* listed = dialog->findChild<QListWidget*>(QStringLiteral("ZLine")))
        seen.rowLines = listed->count();
    edit(dialog);
    screenshot(dialog, shot + QStringLiteral("_edited"));
    if (auto* ok = dialog->findChild<QAbstractButton*>(QStringLiteral("OKBtn")))
        ok->click();
    else
        dialog->close();
    return seen;
}

// On the page "Meßkanalzuordnung": the lines at those places of "Vorhandene Kanäle" selected, then ">".
std::function<void(QWidget*)> addsLines(std::vector<int> places) {
    return [places](QWidget* dialog) {
        auto* all = dialog->findChild<QListWidget*>(QStringLiteral("All_Lines"));
        auto* add = dialog->findChild<QAbstractButton*>(QStringLiteral("BitBtn1"));
        if (!all || !add || all->count() <= *std::max_element(places.begin(), places.end())) {
            ADD_FAILURE() << "too few lines to choose from";
            return;
        }
        for (int place : places)
            all->item(place)->setSelected(true);
        add->click();
    };
}

// "Textbox hinzufügen...": the square settings dialog on "Meßkanalzuordnung", two lines added, "OK":
// a row of two squares, 61 x 30 pixels.
void addsSquareRow(const Row& row) {
    const std::function<void()> press = pressOf(row);
    if (!press)
        return;
    const int before = itemCount();
    SquareDialogSeen seen;
    const Opened opened =
        pressAndTake(press, QStringLiteral("frmSquareApply"), shotOf(row), [&](QWidget* dialog) {
            seen = answerSquareDialog(dialog, shotOf(row), addsLines({0, 1}));
        });
    ASSERT_TRUE(opened.shown) << row.command;
    EXPECT_EQ(seen.page, 0) << "opens on Meßkanalzuordnung";
    EXPECT_EQ(seen.rowLines, 0);
    EXPECT_EQ(itemCount(), before + 1);
    diagrams::ui::tSquareView* squares = squareRow();
    ASSERT_NE(squares, nullptr) << "no status-square row";
    EXPECT_TRUE(squares->isVisible());
    EXPECT_EQ(squareLines().size(), 2u);
    EXPECT_EQ(squares->size(), QSize(2 * kSquare + 1, kSquare));
    screenshot(squares, QStringLiteral("square_row"));
}

// "Messkanalzuordnung...": the dialog on "Meßkanalzuordnung" with the row's lines; a third line
// added, "OK": the row grows by a square.
void squareRowTakesALine(const Row& row) {
    const std::function<void()> press = itemPressOn(squareRow(), row);
    if (!press)
        return;
    SquareDialogSeen seen;
    const Opened opened = pressAndTake(
        press, QStringLiteral("frmSquareApply"), shotOf(row),
        [&](QWidget* dialog) { seen = answerSquareDialog(dialog, shotOf(row), addsLines({2})); });
    ASSERT_TRUE(opened.shown) << row.command;
    EXPECT_EQ(seen.page, 0) << "opens on Meßkanalzuordnung";
    EXPECT_EQ(seen.rowLines, 2) << "the row's lines listed";
    EXPECT_EQ(squareLines().size(), 3u);
    EXPECT_EQ(squareRow()->size(), QSize(3 * kSquare + 1, kSquare));
}

// Whether the display items' menu on the item offers the entry (enabled); the menu is closed again.
bool offeredOn(TDiaBasis& item, const char* name) {
    const QPoint at = item.rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, item.mapToGlobal(at));
    QApplication::sendEvent(&item, &event);
    QMenu* menu = mainWindow()->itemPopup();
    bool offered = false;
    for (QAction* a : menu->actions())
        if (a->objectName() == QLatin1String(name))
            offered = a->isEnabled();
    menu->close();
    return offered;
}

// "Messkanal-Kurzbezeichnung..." (status-square rows only): the dialog on "Kurzbezeichnung", the
// first line's sign typed, "OK": the line carries the sign its square shows.
void squareRowSigns(const Row& row) {
    TDiaBasis* other = otherItem();
    ASSERT_NE(other, nullptr) << "the rows before leave display items";
    EXPECT_FALSE(offeredOn(*other, row.entry)) << "offered on a display item";
    const std::function<void()> press = itemPressOn(squareRow(), row);
    if (!press)
        return;
    SquareDialogSeen seen;
    const Opened opened =
        pressAndTake(press, QStringLiteral("frmSquareApply"), shotOf(row), [&](QWidget* dialog) {
            seen = answerSquareDialog(dialog, shotOf(row), [](QWidget* d) {
                auto* sign = d->findChild<QLineEdit*>(QStringLiteral("Edit1"));
                if (!sign) {
                    ADD_FAILURE() << "no sign field";
                    return;
                }
                sign->clear();
                QTest::keyClicks(sign, QStringLiteral("K1"));
            });
        });
    ASSERT_TRUE(opened.shown) << row.command;
    EXPECT_EQ(seen.page, 1) << "opens on Kurzbezeichnung";
    const std::vector<measuring::line::TDLine*> lines = squareLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front()->display().SignChar, QStringLiteral("K1"));
    screenshot(squareRow(), QStringLiteral("square_row_signed"));
}

// Holds the program's clock at one moment while it lives (the pop-up displays close 2 s after the
// last input); `advance` moves the held moment on.
class HeldClock {
public:
    HeldClock()
        : at_(std::make_shared<std::atomic<std::int64_t>>(
              std::chrono::system_clock::now().time_since_epoch().count())) {
        foundation::time::rlm().setClockForTesting([at = at_] {
            return std::chrono::system_clock::time_point(std::chrono::system_clock::duration(at->load()));
        });
    }
    ~HeldClock() { foundation::time::rlm().setClockForTesting({}); }
    HeldClock(const HeldClock&) = delete;
    HeldClock& operator=(const HeldClock&) = delete;
    void advance(std::chrono::seconds by) {
        *at_ += std::chrono::duration_cast<std::chrono::system_clock::duration>(by).count();
    }

private:
    std::shared_ptr<std::atomic<std::int64_t>> at_;
};

// A double click on the second square: a large display of that square's line stands directly above
// it; null when none came.
QPointer<TDiaBasis> doubleClickSecondSquare() {
    diagrams::ui::tSquareView* squares = squareRow();
    const int before = itemCount();
    QTest::mouseDClick(squares, Qt::LeftButton, {}, QPoint(kSquare + kSquare / 2, kSquare / 2));
    if (itemCount() != before + 1) {
        ADD_FAILURE() << "no pop-up display";
        return nullptr;
    }
    TDiaBasis* display = project().currentScreen()->item(before).view.data();
    EXPECT_TRUE(display->isVisible());
    EXPECT_EQ(display->x(), squares->x() + kSquare - 1);
    EXPECT_EQ(display->y() + display->height(), squares->y()) << "not directly above the square";
    EXPECT_EQ(display->GettDLineList(), std::vector<measuring::line::TDLine*>{squareLines().at(1)});
    return display;
}

// The pop-up display's own menu: "Anzeige schliessen" closes it; one left alone closes by itself
// 2 s after the last input.
void squarePopsUpADisplay(const Row& row) {
    HeldClock clock;
    ASSERT_EQ(squareLines().size(), 3u) << row.needs;
    QPointer<TDiaBasis> display = doubleClickSecondSquare();
    ASSERT_FALSE(display.isNull());
    // Above a row at the screen's top the display lies outside the visible area: taken on its own.
    screenshot(display, QStringLiteral("square_popup_display"));
    const QPoint at = display->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, display->mapToGlobal(at));
    QApplication::sendEvent(display, &event);
    QMenu* menu = mainWindow()->tempItemPopup();
    ASSERT_TRUE(waitFor([menu] { return menu->isVisible(); }, 5000)) << "no menu on the pop-up display";
    QAction* close = menu->findChild<QAction*>(QStringLiteral("TempAnzeigeSchliessen"));
    if (!close)
        for (QAction* a : menu->actions())
            if (a->objectName() == QLatin1String("TempAnzeigeSchliessen"))
                close = a;
    ASSERT_NE(close, nullptr);
    screenshot(menu, QStringLiteral("square_popup_menu"));
    {
        // The entry closes the display and then asks, as every closing of a view does, whether to
        // close it ("Soll das Diagramm geschlossen werden?"): answered before the next step.
        dialogs_test::BoxAnswerer yes("YES");
        chooseInMenu(*menu, *close);
        EXPECT_TRUE(waitFor([&] { return display.isNull(); }, 5000)) << "Anzeige schliessen left the display";
        waitFor([&] { return yes.count() > 0; }, 5000);
    }

    display = doubleClickSecondSquare();
    ASSERT_FALSE(display.isNull());
    clock.advance(std::chrono::seconds(3));
    EXPECT_TRUE(waitFor([&] { return display.isNull(); })) << "the pop-up display stays";
    EXPECT_FALSE(project().popupsActive());
}

}  // namespace acceptance::toolbar_rows
