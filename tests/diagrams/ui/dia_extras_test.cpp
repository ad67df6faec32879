/*
 * Drives diagram windows through real widgets and Qt events and reads their state back, first one
 * window by itself, then several under their manager. The DiaExtras cases build a TestDia directly
 * and check its header, notices, menu, printing, dragging and copying. The ManagerExtras cases
 * register a factory for a diagram kind and let TMultiDia create the windows inside a scroll area,
 * so creation, focus and arrangement run through AddDia and the manager's callbacks. Several cases
 * change state that outlives their own objects, such as the hub's handlers, the registered kinds
 * or the main message target, and put it back before they end.
 */
#include "../line_fixture_list.h"
#include "dia_ui_support.h"
#include "diagrams/layout_units.h"
#include "diagrams/services.h"
#include "diagrams/ui/colours.h"
#include "diagrams/ui/dia_factory.h"
#include "diagrams/ui/containers/grid_graphs.h"
#include "diagrams/ui/dia_scroll.h"
#include "diagrams/ui/items/text_panel.h"
#include "diagrams/ui/multi_dia.h"
#include "diagrams/ui/speed_bar.h"
#include "foundation/app/global_notify.h"
#include "foundation/controls/speed_buttons.h"
#include "foundation/settings/ini.h"
#include "measuring/line/dline.h"
#include "platform/message_target.h"
#include "reports/print/ui/my_vpe.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyle>

