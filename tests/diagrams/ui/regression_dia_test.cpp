// The regression diagram: the fit between its two cursor bars, the values and the rated slope under
// the plot, the bars' snapping and default places, its pixels, its stored tail, its pop-up menu, the
// title bar's class choice, the two choice dialogs and its printout.
#include "diagrams/ui/regression_dia.h"
#include "../line_fixture_list.h"
#include "dia_ui_support.h"
#include "diagrams/ui/dia_factory.h"
#include "diagrams/ui/dia_scroll.h"
#include "diagrams/ui/marker_panel.h"
#include "diagrams/ui/multi_dia.h"
#include "diagrams/ui/plot_targets.h"
#include "diagrams/ui/regression_dialogs.h"
#include "diagrams/yt/legend_layout.h"
#include "diagrams/yt/regression_record.h"
#include "diagrams/yt/slope_rating.h"
#include "foundation/app/message_recorder.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/text/lang.h"
#include "foundation/time/markers.h"
#include "foundation/time/rlm.h"
#include "measuring/line/value_record.h"
#include "measuring/services.h"
#include "reports/print/ui/my_vpe.h"

#include <QApplication>
#include <QBuffer>
#include <QListWidget>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

using namespace diagrams;
using namespace diagrams::ui;
using namespace diagrams_test;
using foundation::text::GetText;
using measuring::line::TDLine;

// Samples, cursor times and window edges are offsets from this base. It is 400 * 86400 =
// 34,560,000 s, so both the negative offsets and the longest one, 101000 s, stay well inside 32
// bits.
constexpr std::int32_t kRegT0 = 400 * 86400;

// Compares exactly, without tolerance, so a pixel blended at an antialiased edge does not count as
// the colour.
bool isColour(const QImage& image, int x, int y, QColor colour) {
    return QColor(image.pixel(x, y)) == colour;
}

