// The Y/t diagram's view changes: zoom rectangles dragged with the mouse, the view history, the zoom
// ladder on a double click, the axis scaling dialog (a fake here), hints and the pop-up menu.
#include "../line_fixture_list.h"
#include "dia_ui_support.h"
#include "diagrams/ui/axis_scaling_dialog.h"
#include "diagrams/ui/yt_diag.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/text/lang.h"
#include "measuring/line/value_record.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QScreen>

#include <cmath>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace {

using namespace diagrams;
using namespace diagrams::ui;
using namespace diagrams_test;
using measuring::line::TDLine;

// 300 days in seconds, 25,920,000. It is a multiple of both 600 and 3600, so ten-minute and
// one-hour steps fall exactly on it.
constexpr std::int32_t kZoomT0 = 300 * 86400;

// What the fake scaling dialog was given and what it answers.
struct DialogScript {
    // Counts the dialogs constructed; tests read 0 here as "no dialog was opened".
    int made = 0;
    int page = -1;
    QPoint place;
    // Keyed by the zero-based index the diagram passes: value axis 1 arrives as 0 and axis 3 as 2.
    std::map<int, YAxisSet> given;
    XAxisSet time;
    // Cancel is the default answer, so a test that wants its changes applied must set this first.
    bool ok = false;
    std::map<int, YAxisSet> answerAxes;
    std::optional<XAxisSet> answerTime;
};

// Records into the fixture's script through a reference, so a test can still read what the dialog
// was given after the dialog itself has been destroyed. The script must outlive the dialog.
class FakeScalingDialog final : public AxisScalingDialog {
public:
    explicit FakeScalingDialog(DialogScript& script) : script_(script) { ++script_.made; }
    QSize size() const override { return {300, 200}; }
    void move(QPoint topLeft) override { script_.place = topLeft; }
    void setValueAxis(int index, const YAxisSet& s) override { script_.given[index] = s; }
    // A scripted answer wins; otherwise the axis comes back as it was given, like a user who
    // changes nothing. Asking for an index that was neither answered nor given makes at() throw
    // std::out_of_range.
    YAxisSet valueAxis(int index) const override {
        const auto answer = script_.answerAxes.find(index);
        return answer != script_.answerAxes.end() ? answer->second : script_.given.at(index);
    }
    void setTimeAxis(const XAxisSet& s) override { script_.time = s; }
    XAxisSet timeAxis() const override { return script_.answerTime.value_or(script_.time); }
    void setPage(int page) override { script_.page = page; }
    bool execModal() override { return script_.ok; }

private:
    DialogScript& script_;
};

// An overview keeps no history.
class OverviewLike final : public TDiag {
public:
    using TDiag::TDiag;

protected:
    bool isOverview() const override { return true; }
};