namespace {

using namespace diagrams;
using namespace diagrams::ui;
using namespace diagrams_test;

class DiaExtras : public DiagramUiTest {};

TEST_F(DiaExtras, NewWindowsTakeTheirHeaderFromTheStandardSettingsAndTheEndColourFollowsTheBackground) {
    // The settings have to be written before the window is made, because it takes its first header
    // values from them while it is constructed.
    foundation::settings::WriteIniLongInt(QStringLiteral("STANDARDDIASETTINGS"),
                                          QStringLiteral("HeaderColor"), 0x0000FF);
    foundation::settings::WriteIniLongInt(QStringLiteral("STANDARDDIASETTINGS"),
                                          QStringLiteral("HeaderBackground"), 0x00FF00);
    foundation::settings::WriteIniInteger(QStringLiteral("STANDARDDIASETTINGS"), QStringLiteral("Alignment"),
                                          0);
    TestDia window;
    EXPECT_EQ(window.HeaderColor(), 0x0000FFu);
    EXPECT_EQ(window.HeaderBackGround(), 0x00FF00u);
    EXPECT_EQ(window.HeaderBackEnd(), 0x00FF00u);
    EXPECT_EQ(window.HeaderAlignment(), 0);
    window.SetHeaderBackEnd(0xFF0000);
    EXPECT_EQ(window.HeaderBackEnd(), 0x00FF00u);  // never a gradient
    QFont big = window.HeaderFont();
    big.setPointSize(36);
    // A header font is capped at 20 points: the 36 asked for here comes back as 20.
    window.SetHeaderFont(big);
    EXPECT_EQ(window.HeaderFont().pointSize(), 20);
}

TEST_F(DiaExtras, AnEmptyHeaderStillTakesSeventeenPixelsPlusTheUnit) {
    TMyTop top;
    QImage image(200, 60, QImage::Format_RGB32);
    QPainter p(&image);
    // The unit is set before drawing, so the height used by DrawDirect and the expected 17 + u3
    // rest on the same u3.
    recomputeDiaUnits(12);
    QRect r(0, 0, 200, 60);
    // DrawDirect reports the room it took by moving the top of the rectangle passed in, so what
    // follows can be drawn in the rest of r. Without any text the top still goes down.
    top.DrawDirect(&p, r, QApplication::palette());
    EXPECT_EQ(r.top(), 17 + diaUnits().u3);
}

TEST_F(DiaExtras, TheHubHearsCreationVisibilityHeaderAndDestructionAndNeedToSaveWaitsWhileSuppressed) {
    foundation::app::CreateGlobalNotify();
    auto* hub = foundation::app::GlobalNotify();
    std::vector<std::pair<int, QString>> codes;
    // Code 2 carries its news in the flag and the others in the text. Both are stored as text, so
    // hiding the window is found as (2, "0") and the new header as (3, "Halle").
    hub->SetChangeDiaStatus([&](QObject*, std::uint8_t code, const QString& text, bool flag) {
        codes.emplace_back(code, code == 2 ? QString::number(flag) : text);
    });
    int needToSave = 0;
    hub->SetOnNeedToSave([&] { ++needToSave; });
    {
        // The window lives in an inner block, so its destruction is reported while the handlers
        // are still set.
        TestDia window;
        window.SetisVisible(false);
        window.SetHbText(QStringLiteral("Halle"));
        // The counter is read after the event loop has run, so that posted notices are counted
        // too.
        QCoreApplication::processEvents();
        EXPECT_GT(needToSave, 0);
        const int before = needToSave;
        bool suppressed = true;
        // With notices suppressed, SetNTS(true) must leave the counter where it was. The function
        // refers to a local variable and is therefore taken away before the block ends.
        services().changeNoticesSuppressed = [&] { return suppressed; };
        window.SetNTS(true);
        QCoreApplication::processEvents();
        EXPECT_EQ(needToSave, before);
        services().changeNoticesSuppressed = nullptr;
    }
    QCoreApplication::processEvents();
    // Both handlers refer to locals of this test, and the hub is reached through a global
    // accessor, so they are emptied before those locals go.
    hub->SetChangeDiaStatus({});
    hub->SetOnNeedToSave({});
    // At least four notices are due: creation (0), visibility (2), header (3) and destruction (1).
    // The first and last are fixed by position, the middle two are searched for, as further
    // notices may stand between them.
    ASSERT_GE(codes.size(), 4u);
    EXPECT_EQ(codes.front().first, 0);
    EXPECT_EQ(codes.back().first, 1);
    EXPECT_NE(std::find(codes.begin(), codes.end(), std::make_pair(2, QStringLiteral("0"))), codes.end());
    EXPECT_NE(std::find(codes.begin(), codes.end(), std::make_pair(3, QStringLiteral("Halle"))), codes.end());
}

TEST_F(DiaExtras, TheBasePopupRules) {
    FixtureLines list(1);
    QMenu menu;
    // Every item starts enabled, visible and checked, so whatever is found switched off later was
    // switched off by the window preparing its menu.
    for (int tag : {59, 56, 24, 25, 168, 169, 43}) {
        QAction* a = menu.addAction(QString::number(tag));
        a->setData(tag);
        a->setCheckable(true);
        a->setChecked(true);
    }
    TestDia window;
    window.AddALine(list.line(0));
    window.PopupMenu = &menu;
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
    QApplication::sendEvent(&window, &event);  // prepares and opens the menu
    EXPECT_TRUE(menu.isVisible());
    menu.hide();
    // Finds an item by the tag in its data. The cast on the last return is needed because both
    // returns of a lambda must have the same type, and a bare nullptr would not be a QAction
    // pointer.
    auto item = [&](int tag) {
        for (QAction* a : menu.actions())
            if (a->data().toInt() == tag)
                return a;
        return static_cast<QAction*>(nullptr);
    };
    EXPECT_TRUE(item(59)->isEnabled());
    EXPECT_FALSE(item(56)->isEnabled());  // no line holds data
    EXPECT_FALSE(item(43)->isEnabled());
    EXPECT_FALSE(item(43)->isChecked());
    for (int tag : {24, 25, 168, 169})
        EXPECT_FALSE(item(tag)->isVisible()) << tag;
}

TEST_F(DiaExtras, CopyToTheClipboardWithoutTheFocusFrame) {
    TestDia window;
    window.resize(300, 150);
    // The window has the focus while it is copied, so the frame would be in the picture unless
    // copying left it out. The last check makes sure the window itself does not lose the focus by
    // it.
    window.DBasisDoSetFocus(true);
    window.CopyToClipboard();
    const QImage copied = QApplication::clipboard()->image();
    ASSERT_EQ(copied.size(), QSize(300, 150));
    EXPECT_NE(copied.pixelColor(1, 1), QColor(Qt::yellow));
    EXPECT_TRUE(window.focused());
}

TEST_F(DiaExtras, APrintPassDrawsTheFrameFileNameHeaderAndTheSetUpRows) {
    FixtureLines list(2);
    foundation::app::CreateGlobalNotify();
    // The file name is set in the hub because the printed page takes it from there; it is looked
    // for in the dump below.
    foundation::app::GlobalNotify()->setCurrentFile(QStringLiteral("/data/halle.vrg"));
    TestDia window;
    window.SettDLineList({list.line(0), list.line(1)});
    {
        // The window is given no job as an argument, so the job has to be open before
        // PrintOrPreview and stay open until its dump has been read.
        reports::print::PrintJob job;
        ASSERT_TRUE(job);
        job->BeginDoc();
        bool ended = false;
        window.EndDruck = [&](TDiaBasis&) { ended = true; };
        window.PrintOrPreview(false);
        EXPECT_TRUE(ended);
        EXPECT_FALSE(window.printing());
        // Starts the set-up rows at 300 and returns the position behind them, so a larger value
        // means that rows were written.
        const int y = window.PrintMessAufbau(100, 300);
        EXPECT_GT(y, 300);
        // The quotes in the search texts matter: 'IX05/M02' with a quote on both sides cannot be
        // found inside the joined header 'IX05/M01 | IX05/M02', so it proves a text of its own
        // from the set-up rows.
        const QString dump = job->VPEngine.Dump().join(QLatin1Char('\n'));
        EXPECT_TRUE(dump.contains(QStringLiteral("'/data/halle.vrg'"))) << qPrintable(dump);
        EXPECT_TRUE(dump.contains(QStringLiteral("'IX05/M01 | IX05/M02'"))) << qPrintable(dump);
        EXPECT_TRUE(dump.contains(QStringLiteral("'IX05/M02'")));
        EXPECT_TRUE(dump.contains(QStringLiteral("'(Y1)'")));
        EXPECT_TRUE(dump.contains(QStringLiteral("LINE")));
        job->EndDoc();
    }
    // The hub is shared with other tests, so the file name must not stay behind.
    foundation::app::GlobalNotify()->setCurrentFile(QString());
}

TEST_F(DiaExtras, AHeaderDoubleClickOpensTheSettingsOnlyOnTheHeader) {
    QWidget parent;
    parent.resize(800, 600);
    TestDia window(&parent);
    window.SetBounds(0, 0, 300, 200);
    window.renderImage();
    int clicks = 0;
    window.HeaderDblClick = [&](TDiaBasis&) { ++clicks; };
    // The event goes straight to the window, without the press and release a real double click
    // has, so the double-click handler is tested alone.
    auto doubleClick = [&](QPoint pos) {
        QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(pos), QPointF(window.mapToGlobal(pos)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &e);
    };
    doubleClick(window.headerPart().rect().center());
    // A point in the body of the 300 by 200 window, outside the header: this click must not count.
    doubleClick(QPoint(150, 150));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(window.hintAt(window.headerPart().rect().center()), window.GetHeaderHint());
    EXPECT_TRUE(window.hintAt(QPoint(150, 150)).isEmpty());
    // Moving the mouse copies the hint for that place into the tool tip, and leaving the header
    // empties it again.
    moveTo(&window, window.headerPart().rect().center());
    EXPECT_EQ(window.toolTip(), window.GetHeaderHint());
    moveTo(&window, QPoint(150, 150));
    EXPECT_TRUE(window.toolTip().isEmpty());
    // Without a header, a double click no longer opens anything, and the count stays at 1.
    window.SetShowHeader(false);
    doubleClick(window.headerPart().rect().center());
    EXPECT_EQ(clicks, 1);
}

TEST_F(DiaExtras, TheRubberBandAppliesOnReleaseAndNotWhenNothingMoved) {
    QWidget parent;
    parent.resize(800, 600);
    TestDia window(&parent);
    // With drawing while sizing switched off, a drag moves a band and leaves the window where it
    // is until the button is released.
    window.SetDrawOnSizeing(false);
    window.SetBounds(100, 100, 300, 200);
    parent.show();
    // The centre of the 300 by 200 window, far from its edges, so the drag moves the window and
    // does not resize it.
    moveTo(&window, QPoint(150, 100));
    press(&window, QPoint(150, 100));
    moveTo(&window, QPoint(200, 150), Qt::LeftButton);
    EXPECT_TRUE(window.frameDragging());
    EXPECT_EQ(window.bounds(), (PanelBounds{100, 100, 300, 200}));  // only the band moved
    // The mouse went 50 right and 50 down, so the release takes the window from (100, 100) to
    // (150, 150) with its size unchanged.
    release(&window, QPoint(200, 150));
    EXPECT_EQ(window.bounds(), (PanelBounds{150, 150, 300, 200}));
    int applied = 0;
    window.OnSetBoundCalled = [&](TDiaBasis&) { ++applied; };
    // Press and release on the same point. The handler was set after the first drag, so it would
    // count a call from this one alone.
    drag(&window, QPoint(150, 100), QPoint(150, 100));
    EXPECT_EQ(applied, 0);
}

TEST_F(DiaExtras, TheSpeedBarPassesItsTagsAndEnablesByKind) {
    QWidget parent;
    TestDia bar(&parent, kind::kBar);
    TDiaBasisSpeedBar speedBar(&bar);
    std::vector<int> tags;
    speedBar.OnSpeedButtonPressed = [&](TDiaBasisSpeedBar&, int tag) { tags.push_back(tag); };
    // Makes a row of five buttons whose tags end with the 5 and 6 passed in here.
    speedBar.ForMeridian(5, 6);
    auto buttons = speedBar.findChildren<foundation::controls::TMultiDiaSpeedButton*>();
    ASSERT_EQ(buttons.size(), 5);
    std::vector<int> xs;
    for (auto* b : buttons) {
        xs.push_back(b->x());
        b->click();
    }
    // Buttons of a group stand 23 apart (1 to 24, 83 to 106), while the steps of 28 and 31 leave a
    // gap between groups.
    EXPECT_EQ(xs, (std::vector<int>{1, 24, 52, 83, 106}));
    EXPECT_EQ(tags, (std::vector<int>{2, 4, 3, 5, 6}));
    speedBar.SetAllSelectable();  // no diagram
    EXPECT_FALSE(buttons[0]->isEnabled());
    // Being the parent widget is not enough: the bar judges its buttons by Diabasis, and while
    // that is unset they are disabled.
    speedBar.Diabasis = &bar;
    FixtureLines list(1);
    bar.AddALine(list.line(0));
    speedBar.SetAllSelectable();
    EXPECT_TRUE(buttons[0]->isEnabled());
    EXPECT_TRUE(buttons[2]->isEnabled());
}

// ---- the manager, beyond its tables --------------------------------------------------------------

class ManagerExtras : public DiagramUiTest {
protected:
    // The kind is registered before any AddDia, which builds its windows through this factory. The
    // owner is shown so that scroll bars and visibility behave as on screen.
    void SetUp() override {
        DiagramUiTest::SetUp();
        registerDiagramKind(0, [](QWidget* p) { return new TestDia(p, kind::kYt); });
        openManager(owner, area, multi);
        owner->show();
    }
    // The manager goes before the window it works in, and the factory is removed last, when no
    // diagram can be asked for any more.
    void TearDown() override {
        multi.reset();
        owner.reset();
        registerDiagramKind(0, nullptr);
    }
    std::unique_ptr<QWidget> owner;
    TDiaScroll* area = nullptr;
    std::unique_ptr<TMultiDia> multi;
};

TEST_F(ManagerExtras, ADiagramAskingForLinesIsFreedWhenNoneIsChosenButKeptWithoutLines) {
    int asked = 0;
    // This handler assigns no line, which is what a user leaving the selection empty amounts to.
    // AddDia then frees the new window, returns null and leaves the count at 0.
    multi->Diapara = [&](TDiaWithTop&, int page) {
        EXPECT_EQ(page, 1);
        ++asked;
    };
    {
        FixtureLines list(2);
        EXPECT_EQ(multi->AddDia(0, true, true), nullptr);
        EXPECT_EQ(multi->GetAnzahlDias(), 0);
        EXPECT_EQ(asked, 1);
        // Now the handler assigns the second line, so the window is kept and shown, and both its
        // header and its name in the manager's list come from that line.
        multi->Diapara = [&](TDiaWithTop& d, int) { d.SettDLineList({list.line(1)}); };
        TDiaWithTop* chosen = multi->AddDia(0, true, true);
        ASSERT_NE(chosen, nullptr);
        EXPECT_TRUE(chosen->isVisibleFlag());
        EXPECT_EQ(chosen->GetHbText(), QStringLiteral("IX05/M02"));
        ASSERT_EQ(multi->names().size(), 1u);
        EXPECT_EQ(multi->names()[0].first, QStringLiteral("IX05/M02"));
        // The windows hold lines of this block's list, so they are freed before the list is.
        multi->FreeListe();
    }
    // With no line to choose from, an empty window is not a refused choice: the same call keeps it
    // and shows it.
    FixtureLines none(0);
    TDiaWithTop* empty = multi->AddDia(0, true, true);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isVisibleFlag());
}