// Fixture for one regression diagram in an 800 x 500 host window. A test loads samples and shows
// the diagram with setUpDiagram, places the two bars with setCursorTimes and then calls paint. The
// paint works out the fit and the texts that results() hands back, so results are read only after
// it.
class RegressionDiaTest : public DiagramUiTest {
protected:
    void SetUp() override {
        DiagramUiTest::SetUp();
        installPrintPlotTarget();
        registerYtDiagram();
        registerRegressionDiagram();
        // Only unit 3 has a name here, and SetUp gives the line that unit. This is where the "
        // DEGC" in the expected value and slope texts comes from.
        measuring::services().unitName = [](std::int32_t unit) {
            return unit == 3 ? QStringLiteral("DEGC") : QString();
        };
        host = std::make_unique<QWidget>();
        host->resize(800, 500);
        // The host owns the diagram as its Qt parent, so the fixture keeps a plain pointer and
        // never deletes it.
        d = new tRegressionsDia(host.get());
        // The range is set before the line is built on the record, which was made from this
        // channel.
        exactChannel.low = 0.0f;
        exactChannel.high = 65520.0f;
        exact = std::make_unique<TDLine>(&exactRecord);
        line()->setEinheit(3);
        // The low byte is red: 0x000080 gives the QColor(128, 0, 0) that the colour test looks
        // for.
        line()->SetFarbe(0x000080);  // maroon
    }
    // The host goes first and takes the diagram with it while the line that the diagram shows
    // still exists; only then is the line freed. Creation indexes 0 and 6 are cleared afterwards,
    // so no registration stays behind for a later test.
    void TearDown() override {
        host.reset();
        exact.reset();
        registerDiagramKind(0, nullptr);
        registerDiagramKind(6, nullptr);
        DiagramUiTest::TearDown();
    }
    // A line whose stored words are its values, so that whole values are kept exactly.
    TDLine* line() { return exact.get(); }
    // The line with the samples, shown in a window from..to that fills the host.
    void setUpDiagram(const std::vector<std::pair<std::int32_t, double>>& samples, std::int32_t from,
                      std::int32_t to) {
        // Samples are added to what the line already holds. A test that calls this twice has to
        // empty the line in between.
        for (const auto& [t, v] : samples)
            loadSample(*line(), kRegT0 + t, v);
        // The line already has its samples when it is added, and the addition is bracketed by the
        // Init and Done calls.
        d->InitAddALine();
        d->AddALine(line());
        d->DoneAddALine();
        host->show();
        // A repaint paints at once only in an exposed window, as on the screen.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(host.get()));
        d->SetisVisible(true);
        d->SetBounds(0, 0, 800, 500);
        d->setAbzissen(kRegT0 + from, kRegT0 + to);
        // The range 0 to 10 fits the small sample values only. Tests with larger values call AutoY
        // before the curve's pixels matter.
        d->setordinaten(1, 0, 10);
    }
    // Two paints: the first makes the panels, the second shows them.
    QImage paint() {
        d->grab();
        return d->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // Builds the text the value panel should show: date and time, a colon and two blanks, the
    // number with the line's own count of decimals, and the unit. Taking the decimals from the
    // line keeps the expectation right if the line's resolution changes.
    QString valueAt(std::int32_t t, double value) {
        return foundation::time::rlm().ReturnDateTimeString(kRegT0 + t) + QStringLiteral(":  ") +
               QString::number(value, 'f', TDLineView(*line()).getNkStellen()) + QStringLiteral(" DEGC");
    }
    QStringList print(const QString& pdf) {
        return printedDump([this](reports::print::tMyVPE&) { d->PrintOrPreview(false); }, pdf);
    }

    FixtureLines lines{3};
    measuring::testing::FakeChannel exactChannel;
    // Declared after the channel it is made from and before the line that takes its address.
    // Members are built in this order and destroyed in the reverse one, so the line never outlives
    // its record.
    measuring::TKanalRecord exactRecord = measuring::testing::deviceRecord(exactChannel, 6, 1);
    std::unique_ptr<TDLine> exact;
    std::unique_ptr<QWidget> host;
    // Valid from SetUp until host.reset() in TearDown, which deletes it.
    tRegressionsDia* d = nullptr;
};

// A fresh diagram has no cursor times at all; the first paint with a line puts the bars at their
// default places. It also counts as saved until a line is added.
TEST_F(RegressionDiaTest, StartsAsKindSevenWithoutLegendOverviewOrCursorTimes) {
    EXPECT_EQ(d->Kennung(), kind::kRegression);
    EXPECT_FALSE(d->ShouldShowLegende);
    EXPECT_FALSE(d->ShouldShowOverView);
    EXPECT_EQ(d->leftTime(), foundation::time::kInvalidTime);
    EXPECT_EQ(d->rightTime(), foundation::time::kInvalidTime);
    EXPECT_EQ(d->fatClass(), 0);
    EXPECT_EQ(d->GetHbText(), StandardHeaderText(kind::kRegression));
    EXPECT_FALSE(d->NeedToSave());
    // The creation index 6 is not the kind number that Kennung returns. Without a parent widget
    // the unique_ptr is the only owner.
    std::unique_ptr<TDiaWithTop> made(createDiagram(6, nullptr));
    EXPECT_NE(dynamic_cast<tRegressionsDia*>(made.get()), nullptr) << "creation index 6";
    d->AddALine(line());
    EXPECT_EQ(d->regressionLine(), line());
    EXPECT_TRUE(d->NeedToSave());
}

// 1.0, 2.0, 3.0 at 0, 10 and 20 s: slope 0.1 and a fit from 1.0 to 3.0, also when the first sample is a
// marker and the fit's first valid sample lies 10 s after the earlier cursor.
TEST_F(RegressionDiaTest, FitsTheIntervalWithAndWithoutAMarkerAtItsStart) {
    // Both rounds use the same diagram and line, so each one starts by emptying the line and ends
    // by taking it out of the diagram again.
    for (const bool marker : {false, true}) {
        SCOPED_TRACE(marker);
        line()->Deldaten();
        setUpDiagram({{0, marker ? foundation::time::kPumpStop : 1.0}, {10, 2.0}, {20, 3.0}}, -100, 120);
        // The first argument is the left bar's time, the second the right bar's. Here the left bar
        // is the later one, and the fit and the texts must still run from the earlier time to the
        // later.
        d->setCursorTimes(kRegT0 + 20, kRegT0);  // the right bar left of the left one
        // Cleared after the bars are placed, so the flag checked at the end of the round can only
        // come from the paint.
        d->SetNTS(false);
        paint();
        const auto& r = d->results();
        ASSERT_TRUE(r.slopeShown);
        // With the marker only 2.0 at 10 s and 3.0 at 20 s are valid. The slope is still 0.1, and
        // the fit is extended back to the cursor: 2.0 - 0.1 * 10 = 1.0. Both rounds therefore
        // expect the same two ends.
        EXPECT_NEAR(r.fitStart, 1.0, 1e-9);
        EXPECT_NEAR(r.fitEnd, 3.0, 1e-9);
        EXPECT_EQ(r.slopeText,
                  GetText(1297, QStringLiteral("StResSteigung")) + QStringLiteral(" 0.1000 DEGC/s"));
        EXPECT_EQ(r.ratingText, GetText(1299, QStringLiteral("StResAusserhalb")) + QLatin1Char(' ') +
                                    GetText(0, QStringLiteral("StResfc0to25_1")))
            << "0.1 lies above class 0's table";
        EXPECT_EQ(r.values[1], valueAt(20, 3.0)) << "the earlier time first";
        // A marker is a stored sample but not a measured value, so its time is shown with dashes
        // instead of a number.
        EXPECT_EQ(r.values[0], marker ? foundation::time::rlm().ReturnDateTimeString(kRegT0) + ":  - - -"
                                      : valueAt(0, 1.0));
        EXPECT_TRUE(d->NeedToSave());
        d->deleteALine(line());
    }
}

TEST_F(RegressionDiaTest, EqualTimesOneValidSampleAndValuesBetweenSamples) {
    setUpDiagram({{0, 1.0}, {10, 2.0}, {20, foundation::time::kPumpStop}, {30, 4.0}}, -100, 120);
    // Both bars on one time: the two values only, the diagram unchanged.
    d->setCursorTimes(kRegT0 + 15, kRegT0 + 15);
    // Cleared after the bars are placed, so the check below sees what the paint alone does to the
    // flag.
    d->SetNTS(false);
    paint();
    EXPECT_FALSE(d->results().slopeShown);
    // Values are not interpolated: at 15 s the text shows the 2.0 stored at 10 s, and the marker
    // that follows at 20 s has no influence.
    EXPECT_EQ(d->results().values[0], valueAt(15, 2.0)) << "a time between samples shows the earlier sample";
    EXPECT_EQ(d->results().values[1], d->results().values[0]);
    EXPECT_FALSE(d->NeedToSave());
    // One valid sample (and a marker) between the bars: no slope, but the diagram changed.
    d->setCursorTimes(kRegT0 + 10, kRegT0 + 20);
    paint();
    EXPECT_FALSE(d->results().slopeShown);
    EXPECT_TRUE(d->NeedToSave());
    // Before the first sample there is no value.
    d->setCursorTimes(kRegT0 - 50, kRegT0 + 30);
    paint();
    // 50 s before the base there is no earlier sample to fall back on, so dashes appear even
    // though the other bar stands on a valid value.
    EXPECT_TRUE(d->results().values[0].endsWith(QStringLiteral(":  - - -")));
}

TEST_F(RegressionDiaTest, BarsOutsideTheWindowGoToATenthFromItsEdges) {
    std::vector<std::pair<std::int32_t, double>> samples;
    // One sample every 10 s up to 3000 s, so the expected places 100, 900, 2100 and 2900 s each
    // lie on a sample, and snapping could not shift them.
    for (int s = 0; s <= 300; ++s)
        samples.push_back({10 * s, 1.0 + s % 5});
    setUpDiagram(samples, 0, 1000);
    d->setCursorTimes(foundation::time::kInvalidTime, foundation::time::kInvalidTime);
    paint();
    EXPECT_EQ(d->leftTime(), kRegT0 + 100) << "a missing time";
    EXPECT_EQ(d->rightTime(), kRegT0 + 900);
    // The bars' 100 s and 900 s are now outside the window, which is handled like a missing time.
    // The window is 1000 s long, so a tenth is 100 s: 2000 + 100 and 3000 - 100.
    d->setAbzissen(kRegT0 + 2000, kRegT0 + 3000);
    paint();
    EXPECT_EQ(d->leftTime(), kRegT0 + 2100);
    EXPECT_EQ(d->rightTime(), kRegT0 + 2900);
    const QRect plot = d->plotRect();
    // Pixels per second. cursorColumn turns a time into a column from this factor, the plot's left
    // edge and the time at that edge.
    const double rel = d->timeAxis().getRelationX();
    EXPECT_EQ(d->leftBar()->GetPosition(),
              diagrams::cursorColumn(kRegT0 + 2100, plot.left(), rel, kRegT0 + 2000));
    // The width is a constant of the bar class and does not depend on the zoom, while the height
    // follows the plot.
    EXPECT_EQ(d->leftBar()->width(), TMarkerPanel::barWidth());
    EXPECT_EQ(d->leftBar()->height(), plot.height());
}

TEST_F(RegressionDiaTest, ADraggedBarSnapsToTheNearestSampleAndRepaints) {
    std::vector<std::pair<std::int32_t, double>> samples;
    for (int s = 0; s <= 20; ++s)
        samples.push_back({60 * s, 1.0 + 0.5 * s});
    setUpDiagram(samples, 0, 1200);
    // No cursor times were set, so this paint puts the bars a tenth of the 1200 s from the edges,
    // the right one at 1080 s. It also creates the bar panels, which do not exist before a paint.
    paint();
    d->SetNTS(false);
    TMarkerPanel* bar = d->rightBar();
    ASSERT_NE(bar, nullptr);
    const QRect plot = d->plotRect();
    const double rel = d->timeAxis().getRelationX();
    // Counted after the paint above. No further paint() is called in this test, so a higher count
    // later means that the drag itself rendered the plot.
    const int renders = d->renderCount();
    // Dragged 37 pixels left: the column's time snaps to the nearest sample (a whole minute).
    const int from = bar->GetPosition();
    // The mouse positions are relative to the bar. The middle is gripped and only x changes, by 37
    // pixels.
    const QPoint grip(bar->width() / 2, bar->height() / 2);
    drag(bar, grip, grip + QPoint(-37, 0));
    // The reverse of cursorColumn: the distance from the plot's left edge divided by pixels per
    // second gives seconds after the window's start.
    const std::int32_t dropped =
        kRegT0 + static_cast<std::int32_t>(std::lround((from - 37 - plot.left()) / rel));
    // Rounds to the nearest whole minute, since a sample stands on each one. A bar dropped at 1010
    // s gives 1010 / 60 = 16.8, rounded to 17, and so snaps to 1020 s.
    const std::int32_t snapped =
        kRegT0 + 60 * static_cast<std::int32_t>(std::lround((dropped - kRegT0) / 60.0));
    EXPECT_EQ(d->rightTime(), snapped);
    EXPECT_EQ(bar->GetPosition(), diagrams::cursorColumn(snapped, plot.left(), rel, kRegT0))
        << "the bar stands on its sample's column";
    EXPECT_GT(d->renderCount(), renders) << "repainted at once";
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(d->NeedToSave());
    // The dragged bar is still right of the other one, so its time is the later end of the
    // interval.
    EXPECT_EQ(d->results().later, snapped);
}

// A maroon line: its fit is aqua, the cursor segments red and 5 pixels wide on the cursor columns.
TEST_F(RegressionDiaTest, TheFitIsTheComplementaryColourAndTheCursorSegmentsRed) {
    std::vector<std::pair<std::int32_t, double>> samples;
    // A ripple of 0 to 6 on a staircase that rises by 1 every four samples, with values from 20 to
    // 50. The curve therefore keeps leaving the straight fit, and both colours can be found in the
    // image.
    for (int s = 0; s <= 100; ++s)
        samples.push_back({10 * s, 20.0 + s % 7 + s / 4});
    setUpDiagram(samples, 0, 1000);
    // The axis was set to 0 to 10, which would leave all these values outside the plot.
    d->AutoY();
    d->setCursorTimes(kRegT0 + 200, kRegT0 + 800);
    paint();
    const QImage image = d->plotImage();
    const QRect plot = d->plotRect();
    const double rel = d->timeAxis().getRelationX();
    // The expected fit colour is the full aqua (0, 255, 255), not the byte by byte inverse of
    // maroon, which would be (127, 255, 255).
    const QColor aqua(0, 255, 255), red(255, 0, 0), maroon(128, 0, 0);
    // Searches the whole column, because the height at which a curve crosses it depends on the
    // automatic axis range.
    auto columnHas = [&](int x, QColor colour) {
        for (int y = plot.top(); y <= plot.bottom(); ++y)
            if (isColour(image, x, y, colour))
                return true;
        return false;
    };
    // 500 s lies between the bars at 200 s and 800 s, and 100 s lies left of both. The curve runs
    // through both columns, the fit only through the first.
    const int x500 = diagrams::cursorColumn(kRegT0 + 500, plot.left(), rel, kRegT0);
    const int x100 = diagrams::cursorColumn(kRegT0 + 100, plot.left(), rel, kRegT0);
    EXPECT_TRUE(columnHas(x500, aqua)) << "the fit between the bars";
    EXPECT_FALSE(columnHas(x100, aqua)) << "no fit outside them";
    EXPECT_TRUE(columnHas(x100, maroon)) << "the curve itself";
    for (const std::int32_t t : {200, 800}) {
        const int x = diagrams::cursorColumn(kRegT0 + t, plot.left(), rel, kRegT0);
        const int mid = (plot.top() + plot.bottom()) / 2;
        // Offsets -2 to 2 are the five red columns. The columns 4 pixels away must be free of red;
        // those at 3 pixels are left open.
        for (int dx = -2; dx <= 2; ++dx)
            EXPECT_TRUE(isColour(image, x + dx, mid, red)) << t << " " << dx;
        EXPECT_FALSE(isColour(image, x - 4, mid, red));
        EXPECT_FALSE(isColour(image, x + 4, mid, red));
        // Looked at 3 pixels inside the plot's edges, so the frame itself does not decide the
        // result.
        EXPECT_TRUE(isColour(image, x, plot.top() + 3, red)) << "from the axis's upper bound";
        EXPECT_TRUE(isColour(image, x, plot.bottom() - 3, red)) << "down to its lower bound";
    }
    dialogs_test::saveScreenshot(host.get(), QStringLiteral("regression_diagram"));
}

TEST_F(RegressionDiaTest, ASlopeOfFourDecimalsIsRatedByTheChosenClass) {
    // 0.00457 per second: 457 over 100000 s.
    setUpDiagram({{0, 1000.0}, {100000, 1457.0}}, -1000, 101000);
    d->setCursorTimes(kRegT0, kRegT0 + 100000);
    // Takes the place of the modal class dialog. It receives the current class and returns the new
    // one; an empty optional means Cancel. It runs when the mouse is released on the title bar,
    // while class 0 is still set.
    d->chooseFatClass = [](QWidget*, int current) {
        EXPECT_EQ(current, 0);
        return std::optional<int>(2);
    };
    paint();
    // 457 / 100000 = 0.00457, shown with four decimals as 0.0046.
    EXPECT_EQ(d->results().slopeText,
              GetText(1297, QStringLiteral("StResSteigung")) + QStringLiteral(" 0.0046 DEGC/s"));
    EXPECT_EQ(d->results().ratingText, GetText(1298, QStringLiteral("StResKategorie")) +
                                           QStringLiteral(" 4 ") +
                                           GetText(0, QStringLiteral("StResfc0to25_4")));
    tTopPanel* title = d->titleBar();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->caption(), fatClassName(0));
    EXPECT_EQ(title->geometry().left(), d->plotRect().left());
    EXPECT_EQ(title->height(), 20);
    // The two panels share the width: (800 - 6) / 2 = 397. The value panel covers columns 3 to 399
    // and the slope panel 401 to 797, and both start at row 466, which leaves two rows free below
    // them.
    EXPECT_EQ(d->valuePanel()->geometry(), QRect(3, 500 - 34, (800 - 6) / 2, 32));
    EXPECT_EQ(d->slopePanel()->geometry(), QRect((800 - 6) / 2 + 4, 500 - 34, (800 - 6) / 2, 32));
    // Hover raises the title bar, a press lowers it, a move over the diagram flattens it.
    moveTo(title, QPoint(5, 5));
    EXPECT_EQ(title->bevel(), tTopPanel::Bevel::Raised);
    press(title, QPoint(5, 5));
    EXPECT_EQ(title->bevel(), tTopPanel::Bevel::Lowered);
    // Cleared between press and release, so the flag set afterwards shows that the choice takes
    // effect at the release and not at the press.
    d->SetNTS(false);
    release(title, QPoint(5, 5));
    EXPECT_EQ(d->fatClass(), 2);
    EXPECT_EQ(title->caption(), fatClassName(2));
    EXPECT_TRUE(d->NeedToSave());
    moveTo(d, QPoint(400, 200));
    EXPECT_EQ(title->bevel(), tTopPanel::Bevel::None);
    paint();
    // The slope falls into category 4 in this class too. Only the description after the number
    // tells which class's table was used, so the whole text is compared.
    EXPECT_EQ(d->results().ratingText, GetText(1298, QStringLiteral("StResKategorie")) +
                                           QStringLiteral(" 4 ") +
                                           GetText(0, QStringLiteral("StResfc36to100_4")));
    // Cancel in the choice changes nothing.
    d->chooseFatClass = [](QWidget*, int) { return std::optional<int>(); };
    d->SetNTS(false);
    press(title, QPoint(5, 5));
    release(title, QPoint(5, 5));
    EXPECT_EQ(d->fatClass(), 2);
    EXPECT_FALSE(d->NeedToSave());
    // Brings 1000 to 1457 into view for the screenshot; with the axis at 0 to 10 no curve would be
    // visible.
    d->AutoY();
    paint();
    dialogs_test::saveScreenshot(host.get(), QStringLiteral("regression_diagram_rated"));
}