// A diagram that fills its 1000 x 700 host with two lines (axes 1 and 3 unless told otherwise) of
// samples every 10 s over kZoomT0 .. +1000, values 10..18, on value axes of 0..100 (main interval 20).
class YtZoomTest : public DiagramUiTest {
protected:
    void SetUp() override {
        DiagramUiTest::SetUp();
        // The maker captures this fixture, so TearDown has to replace it before the fixture goes
        // away.
        setAxisScalingDialogMaker([this](QWidget*) { return std::make_unique<FakeScalingDialog>(script); });
        host = std::make_unique<QWidget>();
        host->resize(1000, 700);
    }
    void TearDown() override {
        // Destroying the host also deletes the diagram, its child widget; d dangles from here on.
        host.reset();
        setAxisScalingDialogMaker({});
        DiagramUiTest::TearDown();
    }
    template <typename Diagram = TDiag>
    void make(std::uint8_t secondAxis = 3) {
        // The host owns the diagram. A test that calls make() twice needs a fresh host first, or
        // both diagrams would sit in the same one.
        d = new Diagram(host.get());
        d->OnDiaCommand = [this](TDiaBasis&, int command, std::int32_t a, std::int32_t b, bool) {
            commands.emplace_back(command, a, b);
            // Plays the application's side of the statistics diagram: 0 opens it, 1 closes it and
            // 3 asks whether it is open. Command 3 while open is what gets true; all calls are
            // recorded, queries included.
            if (command == 0)
                statistics = true;
            if (command == 1)
                statistics = false;
            return command == 3 && statistics;
        };
        d->OnNewAbzissen = [this](TDiaBasis&, std::int32_t from, std::int32_t to) {
            windows.push_back({from, to});
        };
        d->OnZeroBasedChanged = [this](TDiaBasis&, bool zeroBased) { zeroBasedEvents.push_back(zeroBased); };
        d->XAchseChanged = [this](TDiag&, const XAxisSet&) { ++xChanged; };
        d->InitAddALine();
        for (int i = 0; i < 2; ++i) {
            TDLine* line = lines.line(i);
            line->setAchse(d->Diahandle, i == 0 ? 1 : secondAxis);
            // The count check matters when make() runs a second time: the lines belong to the
            // fixture and already hold their 101 samples, so none are loaded twice.
            for (int s = 0; s <= 100 && line->getAnzahl() <= 100; ++s) {
                loadSample(*line, kZoomT0 + 10 * s, 10 + i + s % 9);
            }
            d->AddALine(line);
        }
        d->DoneAddALine();
        d->setAbzissen(kZoomT0, kZoomT0 + 1000);
        host->show();
        d->SetBounds(0, 0, 1000, 700);
        // Painted once before the test starts, since the tests take their mouse positions from the
        // plot and axis rectangles.
        paint();
        // Drops what the set-up itself reported, so a test sees the events of its own actions.
        // xChanged and zeroBasedEvents are not reset here.
        commands.clear();
        windows.clear();
    }
    // Renders the widget as it would appear on screen. The fixed 32-bit format gives both sides of
    // a pixel comparison the same layout.
    QImage paint() { return d->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    std::pair<double, double> bounds(int axis) {
        return {d->getTYAchse(axis).getOrdinata1(), d->getTYAchse(axis).getOrdinata2()};
    }
    // The pop-up menu's items with the given tags, prepared by the diagram.
    std::map<int, QAction*> preparedMenu(QMenu& menu, std::initializer_list<int> tags) {
        std::map<int, QAction*> items;
        for (int tag : tags) {
            QAction* a = menu.addAction(QString::number(tag));
            // The tag in the action's data is what identifies an item to the diagram; the visible
            // text is just the number.
            a->setData(tag);
            items[tag] = a;
        }
        d->Preparepopup(menu);
        return items;
    }

    FixtureLines lines{2};
    std::unique_ptr<QWidget> host;
    TDiag* d = nullptr;
    DialogScript script;
    std::vector<std::tuple<int, std::int32_t, std::int32_t>> commands;
    std::vector<TimeWindow> windows;
    std::vector<bool> zeroBasedEvents;
    int xChanged = 0;
    bool statistics = false;
};

TEST_F(YtZoomTest, ThreeZoomsAndThreeLastViewsGoBackToTheFirstView) {
    make();
    const TimeWindow first = d->window();
    const auto firstAxis = bounds(1);
    std::vector<TimeWindow> seen{first};
    for (int i = 0; i < 3; ++i) {
        // Read again in each round, because a zoom changes the axes and the plot may be laid out
        // anew.
        const QRect plot = d->plotRect();
        drag(d, plot.topLeft() + QPoint(100, 20), plot.center() + QPoint(100, 0));
        paint();
        ASSERT_NE(d->window(), seen.back()) << "zoom " << i;
        seen.push_back(d->window());
        // Command 2 carries the new window's start and end.
        EXPECT_EQ(commands.back(), std::make_tuple(2, d->window().from, d->window().to));
    }
    EXPECT_EQ(xChanged, 3);
    EXPECT_NE(bounds(1), firstAxis) << "the zooms narrowed the axis";
    // seen holds four windows, the first view and one per zoom. The current one is seen[3], so
    // going back starts at index 2 and ends with the first view at index 0.
    for (int i = 2; i >= 0; --i) {
        d->RecallX();
        EXPECT_EQ(d->window(), seen[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(windows.back(), seen[static_cast<std::size_t>(i)]) << "the time-window event";
        // Time and value axes have separate histories; a zoom adds to both, so both are taken back
        // in each round.
        d->ReCallY();
    }
    EXPECT_EQ(bounds(1), firstAxis);
    EXPECT_FALSE(d->CouldRecallX());
    // Recalling from an empty history must be harmless, as a caller need not ask CouldRecallX()
    // first.
    d->RecallX();
    EXPECT_EQ(d->window(), first) << "a fourth last view does nothing";
    QMenu menu;
    auto items = preparedMenu(menu, {47, 152});
    EXPECT_FALSE(items[152]->isEnabled());
    EXPECT_FALSE(items[47]->isEnabled());
}

TEST_F(YtZoomTest, AClickPlacesTheCursorAndAFlatDragNarrowsEveryUsedAxis) {
    make();
    const QRect plot = d->plotRect();
    const QPoint at = plot.center();
    // Too small in both directions to count as a rectangle, so it must leave the window and the
    // history alone.
    drag(d, at, at + QPoint(3, 3));
    EXPECT_EQ(d->cursorColumn(), at.x() + 3) << "a 3 x 3 drag is a click at the release column";
    EXPECT_EQ(d->window(), (TimeWindow{kZoomT0, kZoomT0 + 1000}));
    EXPECT_FALSE(d->CouldRecallX());

    // 200 wide and 4 high from the value 52.5 up (on both used axes): the window of its columns,
    // each used axis rounded outwards to its main interval, the unused axis 2 untouched.
    const double perSecond = d->timeAxis().getRelationX();
    const double main = d->getTYAchse(1).getYAxisSet().main;
    ASSERT_EQ(d->getTYAchse(3).getYAxisSet().main, main);
    // 53.3 allows for the four rows above 52.5: with 500 rows for 0..100, they are worth 0.8. With
    // a main interval of 20 the band is floor(2.625) * 20 = 40 to ceil(2.665) * 20 = 60.
    const auto band = std::make_pair(std::floor(52.5 / main) * main, std::ceil(53.3 / main) * main);
    const int bottom = d->getTYAchse(1).core().row(52.5);
    const int x1 = plot.left() + 100;
    // Only 4 rows high but 200 columns wide, so it is a zoom and not a click. Rows grow downwards,
    // so bottom - 4 is the higher value.
    drag(d, QPoint(x1, bottom - 4), QPoint(x1 + 200, bottom));
    // The rectangle starts 100 columns into the plot. At 0.8 pixels per second, for example, that
    // is 125 s after the window's start, and column 300 is 375 s after it.
    EXPECT_EQ(d->window().from, kZoomT0 + std::lround(100 / perSecond));
    EXPECT_EQ(d->window().to, kZoomT0 + std::lround(300 / perSecond));
    EXPECT_EQ(bounds(1), band);
    EXPECT_EQ(bounds(3), band);
    EXPECT_LT(band.second - band.first, 100);
    EXPECT_EQ(bounds(2), std::make_pair(0.0, 100.0));
    EXPECT_EQ(d->XBackupStack().count(), 1);
    EXPECT_EQ(d->YBackupStack().count(), 1);

    // A rectangle begun left of the plot starts at the window start.
    paint();
    const TimeWindow w = d->window();
    const QRect now = d->plotRect();
    // Called directly with a left edge 30 columns outside the plot; the start has to be clamped
    // instead of reaching back before the window.
    d->ZoomToNewRect(now.left() - 30, now.top() + 10, now.left() + 300, now.bottom() - 10);
    EXPECT_EQ(d->window().from, w.from);
    EXPECT_LT(d->window().to, w.to);
}

TEST_F(YtZoomTest, TheHistoryKeepsOneViewPerChangeAndAnOverviewNone) {
    make();
    YAxisSet narrow = d->getTYAchse(1).getYAxisSet();
    narrow.lower = 60;
    narrow.upper = 80;
    // Set on the axis itself, which keeps no view, so the one view counted below comes from
    // AutoY().
    d->getTYAchse(1).setYAxisSet(narrow);
    d->AutoY();
    const double main = narrow.main;
    // With a main interval of 20 this is 0..20: 10 / 20 rounds down to 0 and 18 / 20 rounds up to
    // 1.
    const auto data = std::make_pair(std::floor(10 / main) * main, std::ceil(18 / main) * main);
    EXPECT_EQ(bounds(1), data) << "values 10..18 rounded outwards";
    EXPECT_EQ(d->YBackupStack().count(), 1);
    d->AutoY();
    EXPECT_EQ(d->YBackupStack().count(), 1) << "nothing changed, nothing kept";

    // Replacing the host deletes the first diagram; d is invalid until make() sets it again.
    host = std::make_unique<QWidget>();
    host->resize(1000, 700);
    make<OverviewLike>();
    // The same narrowed axis and a narrowed window, so that AutoY() and AutoX() both really change
    // something and would have a view to keep.
    d->getTYAchse(1).setYAxisSet(narrow);
    d->setAbzissen(kZoomT0 + 400, kZoomT0 + 500);
    d->AutoY();
    d->AutoX();
    EXPECT_EQ(bounds(1), data);
    EXPECT_EQ(d->window(), (TimeWindow{kZoomT0, kZoomT0 + 1000}));
    EXPECT_FALSE(d->CouldRecallY());
    EXPECT_FALSE(d->CouldRecallX());
}

TEST_F(YtZoomTest, ALastViewInTheOtherTimeScaleTakesTheWindowFromTheData) {
    make();
    d->setAbzissen(kZoomT0 + 200, kZoomT0 + 300);
    // Keeps the absolute view 200..300 by hand; SetXAxisSet() below adds none, as the count of 1
    // shows.
    d->PushX(d->getXAxisSet());
    XAxisSet relative = d->getXAxisSet();
    relative.relative = true;
    d->SetXAxisSet(relative);
    ASSERT_TRUE(d->getAchseRelativ());
    ASSERT_EQ(d->XBackupStack().count(), 1);
    commands.clear();
    // The kept view is in absolute times while the diagram now shows relative ones. The scale is
    // switched back, but the window becomes the whole data range, not the kept 200..300.
    d->RecallX();
    EXPECT_FALSE(d->getAchseRelativ());
    EXPECT_EQ(d->window(), (TimeWindow{kZoomT0, kZoomT0 + 1000})) << "AutoX made the window";
    EXPECT_FALSE(d->CouldRecallX()) << "AutoX kept no view";
    // A single event for the recall; the switch to relative times through SetXAxisSet() raised
    // none.
    EXPECT_EQ(zeroBasedEvents, std::vector<bool>{false});
    EXPECT_EQ(xChanged, 1);
    EXPECT_EQ(commands.back(), std::make_tuple(2, kZoomT0, kZoomT0 + 1000));
}

TEST_F(YtZoomTest, SmartZoomOnShowsAbsoluteTimesAndOffSwitchesTheCursorOn) {
    make();
    // Relative times and a hidden cursor are set up first, so that each effect of the two switches
    // shows. Switching on must leave the cursor hidden; only switching off brings it back.
    d->SetXAchseRelativ(true);
    d->SetMarkerAn(false);
    d->SetSmartZoom(true);
    EXPECT_TRUE(d->GetSmartZoom());
    EXPECT_FALSE(d->getAchseRelativ());
    EXPECT_FALSE(d->dataCursorOn());
    d->SetSmartZoom(false);
    EXPECT_FALSE(d->GetSmartZoom());
    EXPECT_TRUE(d->dataCursorOn());
}

TEST_F(YtZoomTest, TheScalingDialogsOkSetsTheAxesAndTheWindowKeepingOneViewEach) {
    make();
    script.ok = true;
    YAxisSet axis1 = d->getTYAchse(1).getYAxisSet();
    axis1.lower = 5;
    axis1.upper = 25;
    // Index 0 is value axis 1. Axis 3 has no scripted answer and comes back unchanged.
    script.answerAxes[0] = axis1;
    XAxisSet time = d->getXAxisSet();
    time.start = kZoomT0 + 100;
    time.end = kZoomT0 + 500;
    script.answerTime = time;
    d->WMGetAchsen(2);

    EXPECT_EQ(script.made, 1);
    EXPECT_EQ(script.page, 2);
    EXPECT_EQ(script.given.size(), 2u) << "the used axes only";
    EXPECT_TRUE(script.given.count(0) && script.given.count(2));
    ASSERT_NE(d->screen(), nullptr);
    // The whole dialog, at the size the fake reports, must lie within the usable part of the
    // screen.
    EXPECT_TRUE(d->screen()->availableGeometry().contains(QRect(script.place, QSize(300, 200))));
    EXPECT_EQ(bounds(1), std::make_pair(5.0, 25.0));
    EXPECT_EQ(d->window(), (TimeWindow{kZoomT0 + 100, kZoomT0 + 500}));
    // One OK is one step in each history, although two axes were handed to the dialog.
    EXPECT_EQ(d->XBackupStack().count(), 1);
    EXPECT_EQ(d->YBackupStack().count(), 1);
    // Comparing the full list also proves that the window was reported once, with no intermediate
    // window.
    EXPECT_EQ(windows, (std::vector<TimeWindow>{{kZoomT0 + 100, kZoomT0 + 500}}));
    EXPECT_EQ(commands,
              (std::vector<std::tuple<int, std::int32_t, std::int32_t>>{{2, kZoomT0 + 100, kZoomT0 + 500}}));
    EXPECT_EQ(xChanged, 1);
    EXPECT_TRUE(zeroBasedEvents.empty());
}

TEST_F(YtZoomTest, TheScalingDialogsRelativeSwitchKeepsTheWindowAndClearsTheKeepByte) {
    make();
    script.ok = true;
    XAxisSet time = d->getXAxisSet();
    time.relative = true;
    // Set to a non-zero value so that the check below can tell that it was cleared.
    time.keepWindow = 1;
    script.answerTime = time;
    d->WMGetAchsen(3);

    const XAxisSet now = d->getXAxisSet();
    EXPECT_TRUE(now.relative);
    EXPECT_EQ(now.keepWindow, 0);
    // The samples span 1000 s from kZoomT0, which becomes 0..1000 when counted from the first one.
    EXPECT_EQ(d->window(), (TimeWindow{0, 1000})) << "the data in relative times";
    EXPECT_EQ(zeroBasedEvents, std::vector<bool>{true});
    EXPECT_TRUE(windows.empty()) << "no time-window event across a switch";
    EXPECT_EQ(xChanged, 1);
    EXPECT_EQ(d->XBackupStack().count(), 1);
    // An ordinary change afterwards must be reported again; otherwise the suppression during the
    // switch would have outlasted it.
    d->setAbzissen(100, 200);
    EXPECT_EQ(windows.size(), 1u) << "the event flag is set again";
}

TEST_F(YtZoomTest, TheScalingDialogsCancelChangesNothing) {
    make();
    script.ok = false;
    YAxisSet axis1 = d->getTYAchse(1).getYAxisSet();
    axis1.upper = 30;
    // The answer differs from the current axis on purpose: if the dialog's values were read after
    // a cancel, the upper bound would become 30.
    script.answerAxes[0] = axis1;
    const XAxisSet before = d->getXAxisSet();
    d->WMGetAchsen(0);
    EXPECT_EQ(script.made, 1);
    EXPECT_EQ(d->getXAxisSet(), before);
    EXPECT_EQ(bounds(1), std::make_pair(0.0, 100.0));
    EXPECT_FALSE(d->CouldRecallX());
    EXPECT_FALSE(d->CouldRecallY());
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(xChanged, 0);
}

TEST_F(YtZoomTest, DoubleClicksWalkTheZoomLadderAndOpenTheScalingDialogOnAnAxis) {
    make();
    // The ladder steps are tested with smart zoom on, which also means absolute times.
    d->SetSmartZoom(true);
    const QPoint middle = d->plotRect().center();
    doubleClick(d, middle, Qt::LeftButton);
    EXPECT_EQ(d->window().to - d->window().from, 600) << "1000 s in: 10 minutes";
    // The window starts on a full ten minutes, not at the clicked time minus half the width.
    EXPECT_EQ(d->window().from % 600, 0);
    paint();
    // The right button goes the other way: from 600 s the next wider step is 3600 s, not the 1000
    // s the test began with.
    doubleClick(d, d->plotRect().center(), Qt::RightButton);
    EXPECT_EQ(d->window().to - d->window().from, 3600) << "out: one hour";
    EXPECT_EQ(d->XBackupStack().count(), 2);

    paint();
    const QRect timeAxis = d->timeAxis().rect();
    doubleClick(d, timeAxis.center());
    EXPECT_EQ(script.made, 0) << "the dialog is posted, not opened at once";
    // Runs the posted request; without it the dialog would not have been made yet.
    QApplication::processEvents();
    EXPECT_EQ(script.made, 1);
    // Page 3 is the time axis; the value axes use their zero-based index, so axis 3 below opens
    // page 2.
    EXPECT_EQ(script.page, 3);
    doubleClick(d, d->getTYAchse(3).rect().center());
    QApplication::processEvents();
    EXPECT_EQ(script.page, 2);
}

TEST_F(YtZoomTest, AnUnusedAxisOpensNoDialog) {
    // The second line goes on axis 2 here, so that this axis is in use and has a band to click at
    // the first paint.
    make(2);
    const QRect axis2 = d->getTYAchse(2).rect();
    ASSERT_FALSE(axis2.isEmpty());
    lines.line(1)->setAchse(d->Diahandle, 3);  // axis 2 unused; its band is the last paint's
    doubleClick(d, axis2.center());
    QApplication::processEvents();
    EXPECT_EQ(script.made, 0);
    // The counter-check: a used axis still opens its page, so the silence above was due to axis 2
    // being unused.
    doubleClick(d, d->getTYAchse(1).rect().center());
    QApplication::processEvents();
    EXPECT_EQ(script.page, 0);
}

TEST_F(YtZoomTest, AClickOnAValueAxisPutsTheGridOnItAndAClosedSystemIgnoresEveryPress) {
    ScopedAccounts accounts;
    make();
    ASSERT_NE(accounts.accounts, nullptr);
    // With the system closed, clicks, drags, double clicks and the direct GetAchsen() call are
    // tried in turn, and none may change the view or open a dialog.
    accounts.accounts->open = false;
    const QRect axis3 = d->getTYAchse(3).rect();
    press(d, axis3.center());
    release(d, axis3.center());
    EXPECT_EQ(d->GridAchse(), 1);
    const QRect plot = d->plotRect();
    drag(d, plot.topLeft() + QPoint(50, 50), plot.center());
    EXPECT_EQ(d->window(), (TimeWindow{kZoomT0, kZoomT0 + 1000}));
    EXPECT_FALSE(d->zoomDragging());
    doubleClick(d, d->timeAxis().rect().center());
    d->GetAchsen(3);
    // Needed before the check, since the dialog is opened by a posted event and made would be 0
    // here in any case.
    QApplication::processEvents();
    EXPECT_EQ(script.made, 0);

    accounts.accounts->open = true;
    // The same click as before, now accepted, which shows that the closed system alone had blocked
    // it.
    press(d, axis3.center());
    release(d, axis3.center());
    EXPECT_EQ(d->GridAchse(), 3);
}

TEST_F(YtZoomTest, TheZoomRectangleIsThePictureInvertedWhileDraggedAndGoneAfterRelease) {
    make();
    const QRect plot = d->plotRect();
    // Around the curves (values 10..19).
    const QPoint from(plot.left() + 100, d->getTYAchse(1).core().row(25));
    // The value 25 lies above 5 on the screen, so from is the top left corner and to the bottom
    // right one.
    const QPoint to(plot.left() + 400, d->getTYAchse(1).core().row(5));
    const int renders = d->renderCount();
    press(d, from);
    // Stops half way first. That point was a corner of the first rectangle and is checked below as
    // mid, so a frame left behind by the earlier move would be found.
    moveTo(d, (from + to) / 2, Qt::LeftButton);
    moveTo(d, to, Qt::LeftButton);
    const QImage shown = paint();
    const QImage& picture = d->plotImage();
    EXPECT_EQ(d->renderCount(), renders) << "a drag renders no curves";
    ASSERT_EQ(d->zoomFrame(), QRect(from, to));
    const QPoint mid = (from + to) / 2;
    const QPoint edges[] = {
        {mid.x(), from.y()}, {mid.x(), to.y()}, {from.x(), mid.y()}, {to.x(), mid.y()}, from, to};
    // The frame inverts the red, green and blue bits of the picture under it; the mask leaves the
    // unused top byte out of the comparison.
    for (const QPoint& p : edges)
        EXPECT_EQ(shown.pixel(p) & 0xFFFFFF, (picture.pixel(p) ^ 0xFFFFFF) & 0xFFFFFF)
            << p.x() << "," << p.y();
    // The inside and the pixels just outside the left and bottom edges are untouched, so the frame
    // is one pixel wide and not filled.
    for (const QPoint& p : {mid, QPoint(from.x() - 1, mid.y()), QPoint(mid.x(), to.y() + 1)})
        EXPECT_EQ(shown.pixel(p), picture.pixel(p)) << p.x() << "," << p.y();
    dialogs_test::saveScreenshot(host.get(), QStringLiteral("yt_zoom_rectangle_dragged"));

    release(d, to);
    EXPECT_FALSE(d->zoomFrame());
    const QImage after = paint();
    // Compared with the picture rendered after the zoom, not with the one shown during the drag.
    EXPECT_EQ(after.pixel(mid.x(), from.y()), d->plotImage().pixel(mid.x(), from.y()));
    EXPECT_NE(d->window(), (TimeWindow{kZoomT0, kZoomT0 + 1000}));
    dialogs_test::saveScreenshot(host.get(), QStringLiteral("yt_zoom_after_release"));
}

TEST_F(YtZoomTest, ThePopupMenuAndTheStatisticsDiagramCommand) {
    make();
    QMenu menu;
    auto items = preparedMenu(menu, {150, 152, 151, 162, 55, 59});
    EXPECT_FALSE(items[150]->isEnabled());
    EXPECT_FALSE(items[150]->isVisible());
    EXPECT_FALSE(items[152]->isEnabled());
    EXPECT_TRUE(items[151]->isEnabled());
    EXPECT_TRUE(items[151]->isChecked());
    EXPECT_TRUE(items[59]->isEnabled()) << "the base's rule";
    EXPECT_FALSE(items[55]->isChecked());

    // The same tag opens and closes: the diagram's current state decides whether command 0 or
    // command 1 is sent.
    d->HandlePopupMenuBefehl(55);
    EXPECT_EQ(commands.back(), std::make_tuple(0, kZoomT0, kZoomT0 + 1000)) << "opened for the window";
    EXPECT_TRUE(statistics);
    // A fresh menu, so the check mark must come from the statistics state and not from an earlier
    // preparation.
    QMenu again;
    EXPECT_TRUE(preparedMenu(again, {55})[55]->isChecked());
    d->HandlePopupMenuBefehl(55);
    EXPECT_EQ(commands.back(), std::make_tuple(1, -1, -1)) << "closed";
    EXPECT_FALSE(statistics);
    const std::size_t count = commands.size();
    d->HandlePopupMenuBefehl(54);
    EXPECT_EQ(commands.size(), count) << "other tags are the manager's";
}

// The items a running measurement greys say so in their tool tip, and only while it runs.
TEST_F(YtZoomTest, ItemsGreyedByTheMeasurementSaySo) {
    make();
    const QString notNow = foundation::text::GetText(0, QStringLiteral("StResNotWhileMeasuring"));
    // An empty text would make the tool tip comparisons below meaningless.
    ASSERT_FALSE(notNow.isEmpty());
    QMenu menu;
    auto items = preparedMenu(menu, {151, 162, 53});
    EXPECT_NE(items[162]->toolTip(), notNow);
    d->StartMessung();
    // The first round takes the cursor as StartMessung() leaves it, the second switches it on; the
    // greyed items and their reason must be the same in both.
    for (bool cursorOn : {false, true}) {
        SCOPED_TRACE(cursorOn);
        if (cursorOn)
            d->SetMarkerAn(true);
        d->Preparepopup(menu);
        EXPECT_TRUE(menu.toolTipsVisible());
        for (int tag : {162, 53}) {
            EXPECT_FALSE(items[tag]->isEnabled()) << tag;
            EXPECT_EQ(items[tag]->toolTip(), notNow) << tag;
        }
        EXPECT_TRUE(items[151]->isEnabled());
        EXPECT_NE(items[151]->toolTip(), notNow);
    }
    d->BeendeMessung();
    // The same actions are prepared again, so the reason has to be removed from them and not
    // merely left unset.
    d->Preparepopup(menu);
    EXPECT_NE(items[162]->toolTip(), notNow);
    EXPECT_NE(items[53]->toolTip(), notNow);
}

TEST_F(YtZoomTest, HintsNameTheAxisAndThePlotAndNothingElsewhere) {
    make();
    using foundation::text::GetText;
    const QString axisHint = GetText(1072, QStringLiteral("StResDiagAchse"));
    const QString plotHint = GetText(1073, QStringLiteral("StResDiaFlaeche"));
    ASSERT_FALSE(axisHint.isEmpty());
    // The two texts must differ, or the checks below could not tell an axis from the plot.
    ASSERT_NE(axisHint, plotHint);
    EXPECT_EQ(d->GetHint(d->getTYAchse(1).rect().center()), axisHint);
    EXPECT_EQ(d->GetHint(d->timeAxis().rect().center()), axisHint);
    EXPECT_EQ(d->GetHint(d->plotRect().center()), plotHint);
    // Four pixels from the right edge is neither axis nor plot, so the hint is empty.
    EXPECT_EQ(d->GetHint(QPoint(d->width() - 4, d->plotRect().center().y())), QString());
    moveTo(d, d->plotRect().center());
    EXPECT_EQ(d->toolTip(), plotHint);
    // The pointer is over an axis, but the held button marks a drag and the tool tip keeps the
    // plot's text.
    moveTo(d, d->getTYAchse(1).rect().center(), Qt::LeftButton);
    EXPECT_EQ(d->toolTip(), plotHint) << "no new hint while a button is held";
}

}  // namespace