// A text display added while measuring shows its first value in that value's limit colour at once,
// before any cycle: the start the manager gives a display that joins the measurement must not clear
// the limit state its items took from their lines' newest values.
TEST_F(ManagerExtras, ATextDisplayAddedWhileMeasuringShowsItsFirstValueInItsLimitColour) {
    registerDiagramKind(7, [](QWidget* p) { return new TFlexLEDGraph(p); });
    // A guard and not a last statement, because a failing ASSERT leaves the test early and kind 7
    // would stay registered.
    const auto unregister = qScopeGuard([] { registerDiagramKind(7, nullptr); });
    FixtureLines list(1);
    measuring::line::TDLine* line = list.line(0);
    // Limits of 10 and 15 with a newest value of 16 put the line above its upper limit, which the
    // panel shows as state 1.
    line->kanalRecord()->setLowerLimit(10);
    line->kanalRecord()->setUpperLimit(15);
    addSample(*line, 1000 * 86400, 16.0);
    // The measurement has to run before AddDia, so that the display goes through the start for a
    // late joiner.
    multi->StartMessung();
    multi->Diapara = [line](TDiaWithTop& d, int) { d.SettDLineList({line}); };
    auto* display = dynamic_cast<TDisplayContainer*>(multi->AddDia(7, true, true));
    ASSERT_NE(display, nullptr);
    auto* panel = dynamic_cast<TSimpleDigiPanel*>(display->item(0));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->limitState(), 1);
    multi->BeendeMessung();
    multi->FreeListe();
}