TEST_F(RegressionDiaTest, OnlyTheViewCommandsOfThePopupMenuKeepTheirState) {
    setUpDiagram({{0, 1.0}, {10, 2.0}}, -100, 120);
    // A plain diagram with the same line is the yardstick for the commands that keep their state.
    // It has the host as parent but lives on the stack: it is destroyed when the test ends, before
    // TearDown deletes the host, and so is not deleted twice.
    TDiag plain(host.get());
    plain.AddALine(line());
    const std::vector<int> tags = {43, 44, 45, 46, 47, 49,  50,  51,  53,
                                   54, 55, 56, 57, 59, 150, 151, 152, 162};
    auto prepared = [&](TDiag& diagram) {
        auto menu = std::make_unique<QMenu>();
        // The command number travels in the action's data. Both menus are filled in the order of
        // tags, so index i means the same command in each.
        for (int tag : tags)
            menu->addAction(QString::number(tag))->setData(tag);
        diagram.Preparepopup(*menu);
        return menu;
    };
    const auto mine = prepared(*d);
    const auto yt = prepared(plain);
    // For these commands the regression diagram must agree with the plain one, whether that
    // enables them or not. The other nine must be disabled in any case.
    const std::set<int> kept = {43, 44, 45, 46, 47, 50, 56, 59, 152};
    for (int i = 0; i < static_cast<int>(tags.size()); ++i) {
        const bool enabled = mine->actions()[i]->isEnabled();
        if (kept.contains(tags[static_cast<std::size_t>(i)]))
            EXPECT_EQ(enabled, yt->actions()[i]->isEnabled()) << tags[static_cast<std::size_t>(i)];
        else
            EXPECT_FALSE(enabled) << tags[static_cast<std::size_t>(i)];
    }
}

