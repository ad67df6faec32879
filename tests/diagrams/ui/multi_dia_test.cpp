/*
 * Exercises the manager of diagram windows on a real 800 x 600 area: stepped placing, tiling,
 * cascading, enlarging, focus, the diagram list menu, mouse drags and the handle counter. The
 * fixture registers creators for two kinds and opens a manager over the area. The tests then add
 * windows, act on them by direct calls or simulated mouse events, and read back bounds, focus and
 * arrangement. Registered creators and the handle counter are shared state outside the fixture, so
 * the creators are withdrawn after each test. Pending events are processed where a result depends
 * on the event loop.
 */
#include "diagrams/ui/multi_dia.h"
#include "dia_ui_support.h"
#include "diagrams/ui/dia_factory.h"
#include "diagrams/ui/dia_scroll.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/util/handles.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>

namespace {

using namespace diagrams;
using namespace diagrams::ui;
using namespace diagrams_test;

// An 800 x 600 diagram area with its manager; kinds 1 (index 0) and 7 (index 6) are registered.
class Manager : public DiagramUiTest {
protected:
    void SetUp() override {
        DiagramUiTest::SetUp();
        registerDiagramKind(0, [](QWidget* p) { return new TestDia(p, kind::kYt); });
        registerDiagramKind(6, [](QWidget* p) { return new TestDia(p, kind::kRegression); });
        openManager(owner, area, multi);
        // The colour is written as 0x00BBGGRR: blue 9C, green 5C, red 41. The screenshot test
        // reads it back as QColor(0x41, 0x5C, 0x9C).
        area->setColour(0x009C5C41);
        owner->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        // The manager goes before the widgets, the reverse of the order in which they are used to
        // build it up.
        multi.reset();
        owner.reset();
        // Registering null withdraws a creator, so that it does not stay behind for tests that run
        // later in the same process.
        registerDiagramKind(0, nullptr);
        registerDiagramKind(6, nullptr);
    }
    // Returns null when the manager refuses the index. The window is made visible here because
    // tiling passes over hidden ones.
    TDiaWithTop* add(int index = 0) {
        TDiaWithTop* d = multi->AddDia(index, true, false);
        if (d)
            d->SetisVisible(true);
        return d;
    }
    // Takes a position in the manager's list, not a handle, and needs a window at that position.
    PanelBounds at(int i) const { return multi->GetDia(static_cast<std::int16_t>(i))->bounds(); }