TEST_F(ManagerExtras, CascadeAndTheFocusWalk) {
    for (int i = 0; i < 3; ++i)
        multi->AddDia(0, true, false)->SetisVisible(true);
    multi->GetDia(1)->SetisVisible(false);
    multi->GetDia(0)->SetBounds(200, 200, 300, 100);
    // Each visible window gets 450 by 200, whatever its size was, and stands 20 right and 25 below
    // the one before. The third is the second visible one, so it is at (20, 25) and not at (40,
    // 50).
    multi->Cascade();
    EXPECT_EQ(multi->arrangement(), Arrangement::Cascaded);
    EXPECT_EQ(multi->GetDia(0)->bounds(), (PanelBounds{0, 0, 450, 200}));
    EXPECT_EQ(multi->GetDia(2)->bounds(), (PanelBounds{20, 25, 450, 200}));  // the hidden one is skipped
    EXPECT_EQ(multi->GetFocused(), 2);
    // The walk wraps from the last window to the first and passes over the hidden one: 2 to 0,
    // then 0 to 2.
    multi->NextDia();
    EXPECT_EQ(multi->GetFocused(), 0);
    multi->NextDia();
    EXPECT_EQ(multi->GetFocused(), 2);
    // Asking for a hidden diagram by its index shows it as well as focusing it, unlike NextDia.
    multi->ExternalFocusDia(1);
    EXPECT_EQ(multi->GetFocused(), 1);
    EXPECT_TRUE(multi->GetDia(1)->isVisibleFlag());
    multi->HideAllDias();
    multi->NextDia();  // nothing visible: nothing changes
    EXPECT_EQ(multi->GetFocused(), 1);
}