TEST_F(RegressionDiaTest, TheStoredTailFollowsTheYtRecordAndACutTailIsReported) {
    setUpDiagram({{0, 1.0}, {10, 2.0}}, -100, 120);
    d->setCursorTimes(kRegT0 + 10, kRegT0);
    d->setFatClass(1);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    d->SaveToFile(out);
    EXPECT_FALSE(d->NeedToSave());
    const QByteArray block = out.data();
    // Nine bytes: two 32-bit times and one byte for the class. The right bar's time is stored
    // first, although setCursorTimes takes the left one first.
    QByteArray tail(9, '\0');
    const std::int32_t right = kRegT0, left = kRegT0 + 10;
    std::memcpy(tail.data(), &right, 4);
    std::memcpy(tail.data() + 4, &left, 4);
    tail[8] = 1;
    EXPECT_EQ(block.right(9), tail) << "right time, left time, class";

    // A block with another tail written by hand loads and writes back byte for byte.
    QByteArray edited = block.left(block.size() - 9);
    // Each field differs from the tail saved above (30, 5 and 2 against 0, 10 and 1), so a value
    // left over from the first diagram would be noticed.
    QByteArray other(9, '\0');
    const std::int32_t r2 = kRegT0 + 30, l2 = kRegT0 + 5;
    std::memcpy(other.data(), &r2, 4);
    std::memcpy(other.data() + 4, &l2, 4);
    other[8] = 2;
    edited += other;
    tRegressionsDia loaded(host.get());
    loaded.AddALine(line());
    {
        QBuffer in(&edited);
        in.open(QIODevice::ReadOnly);
        ASSERT_TRUE(loaded.LoadFromFile(in));
    }
    EXPECT_EQ(loaded.rightTime(), r2);
    EXPECT_EQ(loaded.leftTime(), l2);
    EXPECT_EQ(loaded.fatClass(), 2);
    EXPECT_TRUE(loaded.NeedToSave());
    QBuffer again;
    again.open(QIODevice::WriteOnly);
    loaded.SaveToFile(again);
    EXPECT_EQ(again.data().right(9), other);
    EXPECT_EQ(again.data().size(), edited.size());

    // Cut: the times and the class stay, the damage is reported.
    const foundation::app::MessageRecorder messages;
    // Five of the tail's nine bytes remain: the whole right time and one byte of the left time.
    // The data therefore ends in the middle of the tail, after the Y/t part was read in full.
    QByteArray cut = edited.left(edited.size() - 4);
    QBuffer in(&cut);
    in.open(QIODevice::ReadOnly);
    EXPECT_FALSE(loaded.LoadFromFile(in));
    EXPECT_EQ(messages.texts(foundation::app::MessageKind::Error).size(), 1);
    EXPECT_EQ(loaded.rightTime(), r2);
    EXPECT_EQ(loaded.fatClass(), 2);
}