    std::unique_ptr<QWidget> owner;
    TDiaScroll* area = nullptr;
    std::unique_ptr<TMultiDia> multi;
};

// Window i goes to (20 * i, 25 * i) as long as it fits. Window 16 ends exactly at 400 + 200 = 600
// and is still allowed; window 17 would end at 625, so the steps start again at the corner. The
// width is not the reason: 340 + 450 = 790 still fits.
TEST_F(Manager, NewDiagramsStepTwentyAndTwentyFiveAndRestartAtTheEdge) {
    EXPECT_EQ(multi->GetArea(), (AreaRect{0, 0, 800, 600}));
    for (int i = 0; i < 18; ++i)
        ASSERT_NE(add(), nullptr);
    EXPECT_EQ(at(0), (PanelBounds{0, 0, 450, 200}));
    EXPECT_EQ(at(1), (PanelBounds{20, 25, 450, 200}));
    EXPECT_EQ(at(2), (PanelBounds{40, 50, 450, 200}));
    EXPECT_EQ(at(16), (PanelBounds{320, 400, 450, 200}));
    EXPECT_EQ(at(17), (PanelBounds{0, 0, 450, 200}));   // 425 + 200 > 600
    EXPECT_EQ(multi->AddDia(5, true, false), nullptr);  // a kind not built yet
    EXPECT_EQ(multi->AddDia(12, true, false), nullptr);
    // The two refused kinds leave nothing in the list, so only the 18 windows count.
    EXPECT_EQ(multi->GetAnzahlDias(), 18);
}

TEST_F(Manager, TilesTheVisibleDiagramsAndSkipsHiddenOnes) {
    for (int i = 0; i < 5; ++i)
        add();
    // Four of the five windows stay visible, which gives two rows of two cells, each 400 x 300,
    // filled row by row in list order. Window 3 therefore takes the third cell, the one window 2
    // would have had.
    multi->GetDia(2)->SetisVisible(false);
    const PanelBounds hidden = at(2);
    multi->tile();
    EXPECT_EQ(multi->arrangement(), Arrangement::Tiled);
    EXPECT_EQ(at(0), (PanelBounds{0, 0, 400, 300}));
    EXPECT_EQ(at(1), (PanelBounds{400, 0, 400, 300}));
    EXPECT_EQ(at(3), (PanelBounds{0, 300, 400, 300}));
    EXPECT_EQ(at(4), (PanelBounds{400, 300, 400, 300}));
    EXPECT_EQ(at(2), hidden);
    // The window added last has the focus, and tiling does not move it.
    EXPECT_EQ(multi->GetFocused(), 4);
    for (int n = 1; n <= 16; ++n) {
        multi->FreeListe();
        for (int i = 0; i < n; ++i)
            add();
        // Emptying the list is followed by an explicit return to None, so each count is tiled from
        // the same starting state and compared with the cells that tileBounds works out for the
        // same area.
        multi->setArrangement(Arrangement::None);
        multi->tile();
        const std::vector<PanelBounds> cells = tileBounds(n, {0, 0, 800, 600});
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(at(i), cells[static_cast<std::size_t>(i)]) << n << " diagrams, " << i;
    }
}

TEST_F(Manager, EnlargeResizeTheAreaAndRestoreReturnsEveryDiagramToItsPlace) {
    for (int i = 0; i < 3; ++i)
        add();
    // Moved off its stepped place of (20, 25, 450, 200), so that a restore which only stepped the
    // windows anew would be noticed.
    multi->GetDia(1)->SetBounds(300, 200, 350, 250);
    std::vector<PanelBounds> before;
    for (int i = 0; i < 3; ++i)
        before.push_back(at(i));
    multi->SetFocused(1);
    multi->makeFocusLarge();
    EXPECT_EQ(multi->arrangement(), Arrangement::Enlarged);
    EXPECT_EQ(at(1), (PanelBounds{0, 0, 800, 600}));
    // The area shrinks while a window is enlarged. HeightChanged must fit that window to the new
    // 700 x 500 and leave the arrangement as it is.
    area->setGeometry(0, 0, 700, 500);
    QApplication::processEvents();
    multi->HeightChanged();
    EXPECT_EQ(multi->arrangement(), Arrangement::Enlarged);
    EXPECT_EQ(at(1), (PanelBounds{0, 0, 700, 500}));
    multi->makeFocusLarge();  // enlarging again keeps the first saved places
    // Called with the handle of the enlarged window, SwapZoom goes back to normal. The places
    // compared below are those from before the first enlarging, although the area has since become
    // smaller.
    multi->SwapZoom(multi->GetDia(1)->Diahandle);
    EXPECT_EQ(multi->arrangement(), Arrangement::None);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(at(i), before[static_cast<std::size_t>(i)]) << i;
}

TEST_F(Manager, FocusRules) {
    for (int i = 0; i < 4; ++i)
        add();
    multi->SetFocused(1);
    EXPECT_TRUE(multi->GetDia(1)->focused());
    multi->SetFocused(4);  // the count: index 0
    EXPECT_EQ(multi->GetFocused(), 0);
    EXPECT_TRUE(multi->GetDia(0)->focused());
    EXPECT_FALSE(multi->GetDia(1)->focused());
    multi->SetFocused(-1);  // nothing
    EXPECT_EQ(multi->GetFocused(), 0);
    multi->FreeDia(0);  // the focused one: the last gets the focus
    EXPECT_EQ(multi->GetAnzahlDias(), 3);
    // Three windows are left, so the last one is at index 2.
    EXPECT_EQ(multi->GetFocused(), 2);
    EXPECT_TRUE(multi->GetDia(2)->focused());
    multi->FreeDiaByDiaHandle(multi->GetDia(0)->Diahandle);
    multi->FreeDiaByDiaHandle(987654);  // unknown: nothing
    EXPECT_EQ(multi->GetAnzahlDias(), 2);
    // Freed from the back, because freeing a window moves the later ones down by one index. With
    // the last window gone the focus index is -1.
    multi->FreeDia(1);
    multi->FreeDia(0);
    EXPECT_EQ(multi->GetFocused(), -1);
}

TEST_F(Manager, CountsByKindAndOneMenuItemPerDiagram) {
    QMenu list;
    multi->setDiagramListMenu(&list);
    EXPECT_FALSE(list.menuAction()->isEnabled());
    add(0);
    add(6);
    add(0);
    EXPECT_EQ(multi->GetCount(kind::kAll), 3);
    EXPECT_EQ(multi->GetCount(kind::kRegression), 1);
    EXPECT_EQ(multi->GetCount(kind::kYt), 2);
    multi->UpdateDialistMenu();
    // Hidden after the menu was filled. The check marks read below must already show it, without
    // another UpdateDialistMenu call here.
    multi->Invisible(multi->GetDia(1)->Diahandle);
    ASSERT_EQ(list.actions().size(), 3);
    EXPECT_TRUE(list.menuAction()->isEnabled());
    for (int i = 0; i < 3; ++i) {
        QAction* item = list.actions()[i];
        // An item carries its window's handle plus 50000, not the list index.
        EXPECT_EQ(item->data().toInt(), multi->GetDia(static_cast<std::int16_t>(i))->Diahandle + 50000);
        EXPECT_EQ(item->property("helpContext").toInt(), 163);
        EXPECT_EQ(item->isChecked(), i != 1) << i;
    }
    list.actions()[1]->trigger();  // shows and focuses the hidden one
    EXPECT_TRUE(multi->GetDia(1)->isVisibleFlag());
    EXPECT_EQ(multi->GetFocused(), 1);
    // Once the pending events have run, the menu must still hold one item for each window and no
    // doubled ones.
    QApplication::processEvents();
    EXPECT_EQ(list.actions().size(), 3);
}

TEST_F(Manager, AUserDragEndsTheArrangementTheManagersEnlargingDoesNot) {
    add();
    add();
    multi->tile();
    ASSERT_EQ(multi->arrangement(), Arrangement::Tiled);
    TDiaBasis* d = multi->GetDia(0);
    // Both points lie well inside the window, so this is a move and not a resize.
    drag(d, QPoint(200, 100), QPoint(220, 110));
    EXPECT_EQ(multi->arrangement(), Arrangement::None);
    multi->SetFocused(0);
    // Enlarging changes the window's bounds as well. If that counted as a user's move, the
    // arrangement would fall back to None at once.
    multi->makeFocusLarge();
    EXPECT_EQ(multi->arrangement(), Arrangement::Enlarged);
}

// The points are relative to the window: 150,100 in a 300 x 200 window grabs its middle and moves
// it, while 297 or 2 grabs an edge.
TEST_F(Manager, NoDragTakesAWindowOutAndAResizeClampsOnlyTheDraggedEdges) {
    TDiaBasis* d = add();
    d->SetBounds(100, 100, 300, 200);
    drag(d, QPoint(150, 100), QPoint(150 - 400, 100 - 300));  // a move far up and left
    EXPECT_EQ(d->bounds(), (PanelBounds{0, 0, 300, 200}));
    drag(d, QPoint(150, 100), QPoint(150 + 900, 100 + 900));  // far down and right
    // The furthest place keeps the whole window inside: 800 - 300 = 500 and 600 - 200 = 400.
    EXPECT_EQ(d->bounds(), (PanelBounds{500, 400, 300, 200}));
    d->SetBounds(100, 100, 300, 200);
    drag(d, QPoint(297, 100), QPoint(297 + 600, 100));  // the right edge beyond the area
    // The right edge would go from 400 to 1000 and stops at 800, which makes the width 800 - 100 =
    // 700. The left edge stays.
    EXPECT_EQ(d->bounds(), (PanelBounds{100, 100, 700, 200}));
    drag(d, QPoint(2, 100), QPoint(2 - 300, 100));  // the left edge: the right edge stays at 800
    EXPECT_EQ(d->bounds(), (PanelBounds{0, 100, 800, 200}));
    drag(d, QPoint(400, 2), QPoint(400, -500));  // the top edge: the bottom stays at 300
    EXPECT_EQ(d->bounds(), (PanelBounds{0, 0, 800, 300}));
}

TEST_F(Manager, APlainUsersPressMovesNothingAndAClosedSystemNeither) {
    ScopedAccounts scoped;
    TDiaBasis* d = add();
    d->SetBounds(100, 100, 300, 200);
    // Role 2 may neither move nor resize; role 0, used below, may do so while the system is open.
    scoped.accounts->role = 2;
    drag(d, QPoint(150, 100), QPoint(250, 200));
    drag(d, QPoint(297, 100), QPoint(397, 100));
    EXPECT_EQ(d->bounds(), (PanelBounds{100, 100, 300, 200}));
    scoped.accounts->role = 0;
    scoped.accounts->open = false;
    drag(d, QPoint(150, 100), QPoint(250, 200));
    EXPECT_EQ(d->bounds(), (PanelBounds{100, 100, 300, 200}));
    scoped.accounts->open = true;
    // The same drag as the two refused ones now moves the window by 100 in both directions, which
    // shows that the rights alone held it back.
    drag(d, QPoint(150, 100), QPoint(250, 200));
    EXPECT_EQ(d->bounds(), (PanelBounds{200, 200, 300, 200}));
}

TEST_F(Manager, APressFocusesAndRaisesAnUnfocusedWindow) {
    add();
    add();
    multi->SetFocused(1);
    TDiaBasis* first = multi->GetDia(0);
    // Pressed and released at one point, so that only the focus and the stacking order can change.
    press(first, QPoint(100, 100));
    release(first, QPoint(100, 100));
    EXPECT_EQ(multi->GetFocused(), 0);
    EXPECT_TRUE(first->focused());
    // Qt keeps child widgets in stacking order, the topmost last.
    EXPECT_EQ(area->area()->children().last(), first);  // on top of its siblings
}

TEST_F(Manager, HandlesNeverGoBackBelowALiveWindow) {
    add();
    add();
    // Sets the handle that the next new window receives.
    foundation::util::SetDiaHandleTo(100);
    TDiaWithTop* third = add();
    EXPECT_EQ(third->Diahandle, 100);
    multi->GetDia(0)->Diahandle = 4000;  // taken over from a file
    // The counter goes one above the highest live handle, 4000 here, so that a new window cannot
    // get a handle already in use.
    multi->AdjustToHighestDiaHandle();
    EXPECT_EQ(foundation::util::GetActuelDiaHandle(), 4001);
    TestDia item;  // a live window outside the manager (a display item)
    item.Diahandle = 9000;
    // Neu empties the manager, but the item outside it still holds 9000, so the counter has to
    // continue at 9001.
    multi->Neu();
    EXPECT_EQ(multi->GetAnzahlDias(), 0);
    EXPECT_EQ(foundation::util::GetActuelDiaHandle(), 9001);
}

TEST_F(Manager, ScreenshotsOfFourTiledWindowsAndOfOneEnlarged) {
    owner->resize(800, 600);
    for (int i = 0; i < 4; ++i)
        add();
    multi->tile();
    multi->SetFocused(2);
    QApplication::processEvents();
    const QString tiled = dialogs_test::saveScreenshot(area, QStringLiteral("diagrams_tiled"));
    EXPECT_TRUE(QFile::exists(tiled));
    const QImage image = area->grab().toImage();
    // The third of four tiles begins at (0, 300), so this pixel lies one in from its top left
    // corner.
    EXPECT_EQ(image.pixelColor(1, 301), QColor(Qt::yellow));  // the third window's focus frame
    multi->makeFocusLarge();
    QApplication::processEvents();
    EXPECT_TRUE(QFile::exists(dialogs_test::saveScreenshot(area, QStringLiteral("diagrams_enlarged"))));
    // The enlarged window is brought back first, since it would otherwise cover the whole area.
    // After cascading, the lower right corner must be free of windows.
    multi->MakeAllnormal();
    multi->Cascade();
    QApplication::processEvents();
    const QImage cascaded = area->grab().toImage();
    EXPECT_EQ(cascaded.pixelColor(790, 590), QColor(0x41, 0x5C, 0x9C));  // the blue area shows
    EXPECT_TRUE(QFile::exists(dialogs_test::saveScreenshot(area, QStringLiteral("diagrams_cascaded"))));
}

}  // namespace