TEST_F(ManagerExtras, WithAVerticalScrollBarTheAreaIsWiderByItsExtent) {
    TDiaWithTop* d = multi->AddDia(0, true, false);
    d->SetisVisible(true);
    // With no direction and no binding to the area, the window can stay at 900, outside the
    // visible part.
    d->setDirection(direction::kNone);
    d->AreaBound = false;
    d->SetBounds(0, 900, 300, 200);  // below the visible part: a vertical scroll bar
    // The range is recomputed and the events are run before the check, as the scroll bar appears
    // through them.
    area->updateRange();
    QApplication::processEvents();
    ASSERT_TRUE(area->VertVisible());
    const int extent = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
    // The viewport has become narrower by the scroll bar, and adding its extent gives the width
    // without one, so the area does not shrink when the bar appears.
    EXPECT_EQ(multi->GetArea().right, area->viewport()->width() + extent);
}

TEST_F(ManagerExtras, AChangeOfTheOpenStateAsksTheMainWindowToUpdate) {
    // The accounts must exist before the manager is made, because it hangs its handler on them
    // while it is constructed.
    ScopedAccounts scoped;
    // Stands in for the main window and counts the update messages sent to it.
    platform::MessageTarget target;
    int updates = 0;
    target.setHandler(foundation::main_messages::kUserPanel, [&](platform::WParam, platform::LParam) {
        ++updates;
        return 0;
    });
    const platform::TargetHandle saved = platform::mainMessageTarget();
    platform::setMainMessageTarget(target.handle());
    {
        TMultiDia withAccounts(owner.get());
        ASSERT_TRUE(scoped.accounts->openChanged);
        scoped.accounts->openChanged();
        // The message is counted after the event loop has run, so a posted one is delivered first.
        QCoreApplication::processEvents();
        EXPECT_EQ(updates, 1);
    }
    EXPECT_FALSE(scoped.accounts->openChanged);  // the manager took its handler away
    platform::setMainMessageTarget(saved);
}