TEST_F(RegressionDiaTest, TheManagerListKeepsARegressionDiagram) {
    // Declared in this order so that the manager is destroyed first and the window that holds its
    // area last.
    std::unique_ptr<QWidget> owner;
    TDiaScroll* area = nullptr;
    std::unique_ptr<TMultiDia> multi;
    openManager(owner, area, multi);
    owner->show();
    loadSample(*lines.line(0), kRegT0, 1.0);
    loadSample(*lines.line(0), kRegT0 + 10, 2.0);
    auto* made = dynamic_cast<tRegressionsDia*>(multi->AddDia(6, true, false));
    ASSERT_NE(made, nullptr);
    made->InitAddALine();
    made->AddALine(lines.line(0));
    made->DoneAddALine();
    // The left bar has the later time. Each time must come back on its own bar, so storing them
    // sorted would fail the checks below.
    made->setCursorTimes(kRegT0 + 10, kRegT0);
    made->setFatClass(2);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    ASSERT_TRUE(multi->SaveToFile(out));
    QByteArray bytes = out.data();
    // Empties the manager before loading. The pointer made is not used after this; the loaded
    // diagram is looked up anew.
    multi->Neu();
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    ASSERT_TRUE(multi->LoadFromFile(in));
    ASSERT_EQ(multi->GetCount(kind::kRegression), 1);
    tRegressionsDia* back = nullptr;
    // The regression diagram's position among all diagrams is not assumed, so the list is searched
    // until the first match.
    for (int i = 0; i < multi->GetCount(kind::kAll) && !back; ++i)
        back = dynamic_cast<tRegressionsDia*>(multi->GetDia(static_cast<std::int16_t>(i)));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->rightTime(), kRegT0);
    EXPECT_EQ(back->leftTime(), kRegT0 + 10);
    EXPECT_EQ(back->fatClass(), 2);
    QBuffer again;
    again.open(QIODevice::WriteOnly);
    ASSERT_TRUE(multi->SaveToFile(again));
    EXPECT_EQ(again.data(), bytes) << "written back byte for byte";
}

