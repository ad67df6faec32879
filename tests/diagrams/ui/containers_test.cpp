// The display-diagram containers on offscreen windows: tiling of their items, focus, the fan-out to
// the items, the pop-up entries, the function panel's lamp and timers on a hand-moved clock, the text
// display's common font sizes, and the manager's new-diagram path.
#include "diagrams/ui/containers/bar_graph.h"
#include "diagrams/ui/containers/digi_graph.h"
#include "diagrams/ui/containers/digi_panel.h"
#include "diagrams/ui/containers/grid_graphs.h"

#include "../line_fixture_list.h"
#include "dia_ui_support.h"
#include "diagrams/ui/dia_factory.h"
#include "diagrams/ui/dia_scroll.h"
#include "diagrams/ui/items/bar_led_basis.h"
#include "diagrams/ui/items/text_panel.h"
#include "diagrams/ui/multi_dia.h"
#include "foundation/app/global_notify.h"
#include "foundation/app/timer_pool.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "measuring/line/dline.h"
#include "measuring/line/value_record.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QScrollBar>

#include <functional>
#include <map>
#include <thread>

namespace {

using namespace diagrams;
using namespace diagrams::ui;
using namespace diagrams_test;
using measuring::line::TDLine;

// 520 whole days in seconds, 44928000, which still fits a 32-bit integer. Tests that need several
// cycles add 60 * cycle, so each sample is later than the one before.
constexpr std::int32_t kContainerT0 = 520 * 86400;

// A flow container of plain 80 x 50 items.
class FlowOfPlainItems : public TDisplayContainer {
public:
    // The using declaration below lets a test call addItem directly, so the flow can be filled
    // without any measuring line behind the items.
    explicit FlowOfPlainItems(QWidget* parent = nullptr) : TDisplayContainer(parent, Tiling::Flow, true) {}
    using TDisplayContainer::addItem;

protected:
    // The item is a child of the item area, so its geometry is in that area's coordinates and Qt
    // deletes it along with the area. The fixed 80 x 50 size is what the expected rectangles of
    // the flow test are counted from.
    TDiaBasis* makeItem() override {
        auto* it = new TestDia(itemArea());
        it->resize(80, 50);
        return it;
    }
    QString kindName() const override { return QStringLiteral("plain"); }
    int smallestItemBlock() const override { return 293; }
};

// Sizes the container so that its item area gets the wanted size.
void setItemAreaSize(TDisplayContainer& c, QSize wanted) {
    // The viewport is smaller than the container by its margins, so the container grows by the
    // missing difference instead of being set to the wanted size. A resize can itself change what
    // the margins take, for example when a scroll bar comes or goes, hence up to three attempts.
    for (int attempt = 0; attempt < 3 && c.scrollArea()->viewport()->size() != wanted; ++attempt) {
        const QSize now = c.scrollArea()->viewport()->size();
        c.resize(c.size() + (wanted - now));
    }
    // A failed ASSERT leaves only this helper. The calling test runs on with the wrong size, so
    // its rectangle checks can then fail as a consequence.
    ASSERT_EQ(c.scrollArea()->viewport()->size(), wanted);
}

// Collects the geometries in the order of the walk, relative to the item area. The callback
// answers -1 for each item so that the walk carries on to the next one.
std::vector<QRect> itemRects(const TDisplayContainer& c) {
    std::vector<QRect> rects;
    c.DigiForAll([&rects](int, TDiaBasis& it) {
        rects.push_back(it.geometry());
        return -1;
    });
    return rects;
}

class ContainersTest : public DiagramUiTest {
protected:
    // The host is shown because a child widget only becomes visible once its parent is. Tests
    // create their containers on it and call show() on them where visibility matters.
    void SetUp() override {
        DiagramUiTest::SetUp();
        foundation::app::CreateGlobalNotify();
        host = std::make_unique<QWidget>();
        host->resize(1400, 900);
        host->show();
    }
    // Handling the first batch of events can post new ones, such as a layout or paint request, and
    // the second pass picks those up.
    void deliver() {
        QApplication::processEvents();
        QApplication::processEvents();
    }
    // Deleting the host deletes the containers still parented to it, so a test may leave them
    // behind. This happens before the base fixture is torn down and while the lines still exist.
    void TearDown() override {
        host.reset();
        DiagramUiTest::TearDown();
    }
    // Indexes 0 to 3 are valid. As a member of the fixture it is destroyed after TearDown, so the
    // lines outlive the containers that hold pointers to them.
    FixtureLines lines{4};
    std::unique_ptr<QWidget> host;
};

TEST_F(ContainersTest, FlowTilingPlacesItemsLikeWordsAndTheOptimalSizeShowsThemAll) {
    auto* c = new FlowOfPlainItems(host.get());
    c->SetBounds(0, 0, 400, 300);
    c->show();
    for (int i = 0; i < 4; ++i)
        c->addItem(false);
    setItemAreaSize(*c, {200, 150});
    c->tile();
    // An item needs only its start inside the 200 wide area. The third starts at 160 and stays in
    // the row although it reaches 240; the fourth would start at 240 and wraps to y = 50.
    const std::vector<QRect> expected{{0, 0, 80, 50}, {80, 0, 80, 50}, {160, 0, 80, 50}, {0, 50, 80, 50}};
    EXPECT_EQ(itemRects(*c), expected);

    c->OptimalView();
    // The fixed margins (18 wide, header + 42 high), grown by what the item area still lacks: the items
    // fit it exactly.
    EXPECT_EQ(c->width(), 240 + 18);
    // Only a lower bound is checked for the height, whereas the width has to match exactly.
    EXPECT_GE(c->height(), 100 + c->getHeaderHeight() + 42);
    // maximumViewportSize is the viewport's size as if no scroll bars were shown. It must equal
    // the extent of the tiled items: three columns of 80 make 240 and two rows of 50 make 100.
    EXPECT_EQ(c->scrollArea()->maximumViewportSize(), QSize(240, 100));
}

TEST_F(ContainersTest, GridTilingFillsTheItemAreaAndFollowsEveryResize) {
    auto* roses = new TWindrosenGraph(host.get());
    roses->SetBounds(0, 0, 400, 300);
    roses->show();
    for (int i = 0; i < 3; ++i)
        roses->AddALine(lines.line(i));
    // No tile() call follows, unlike in the flow test: the resize alone has to lay out the grid.
    // Three items in 300 x 200 give a 2 x 2 grid of 150 x 100 cells with the last cell left empty.
    setItemAreaSize(*roses, {300, 200});
    EXPECT_EQ(itemRects(*roses), (std::vector<QRect>{{0, 0, 150, 100}, {150, 0, 150, 100}, {0, 100, 150, 100}}));
    EXPECT_EQ(roses->GetFocused(), -1) << "roses are never focused";

    roses->AddALine(lines.line(3));
    // The same container now holds four items in a tall, narrow area and has to change to a single
    // column: 400 / 4 gives cells 100 high, each with the full width of 100.
    setItemAreaSize(*roses, {100, 400});
    EXPECT_EQ(itemRects(*roses),
              (std::vector<QRect>{{0, 0, 100, 100}, {0, 100, 100, 100}, {0, 200, 100, 100}, {0, 300, 100, 100}}));
    dialogs_test::saveScreenshot(roses, QStringLiteral("container_wind_rose"));
}

// A grid container sized while hidden (as a document is read) fills its item area once it shows.
TEST_F(ContainersTest, AGridSizedWhileHiddenFillsItsItemAreaOnceItShows) {
    for (const bool text : {true, false}) {
        SCOPED_TRACE(text ? "text display" : "wind rose");
        TDisplayContainer* c = text ? static_cast<TDisplayContainer*>(new TFlexLEDGraph(host.get()))
                                    : new TWindrosenGraph(host.get());
        // The order matters: items and bounds are set while the container is hidden, and show()
        // comes last, so the layout cannot rest on resize events received while visible.
        c->hide();
        c->AddALine(lines.line(0));
        c->AddALine(lines.line(1));
        c->SetBounds(0, 0, 500, 300);
        c->show();
        deliver();
        const QSize area = c->scrollArea()->viewport()->size();
        // Guards the comparison below: an area still at some small default size would also match
        // its own grid, so the width has to show that the 500 wide bounds took effect.
        ASSERT_GT(area.width(), 300);
        EXPECT_EQ(itemRects(*c), gridCells(2, QRect(QPoint(0, 0), area)));
        delete c;
    }
}

// The digital and bar displays keep pictures of their items; each new value is painted, in the
// colours of its limit state, not the picture of the first value.
TEST_F(ContainersTest, EveryNewValueOfADigitalOrBarDisplayIsPainted) {
    auto* digital = new TDigiGraph(host.get());
    auto* bars = new TBarGraph(host.get());
    for (TDisplayContainer* c : std::initializer_list<TDisplayContainer*>{digital, bars}) {
        c->show();
        c->AddALine(lines.line(0));
        // Started only after the line is added, because a bar added during a running measurement
        // would not take part until the next start.
        c->StartMessung();
    }
    // Renders the widget as it would paint itself now and compares that with a fresh picture of
    // its current state. If the widget still painted an earlier picture, the two images would
    // differ. Both are in the same format, since images of different formats do not compare as
    // equal.
    const auto paintsTheNewest = [](TBarLedBasis& item) {
        QImage painted(item.size(), QImage::Format_RGB32);
        // A new QImage has undefined pixels, so it is filled before anything is painted into it.
        painted.fill(Qt::white);
        item.render(&painted, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        return painted == item.renderImage().convertToFormat(QImage::Format_RGB32);
    };
    for (int cycle = 1; cycle <= 3; ++cycle) {
        SCOPED_TRACE(cycle);
        // The sample comes from another thread, as in a real measuring cycle. Joining before
        // deliver() means the line is no longer being written when the main thread handles the
        // queued update.
        std::thread worker([&] { addSample(*lines.line(0), kContainerT0 + 60 * cycle, 10.0 * cycle); });
        worker.join();
        deliver();
        // Both kinds of item share TBarLedBasis, so one check serves for the value and for the
        // painted picture. The value runs 10, 20, 30, so a picture kept from the first cycle would
        // show up in the second.
        for (auto* item :
             {static_cast<TBarLedBasis*>(digital->item(0)), static_cast<TBarLedBasis*>(bars->item(0))}) {
            EXPECT_NEAR(item->GetZahl(), 10.0 * cycle, 0.01);
            EXPECT_TRUE(paintsTheNewest(*item)) << item->metaObject()->className();
        }
    }
    delete digital;
    delete bars;
}

TEST_F(ContainersTest, FocusWrapsWithTheNextButtonAndFreeingTheFocusedItemFocusesTheLast) {
    auto* digital = new TDigiGraph(host.get());
    digital->show();
    for (int i = 0; i < 3; ++i)
        digital->AddALine(lines.line(i));
    EXPECT_EQ(digital->GetLineCount(), 3);
    EXPECT_EQ(digital->GetFocused(), 2) << "a new item is focused";
    EXPECT_TRUE(digital->GetLED(2)->focused());

    // Button 4 moves the focus on by one. From index 2, the last of three, it wraps to 0, and the
    // old item has to lose its focus mark.
    digital->DiaBasisSpeedBarSpeedButtonpressed(4);
    EXPECT_EQ(digital->GetFocused(), 0) << "after the last the first";
    EXPECT_TRUE(digital->GetLED(0)->focused());
    EXPECT_FALSE(digital->GetLED(2)->focused());

    // Frees the item that has the focus. The other two move down to indexes 0 and 1, and the focus
    // goes to 1, the new last one, not to the item that took over index 0.
    digital->FreeLED(0);
    EXPECT_EQ(digital->GetLineCount(), 2);
    EXPECT_EQ(digital->GetFocused(), 1) << "the one now last";
    EXPECT_TRUE(digital->GetLED(1)->focused());
    EXPECT_FALSE(digital->GetLED(0)->focused());

    digital->FreeLED(7);  // nothing to free: the state still changes
    EXPECT_EQ(digital->GetLineCount(), 2);
}

TEST_F(ContainersTest, LinesBecomeItemsOnceAndTheContentsHandleIsTheLargestOfTheItems) {
    auto* digital = new TDigiGraph(host.get());
    // Without items the passed handle comes back unchanged.
    EXPECT_EQ(digital->getContentsDiahandle(5), 5);
    EXPECT_TRUE(digital->AddALine(lines.line(0)));
    EXPECT_FALSE(digital->AddALine(lines.line(0))) << "a line offered twice";
    // A null line is refused and makes no item, which the count of 3 below confirms.
    EXPECT_FALSE(digital->AddALine(nullptr));
    digital->AddALine(lines.line(1));
    digital->AddALine(lines.line(2));
    EXPECT_EQ(digital->GetLineCount(), 3);
    // The largest handle is in the middle, so taking just the first or the last item would fail.
    // With 5 passed in the result is 9; with 12 passed in the argument itself is the largest and
    // is returned.
    const std::int32_t handles[] = {3, 9, 7};
    for (int i = 0; i < 3; ++i)
        digital->GetLED(i)->Diahandle = handles[i];
    EXPECT_EQ(digital->getContentsDiahandle(5), 9);
    EXPECT_EQ(digital->getContentsDiahandle(12), 12);
}

TEST_F(ContainersTest, MeasuringReachesTheItemsButABarAddedDuringAMeasurementWaitsForTheNextStart) {
    auto* digital = new TDigiGraph(host.get());
    auto* bars = new TBarGraph(host.get());
    digital->AddALine(lines.line(0));
    bars->AddALine(lines.line(0));
    digital->StartMessung();
    bars->StartMessung();
    EXPECT_TRUE(digital->GetLED(0)->measuring());
    EXPECT_TRUE(bars->GetBar(0)->measuring());
    // Both displays are measuring at this point. The digital display starts its new item at once,
    // while the bar display leaves its new one idle.
    digital->AddALine(lines.line(1));
    bars->AddALine(lines.line(1));
    EXPECT_TRUE(digital->GetLED(1)->measuring());
    EXPECT_FALSE(bars->GetBar(1)->measuring());
    bars->BeendeMessung();
    EXPECT_FALSE(bars->GetBar(0)->measuring());
    EXPECT_FALSE(bars->measuring());

    // The lock set on the container has to arrive at the items too, including the one added after
    // the start.
    digital->setGesperrt(true);
    EXPECT_TRUE(digital->GetLED(1)->gesperrt());
    // Clearing has to reach the container and its items, otherwise a mark left from adding the
    // lines would keep NeedToSave true. Setting it on a single item afterwards is enough to make
    // the container report a change.
    digital->SetNTS(false);
    EXPECT_FALSE(digital->NeedToSave());
    digital->GetLED(1)->SetNTS(true);
    EXPECT_TRUE(digital->NeedToSave()) << "an item's change is the container's";
}

// A display made while measuring shows its line's newest value in the value's limit colour at once,
// not in black until the next cycle's limit check.
TEST_F(ContainersTest, AnItemAddedWhileMeasuringShowsItsFirstValueInItsLimitColour) {
    TDLine& line = *lines.line(0);
    // With limits of 10 and 30, the sample of 40 lies above the upper one. It is stored before any
    // display exists, so a new item has to fetch it from the line instead of waiting for a
    // notification.
    line.kanalRecord()->setLowerLimit(10);
    line.kanalRecord()->setUpperLimit(30);
    addSample(line, kContainerT0, 40);
    const std::uint8_t above = TDLineView(line).limitState(40);
    // A state of 0 could also be that of an item that never looked at its limits, and the
    // comparison below would then prove nothing.
    ASSERT_NE(above, 0);
    const struct {
        const char* kind;
        std::function<TDisplayContainer*()> make;
        // The two item classes are reached through different casts, so each case brings its own
        // way to read the limit state.
        std::function<std::uint8_t(TDiaBasis&)> state;
    } cases[] = {
        {"text display", [this] { return new TFlexLEDGraph(host.get()); },
         [](TDiaBasis& it) { return static_cast<TSimpleDigiPanel&>(it).limitState(); }},
        {"digital display", [this] { return new TDigiGraph(host.get()); },
         [](TDiaBasis& it) { return static_cast<TBarLedBasis&>(it).limitState(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        std::unique_ptr<TDisplayContainer> display(c.make());
        display->show();
        // The measurement starts before the line is added, and no events are delivered before the
        // checks: the limit state must be right as soon as AddALine returns.
        display->StartMessung();
        ASSERT_TRUE(display->AddALine(&line));
        ASSERT_NE(display->item(0), nullptr);
        EXPECT_TRUE(display->item(0)->measuring());
        EXPECT_EQ(c.state(*display->item(0)), above);
    }
}

TEST_F(ContainersTest, AnItemWhoseLineIsDestroyedLeavesAtOnceAndGoesAfterTheWalk) {
    auto* digital = new TDigiGraph(host.get());
    digital->show();
    digital->AddALine(lines.line(0));
    digital->AddALine(lines.line(1));
    // A QPointer turns null when its widget is deleted, which lets the test tell an item that is
    // merely out of the list from one that is gone.
    QPointer<TLED> first = digital->GetLED(0);
    // The container drops the item at once, but the widget survives for now, since the line may be
    // destroyed while a walk over the items is still using it.
    lines.destroy(0);
    EXPECT_EQ(digital->GetLineCount(), 1);
    EXPECT_EQ(digital->GettDLineList().size(), 1u);
    EXPECT_TRUE(first && first->GettDLineList().empty()) << "no line kept, widget still there";
    deliver();
    // processEvents does not necessarily carry out a deleteLater() posted outside a running event
    // loop, so the deferred deletions are sent explicitly.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
}

TEST_F(ContainersTest, AHeaderDoubleClickOpensTheDisplaysSettingsOnlyInTheDigitalDisplay) {
    ScopedAccounts accounts;
    int opened = 0;
    // The opener is replaced by a counter, so no real dialog opens and blocks the test.
    TLED::settingsDialogOpener() = [&opened](TLED&) { ++opened; };
    auto* digital = new TDigiGraph(host.get());
    auto* panel = new TPanelGraph(host.get());
    for (TDisplayContainer* c : {static_cast<TDisplayContainer*>(digital), static_cast<TDisplayContainer*>(panel)}) {
        c->show();
        c->AddALine(lines.line(0));
        // The items of both displays can be used as TLED. The picture is rendered before the
        // header's rectangle is read, and the double click goes to the middle of that rectangle.
        auto* led = static_cast<TLED*>(c->item(0));
        (void)led->renderImage();
        doubleClick(led, led->headerPart().rect().center());
    }
    EXPECT_EQ(opened, 1);
    // The opener is shared by all TLEDs and the lambda refers to the local counter, so it must not
    // stay set after the test returns.
    TLED::settingsDialogOpener() = nullptr;
}

TEST_F(ContainersTest, PopupEntriesFollowTheUsersRoleAndTheLinesDataAndASubDiagramLeavesThem) {
    ScopedAccounts accounts;
    // Builds a fresh menu on each call, so the result depends only on the present state and not on
    // what an earlier call switched off. Entries are told apart by the tag in their action data.
    const auto prepared = [](TDisplayContainer& c) {
        QMenu menu;
        for (int tag : {43, 48, 50, 59})
            menu.addAction(QString::number(tag))->setData(tag);
        c.Preparepopup(menu);
        std::map<int, bool> enabled;
        for (QAction* a : menu.actions())
            enabled[a->data().toInt()] = a->isEnabled();
        return enabled;
    };
    auto* bars = new TBarGraph(host.get());
    bars->AddALine(lines.line(0));
    using Enabled = std::map<int, bool>;
    EXPECT_EQ(prepared(*bars), (Enabled{{43, true}, {48, true}, {50, false}, {59, true}})) << "no data";
    // Only entry 50 depends on stored data: one sample is enough to enable it, while the others
    // stay as they were.
    addSample(*lines.line(0), kContainerT0, 3);
    EXPECT_EQ(prepared(*bars), (Enabled{{43, true}, {48, true}, {50, true}, {59, true}}));
    accounts.accounts->role = 2;  // a plain user
    EXPECT_EQ(prepared(*bars), (Enabled{{43, false}, {48, false}, {50, false}, {59, false}}));
    // The role goes back to 0 first, so that the closed account alone has to disable the entries.
    accounts.accounts->role = 0;
    accounts.accounts->open = false;
    EXPECT_EQ(prepared(*bars), (Enabled{{43, false}, {48, false}, {50, false}, {59, false}}));
    accounts.accounts->open = true;
    // The account is open again and the line has data, so the difference comes from the
    // sub-diagram flag alone: 43, 48 and 50 go off and 59 stays enabled.
    bars->IsSubDia = true;
    EXPECT_EQ(prepared(*bars), (Enabled{{43, false}, {48, false}, {50, false}, {59, true}}));
}

// ---- function panel -------------------------------------------------------------------------------

class FunctionPanelTest : public ContainersTest {
protected:
    void SetUp() override {
        ContainersTest::SetUp();
        // The pool's time stands still until tick() moves it, so timers fire at exact points in
        // the test and never through real time passing.
        pool().setClock([this] { return now; });
        // The pool is shared and may already hold timers. Tests therefore compare with this count,
        // taken before the panel is made, and not with absolute numbers.
        timersBefore = pool().count();
        panel = new TPanelGraph(host.get());
        panel->show();
        for (int i = 0; i < 3; ++i) {
            addSample(*lines.line(i), kContainerT0, 20);
            panel->AddALine(lines.line(i));
        }
    }
    void TearDown() override {
        // The panel goes before the clock is reset, so its timers are never judged by another
        // time. The clock must be replaced here because its lambda captures this fixture.
        delete panel;
        pool().setClock({});
        ContainersTest::TearDown();
    }
    static foundation::app::TimerPool& pool() { return foundation::app::GlobalNotify()->timerPool(); }
    // Moves the time by 500 and then fires what has become due. The order matters: firing first
    // would still see the old time.
    void tick() {
        now += 500;
        pool().fireDue();
    }
    std::int64_t now = 1000;
    int timersBefore = 0;
    TPanelGraph* panel = nullptr;
};

TEST_F(FunctionPanelTest, TheLampSumsTheDisplaysUpStoppedBeforePaused) {
    EXPECT_EQ(panel->lampCode(), 14) << "no measurement";
    panel->StartMessung();
    EXPECT_EQ(panel->lampCode(), 15);
    EXPECT_TRUE(panel->pauseTimerOn());
    EXPECT_EQ(pool().count(), timersBefore + 1);
    // The lamp follows a change of run state directly, with no tick() in between.
    lines.line(0)->SetRunState(THRLED::kPaused);
    EXPECT_EQ(panel->lampCode(), 17);
    lines.line(1)->SetRunState(THRLED::kStopped);
    EXPECT_EQ(panel->runStatus(), 2);
    EXPECT_EQ(panel->lampCode(), 16) << "paused and stopped: white";
    // Both lines have to be measuring again before the lamp returns to 15; one of them alone would
    // leave it at 17 or 16.
    lines.line(1)->SetRunState(THRLED::kMeasuring);
    lines.line(0)->SetRunState(THRLED::kMeasuring);
    EXPECT_EQ(panel->lampCode(), 15);
    dialogs_test::saveScreenshot(panel, QStringLiteral("container_function_panel"));
}

TEST_F(FunctionPanelTest, AlarmsFlashUntilTheLastClosesAndAStopEndsBothTimers) {
    panel->StartMessung();
    // One stopped display gives the panel a state other than plain measuring, so the test can see
    // that state return once the alarms are over.
    lines.line(1)->SetRunState(THRLED::kStopped);
    THRLED& led = *panel->GetLED(0);
    // Alarms are counted, not just flagged: two opened and one closed leave 1, so the lamp keeps
    // flashing.
    panel->AlarmNotify(led, true);
    panel->AlarmNotify(led, true);
    panel->AlarmNotify(led, false);
    EXPECT_EQ(panel->alarmCount(), 1);
    EXPECT_TRUE(panel->alertTimerOn());
    // The pause timer from the start and the alert timer run side by side, which makes two more
    // than before the panel.
    EXPECT_EQ(pool().count(), timersBefore + 2);
    // While an alarm is open each tick switches the lamp between 18 and 14. This hides the stopped
    // state, whose code would be 16.
    tick();
    EXPECT_EQ(panel->lampCode(), 18);
    tick();
    EXPECT_EQ(panel->lampCode(), 14) << "the dark phase";

    panel->AlarmNotify(led, false);
    EXPECT_FALSE(panel->alertTimerOn());
    EXPECT_EQ(pool().count(), timersBefore + 1);
    EXPECT_EQ(panel->runStatus(), 2) << "summed up again from the displays";
    EXPECT_EQ(panel->lampCode(), 16);
    // One close more than there were opens. A count of -1 would swallow the next alarm, which
    // would only bring it back to 0.
    panel->AlarmNotify(led, false);
    EXPECT_EQ(panel->alarmCount(), 0) << "never below 0";

    panel->AlarmNotify(led, true);
    tick();
    EXPECT_EQ(panel->lampCode(), 18);
    // The measurement ends with an alarm still open. Both timers must leave the pool, or the lamp
    // would go on flashing without a measurement.
    panel->BeendeMessung();
    EXPECT_EQ(panel->lampCode(), 14);
    EXPECT_FALSE(panel->alertTimerOn());
    EXPECT_FALSE(panel->pauseTimerOn());
    EXPECT_EQ(pool().count(), timersBefore);
}

// ---- text display ---------------------------------------------------------------------------------

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    int paints = 0;
    // Returning false passes the event on, so the widget still paints as usual while its paints
    // are counted.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

TEST_F(ContainersTest, TextPanelsShareTheSizesThatFitEveryPanelAndARepaintMovesNothing) {
    auto* text = new TFlexLEDGraph(host.get());
    text->SetBounds(0, 0, 600, 300);
    text->show();
    // The values differ much in text length, so each panel on its own would fit a different font
    // size, and only a shared minimum satisfies them all.
    const double values[] = {1.5, 123456.789, 42};
    for (int i = 0; i < 3; ++i) {
        addSample(*lines.line(i), kContainerT0, values[i]);
        text->AddALine(lines.line(i));
    }
    deliver();
    // Recomputes the expectation independently: the smallest fitting title and value size over all
    // panels, then checks that each panel uses exactly those. It runs again after the resize,
    // because the sizes depend on the cells.
    const auto expectCommonFit = [&] {
        int first = 1000, second = 1000;
        text->DigiForAll([&](int, TDiaBasis& it) {
            int f = 0, s = 0;
            static_cast<TSimpleDigiPanel&>(it).CalcTextWidths(f, s);
            first = std::min(first, f);
            second = std::min(second, s);
            return -1;
        });
        text->DigiForAll([&](int i, TDiaBasis& it) {
            EXPECT_EQ(static_cast<TSimpleDigiPanel&>(it).titleFontSize(), first) << i;
            EXPECT_EQ(static_cast<TSimpleDigiPanel&>(it).valueFontSize(), second) << i;
            return -1;
        });
        // Keeps the test from passing when the panels merely agree on a size of 0.
        EXPECT_GT(second, 0);
    };
    expectCommonFit();
    EXPECT_EQ(itemRects(*text), gridCells(3, QRect(QPoint(0, 0), text->scrollArea()->viewport()->size())));

    text->resize(900, 500);
    deliver();
    EXPECT_EQ(itemRects(*text), gridCells(3, QRect(QPoint(0, 0), text->scrollArea()->viewport()->size())));
    expectCommonFit();

    const std::vector<QRect> before = itemRects(*text);
    PaintCounter counter;
    text->GetLED(0)->installEventFilter(&counter);
    // The first deliver() handles the requested repaint. After the counter is set to 0 nothing
    // asks for a paint any more, so a paint in the second round could only come from painting
    // itself, for instance by setting a font or moving an item.
    text->update();
    deliver();
    counter.paints = 0;
    deliver();
    EXPECT_EQ(counter.paints, 0) << "a paint asks for no further paint";
    EXPECT_EQ(itemRects(*text), before);
    dialogs_test::saveScreenshot(text, QStringLiteral("container_text_display"));
}

// ---- live -----------------------------------------------------------------------------------------

TEST_F(ContainersTest, SixteenLinesFromTheCycleThreadReachEveryDisplayOnTheMainThread) {
    // These lines are local and end with the test, before TearDown deletes the host. That is why
    // the containers are deleted explicitly at the end.
    FixtureLines sixteen(16);
    std::vector<TDLine*> all;
    for (int i = 0; i < 16; ++i)
        all.push_back(sixteen.line(i));
    auto* panel = new TPanelGraph(host.get());
    auto* bars = new TBarGraph(host.get());
    auto* text = new TFlexLEDGraph(host.get());
    const std::vector<TDisplayContainer*> containers{panel, bars, text};
    for (TDisplayContainer* c : containers) {
        c->show();
        c->SettDLineList(all);
        c->StartMessung();
        ASSERT_EQ(c->GetLineCount(), 16);
    }
    // Text panels are recognised by the cast and their shown text is read back as a number; the
    // items of the other two displays give their value directly.
    const auto shown = [](TDisplayContainer& c, int i) {
        TDiaBasis* it = c.item(i);
        if (auto* panelText = dynamic_cast<TSimpleDigiPanel*>(it))
            return panelText->valueText().toDouble();
        return static_cast<TBarLedBasis*>(it)->GetZahl();
    };
    for (int cycle = 1; cycle <= 3; ++cycle) {
        SCOPED_TRACE(cycle);
        std::thread worker([&] {
            for (int i = 0; i < 16; ++i)
                addSample(*all[static_cast<std::size_t>(i)], kContainerT0 + 60 * cycle, 10.0 * cycle + i);
        });
        worker.join();
        // In cycle 2 the line already holds 35 for index 15, but the bar must still show 25,
        // because updates wait for the main thread's event loop. Cycle 1 is left out, as there is
        // no earlier value to compare with.
        if (cycle > 1) {
            EXPECT_NEAR(shown(*bars, 15), 10.0 * (cycle - 1) + 15, 0.01) << "nothing before the main thread runs";
        }
        deliver();
        for (TDisplayContainer* c : containers)
            for (int i = 0; i < 16; ++i)
                EXPECT_NEAR(shown(*c, i), 10.0 * cycle + i, 0.01) << c->Kennung() << " item " << i;
    }
    dialogs_test::saveScreenshot(panel, QStringLiteral("container_function_panel_16"));
    for (TDisplayContainer* c : containers)
        delete c;
}

// ---- the program's new-diagram path ---------------------------------------------------------------

TEST_F(ContainersTest, TheNewDiagramCommandsMakeEveryKindWithItsLinesLaidOut) {
    registerDisplayContainers();
    auto* area = new TDiaScroll(host.get());
    area->setGeometry(0, 0, 1400, 900);
    area->show();
    TMultiDia manager(host.get());
    manager.setDiaScroll(area);
    // The manager calls this for a new diagram, so the lines arrive through the program's own path
    // and not by adding them to the finished container.
    manager.Diapara = [this](TDiaWithTop& d, int) { d.SettDLineList({lines.line(0), lines.line(1)}); };
    // Each pair is a command tag and the kind of diagram it has to make.
    const std::vector<std::pair<int, std::int32_t>> commands = {
        {5, kind::kBar}, {6, kind::kDigital}, {11, kind::kFunctionPanel}, {12, kind::kText}, {13, kind::kWindRose}};
    for (const auto& [tag, code] : commands) {
        manager.CallFromSpeedBar(tag, nullptr);
        // A new diagram is appended, so the newest one is at the last index, the count less one.
        auto* c = dynamic_cast<TDisplayContainer*>(manager.GetDia(static_cast<std::int16_t>(manager.GetCount(kind::kAll) - 1)));
        ASSERT_NE(c, nullptr) << tag;
        EXPECT_EQ(c->Kennung(), code);
        EXPECT_TRUE(c->isVisible());
        EXPECT_EQ(c->GetLineCount(), 2) << code;
        const std::vector<QRect> rects = itemRects(*c);
        ASSERT_EQ(rects.size(), 2u);
        EXPECT_FALSE(rects[0].intersects(rects[1])) << code << ": laid out once visible";
        if (code == kind::kBar)
            dialogs_test::saveScreenshot(c, QStringLiteral("container_bar"));
        if (code == kind::kDigital)
            dialogs_test::saveScreenshot(c, QStringLiteral("container_digital_display"));
    }
    EXPECT_EQ(manager.GetCount(kind::kAll), 5);
    // The registration is global, so the kinds are removed again and later tests start without
    // them.
    for (int index : {2, 3, 4, 5, 7, 8})
        registerDiagramKind(index, nullptr);
}

// The optimal size of every kind shows all its items without a scroll bar.
TEST_F(ContainersTest, TheOptimalSizeOfEveryKindNeedsNoScrollBar) {
    registerDisplayContainers();
    auto* area = new TDiaScroll(host.get());
    area->setGeometry(0, 0, 1400, 900);
    area->show();
    TMultiDia manager(host.get());
    manager.setDiaScroll(area);
    // Four lines, so that grids and flows need more than a single cell or row when squeezed.
    manager.Diapara = [this](TDiaWithTop& d, int) {
        d.SettDLineList({lines.line(0), lines.line(1), lines.line(2), lines.line(3)});
    };
    const std::vector<std::pair<int, std::int32_t>> commands = {{5, kind::kBar},
                                                                {6, kind::kDigital},
                                                                {11, kind::kFunctionPanel},
                                                                {12, kind::kText},
                                                                {13, kind::kWindRose}};
    for (const auto& [tag, code] : commands) {
        manager.CallFromSpeedBar(tag, nullptr);
        auto* c = dynamic_cast<TDisplayContainer*>(
            manager.GetDia(static_cast<std::int16_t>(manager.GetCount(kind::kAll) - 1)));
        ASSERT_NE(c, nullptr) << tag;
        // Squeezed first, so the items need scrolling; then the optimal size.
        c->SetBounds(c->x(), c->y(), 120, 90);
        c->OptimalView();
        deliver();
        // A scroll bar's maximum of 0 means there is nothing to scroll. The ranges are read after
        // deliver(), when pending layout events have been handled.
        EXPECT_EQ(c->scrollArea()->horizontalScrollBar()->maximum(), 0) << code;
        EXPECT_EQ(c->scrollArea()->verticalScrollBar()->maximum(), 0) << code;
    }
    for (int index : {2, 3, 4, 5, 7, 8})
        registerDiagramKind(index, nullptr);
}

}  // namespace