TEST_F(DiaExtras, ACopyTakesTheLinesFrameAndHeader) {
    FixtureLines list(2);
    TestDia source;
    source.SettDLineList({list.line(0), list.line(1)});
    source.SetHbText(QStringLiteral("Kühlhaus"));
    source.SetHeaderBackGround(0x00FF00);
    source.SetHeaderAlignment(1);
    source.BevelInner = 1;
    source.FrameColor = 0x0000FF;
    TestDia copy;
    source.CopyToDia(copy);
    EXPECT_EQ(copy.GettDLineList(), source.GettDLineList());
    EXPECT_EQ(list.assigned(0), 2);  // each window its own registration
    EXPECT_EQ(copy.GetHbText(), QStringLiteral("Kühlhaus"));
    EXPECT_EQ(copy.HeaderBackGround(), 0x00FF00u);
    EXPECT_EQ(copy.HeaderBackEnd(), 0x00FF00u);
    EXPECT_EQ(copy.HeaderAlignment(), 1);
    EXPECT_EQ(copy.BevelInner, 1);
    EXPECT_EQ(copy.FrameColor, 0x0000FFu);
}

TEST_F(ManagerExtras, TheMainWindowEndingTakesAreaManagerAndDiagramsInAnyOrder) {
    // Qt deletes child objects in the order they were added, so the area goes while the manager
    // still exists. Neither may then delete a diagram the other has already taken.
    auto* window = new QWidget;
    auto* diagramArea = new TDiaScroll(window);  // made first, so it goes first
    auto* manager = new TMultiDia(window);
    manager->setDiaScroll(diagramArea);
    // A QPointer turns null when its object is destroyed, whichever owner did it, so it can be
    // tested after the window has gone.
    QPointer<TDiaWithTop> d = manager->AddDia(0, true, false);
    ASSERT_TRUE(d);
    delete window;
    EXPECT_FALSE(d);
}

}  // namespace