TEST_F(RegressionDiaTest, PrintsBothValuesTheSlopeAndTheCategory) {
    setUpDiagram({{0, 1000.0}, {100000, 1457.0}}, -1000, 101000);
    d->setCursorTimes(kRegT0, kRegT0 + 100000);
    paint();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("regression.pdf"));
    const QStringList dump = print(pdf);
    const QString text = pdfText(pdf);
    // The text tool gives one blank where the document has two.
    const QString words = text.simplified();
    // valueAt puts two blanks after the colon, so the expected text is simplified in the same way
    // as the text read from the PDF.
    EXPECT_TRUE(words.contains(valueAt(0, 1000.0).simplified())) << qPrintable(text);
    EXPECT_TRUE(words.contains(valueAt(100000, 1457.0).simplified()));
    EXPECT_TRUE(text.contains(QStringLiteral("0.0046 DEGC/s")));
    EXPECT_TRUE(text.contains(GetText(1298, QStringLiteral("StResKategorie")) + QStringLiteral(" 4")));
    EXPECT_TRUE(text.contains(fatClassName(0))) << "the title";
    EXPECT_EQ(d->leftTime(), kRegT0) << "printing keeps the screen's cursors";
}

// ---- the two choices --------------------------------------------------------------------------

TEST_F(RegressionDiaTest, ADoubleClickInEitherListClosesWithOkAndTheChoice) {
    d->AddALine(lines.line(2));
    {
        TfrmLinRegSelect dialog;
        dialog.SetApplyDia(nullptr);
        // These are the fixture's three shared lines. The line that the fixture builds directly on
        // its own record is not among them.
        EXPECT_EQ(dialog.list()->count(), 3) << "all lines without a diagram";
        dialog.SetApplyDia(d);
        ASSERT_EQ(dialog.list()->count(), 1);
        EXPECT_EQ(dialog.list()->item(0)->text(), TDLineView(*lines.line(2)).getErstelletext(3));
    }
    // The handler has to be set up before the call that opens the dialog, because that call
    // returns only once the dialog has closed.
    dialogs_test::whenModal([](QWidget* w) {
        auto* dialog = qobject_cast<TfrmLinRegSelect*>(w);
        ASSERT_NE(dialog, nullptr);
        emit dialog->list()->itemDoubleClicked(dialog->list()->item(1));
    });
    EXPECT_EQ(chooseRegressionLine(nullptr), std::optional<TDLine*>(lines.line(1)));
    dialogs_test::whenModal([](QWidget* w) {
        auto* dialog = qobject_cast<TfrmLinRegSelect*>(w);
        // A row is clicked before the dialog is rejected, so the result must be empty although a
        // choice had already been made.
        emit dialog->list()->itemClicked(dialog->list()->item(0));
        dialog->reject();
    });
    EXPECT_EQ(chooseRegressionLine(nullptr), std::nullopt) << "Cancel";

    dialogs_test::whenModal([](QWidget* w) {
        auto* dialog = qobject_cast<TfrmWUDFatSelect*>(w);
        ASSERT_NE(dialog, nullptr);
        // The dialog opens with the class passed in, 1, already selected.
        EXPECT_EQ(dialog->list()->currentRow(), 1);
        EXPECT_EQ(dialog->list()->count(), 3);
        EXPECT_EQ(dialog->list()->item(2)->text(), fatClassName(2));
        emit dialog->list()->itemDoubleClicked(dialog->list()->item(2));
    });
    EXPECT_EQ(openFatClassChoice(nullptr, 1), std::optional<int>(2));
    dialogs_test::whenModal([](QWidget* w) {
        auto* dialog = qobject_cast<TfrmWUDFatSelect*>(w);
        emit dialog->list()->itemClicked(dialog->list()->item(0));
        dialog->reject();
    });
    EXPECT_EQ(openFatClassChoice(nullptr, 1), std::nullopt) << "Cancel";

    // The title bar opens the program's class choice.
    setUpDiagram({{0, 1.0}, {10, 2.0}}, -100, 120);
    // The title bar that is pressed below is created by the paint.
    paint();
    dialogs_test::whenModal([](QWidget* w) {
        auto* dialog = qobject_cast<TfrmWUDFatSelect*>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->list()->currentRow(), 0) << "opened with the current class";
        emit dialog->list()->itemDoubleClicked(dialog->list()->item(1));
    });
    press(d->titleBar(), QPoint(5, 5));
    // The dialog runs inside this call, which returns after the handler's double click, so the new
    // class can be read straight away.
    release(d->titleBar(), QPoint(5, 5));
    EXPECT_EQ(d->fatClass(), 1);
}

}  // namespace
