// The overview of an enlarged Y/t diagram: when it exists, its handle, the band of the host's view
// over its picture (pixel probes), a rectangle dragged in it, its printout and a line destroyed while
// it shows it.
#include "../line_fixture_list.h"
#include "dia_ui_support.h"
#include "diagrams/ui/yt_diag.h"
#include "foundation/controls/speed_buttons.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/services.h"
#include "foundation/text/lang.h"
#include "foundation/util/handles.h"
#include "measuring/line/value_record.h"
#include "platform/message_target.h"
#include "reports/print/ui/my_vpe.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using namespace diagrams;
using namespace diagrams::ui;
using namespace diagrams_test;
using measuring::line::TDLine;

// This is 25,920,000 s, a whole number of days, so the windows and samples below are written as
// small offsets from a day boundary.
constexpr std::int32_t kOverviewT0 = 300 * 86400;
// The band is checked as an XOR of each colour channel with 0x40: white 0xFF becomes 0xBF and
// black 0x00 becomes 0x40. Applying it twice to a pixel gives the old colour back. The mask has no
// alpha bits, so the probes compare the lower 24 bits.
constexpr QRgb kBandXor = 0x404040;

// A Y/t diagram in a 1000 x 700 area with two lines (axes 1 and 3 unless told otherwise), samples
// every 10 s over kOverviewT0 .. +1000, values 10..19, shown over the window +0 .. +1000.
class YtOverviewTest : public DiagramUiTest {
protected:
    // The area stays hidden here; make() shows it once the diagram inside it has its lines and
    // window.
    void SetUp() override {
        DiagramUiTest::SetUp();
        area = std::make_unique<QWidget>();
        area->resize(1000, 700);
    }
    // Deleting the area also deletes the diagram, its child. Deferred deletes wait for an event
    // loop that does not run here, so they are sent by hand while the fixture's lines still exist.
    void TearDown() override {
        area.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DiagramUiTest::TearDown();
    }

public:
    void make(std::uint8_t firstAxis = 1, std::uint8_t secondAxis = 3, bool withData = true) {
        d = new TDiag(area.get());
        d->InitAddALine();
        for (int i = 0; i < 2; ++i) {
            TDLine* line = lines.line(i);
            // The axis is stored in the line under the diagram's handle, so the diagram must exist
            // first. The same line can lie on another axis in another diagram.
            line->setAchse(d->Diahandle, i == 0 ? firstAxis : secondAxis);
            // With withData false the condition fails at s = 0, and the line joins the diagram
            // without a sample.
            for (int s = 0; withData && s <= 100; ++s) {
                loadSample(*line, kOverviewT0 + 10 * s, 10 + i + s % 9);
            }
            d->AddALine(line);
        }
        d->DoneAddALine();
        d->setAbzissen(kOverviewT0, kOverviewT0 + 1000);
        area->show();
        d->show();
    }
    // Covering the whole area is what puts the diagram into the enlarged state; the bounds in
    // shrink() leave a margin and end it.
    void enlarge() { d->SetBounds(0, 0, 1000, 700); }
    void shrink() { d->SetBounds(10, 10, 500, 300); }
    // Grabbing draws the host with its child widgets at once, without waiting for a paint event.
    // RGB32 makes each pixel opaque. Tests index this host image with the overview's own
    // coordinates, which requires the overview to start at the host's top left corner.
    QImage paint() { return d->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // Asks the host afresh each time, because the overview comes and goes with the host's state.
    // The result is null when there is none, and columnOf(), rowOf() and plain() need one.
    TDiag* o() const { return d->overview(); }
    std::pair<double, double> bounds(TDiag& diagram, int axis) {
        return {diagram.getTYAchse(axis).getOrdinata1(), diagram.getTYAchse(axis).getOrdinata2()};
    }
    // The overview's column of a time and row of a value on its axis.
    int columnOf(std::int32_t t) {
        // Seconds since the window's start times pixels per second, rounded to a whole column. At
        // 0.9 pixels per second, for example, +200 s lies 180 columns right of the plot's left
        // edge.
        return o()->plotRect().left() +
               static_cast<int>(std::nearbyint((t - o()->window().from) * o()->timeAxis().getRelationX()));
    }
    // Rows grow downwards, so the height above the axis's lower bound is taken off the bottom row.
    // With a lower bound of 10 and 4 pixels per unit, the value 15 lies 20 rows above the bottom.
    int rowOf(int axis, double v) {
        const TNeueYAchse& a = o()->getTYAchse(axis);
        return o()->plotRect().bottom() -
               static_cast<int>(std::nearbyint((v - a.getOrdinata1()) * a.core().relation()));
    }
    // The overview's own picture at a point (the band is painted over it).
    QRgb plain(QPoint p) { return o()->plotImage().pixel(p); }

    // Declared before the area, so the lines are destroyed after the widgets that show them.
    FixtureLines lines{2};
    std::unique_ptr<QWidget> area;
    // Owned by the area through the Qt parent; this is a plain pointer that dangles once the area
    // is gone.
    TDiag* d = nullptr;
};

// ---- when there is one --------------------------------------------------------------------------

TEST_F(YtOverviewTest, AnOverviewExistsOnlyEnlargedWithDataAndOutsideAMeasurement) {
    struct Case {
        const char* name;
        bool withData;
        // The lambdas reach the fixture through a base class reference, which cannot use protected
        // members even from a test body. That is why the helpers and fields are public.
        std::function<void(YtOverviewTest&)> act;
        bool overview;
        // The wish for an overview is separate from its existence: without data, or after leaving
        // the enlarged state, the wish stays true while overview() is null. Measuring clears both,
        // and the end of the measurement brings both back.
        bool shouldShow;
    };
    const Case cases[] = {
        {"enlarged with data", true, [](YtOverviewTest& t) { t.enlarge(); }, true, true},
        {"switched on while small: nothing, until enlarged", true,
         [](YtOverviewTest& t) {
             t.d->SetOverViewAn(false);
             t.d->SetOverViewAn(true);
             EXPECT_EQ(t.o(), nullptr) << "switched on while small";
             t.enlarge();
         },
         true, true},
        {"switched off while enlarged", true,
         [](YtOverviewTest& t) {
             t.enlarge();
             t.d->SetOverViewAn(false);
         },
         false, false},
        {"lines without data", false, [](YtOverviewTest& t) { t.enlarge(); }, false, true},
        {"measuring", true,
         [](YtOverviewTest& t) {
             t.enlarge();
             t.d->StartMessung();
         },
         false, false},
        {"reading the memories", true,
         [](YtOverviewTest& t) {
             t.enlarge();
             t.d->StartSpLesen();
         },
         false, false},
        {"after the measurement", true,
         [](YtOverviewTest& t) {
             t.enlarge();
             t.d->StartMessung();
             t.d->BeendeMessung();
         },
         true, true},
        {"left the enlarged state", true,
         [](YtOverviewTest& t) {
             t.enlarge();
             t.shrink();
         },
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make(1, 3, c.withData);
        c.act(*this);
        EXPECT_EQ(o() != nullptr, c.overview);
        EXPECT_EQ(d->ShouldShowOverView, c.shouldShow);
        if (o()) {
            EXPECT_TRUE(o()->isVisible());
            // Host and overview must list the same lines, since the overview draws the host's
            // data.
            EXPECT_EQ(o()->GettDLineList(), d->GettDLineList());
        }
        // The host goes before its lines are emptied, and the deferred deletes are sent so that no
        // overview of this case lives on into the next.
        delete d;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The lines are shared by the cases, so the samples must go; otherwise the case without
        // data would find those of the case before it.
        for (int i = 0; i < 2; ++i)
            lines.line(i)->Deldaten();
    }
}

TEST_F(YtOverviewTest, RemovingTheOverviewShowsAHiddenHeaderAgain) {
    make();
    enlarge();
    d->SetShowHeader(false);
    ASSERT_NE(o(), nullptr);
    EXPECT_FALSE(o()->ShowHeader()) << "the header settings go to the overview";
    // A QPointer turns null when its object is destroyed, so it tells the overview's real end from
    // the host merely forgetting it.
    QPointer<TDiag> gone = o();
    shrink();
    EXPECT_TRUE(d->ShowHeader());
    EXPECT_EQ(o(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull()) << "freed when the event loop comes back";
}

TEST_F(YtOverviewTest, HandlesComeFromTheOverviewCounterAndTheHostKeepsItsRegistrations) {
    // A re-executed child sees the counters as the program starts.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child exits with 0 if all three checks hold. Two enlargements must give 500000 and then
    // 500001 while the ordinary counter stands still, which is why its next value is read after
    // make() and compared at the end. In a process where earlier tests had already made overviews,
    // the first number would be higher. The parent does not run the block, so its d stays null.
    EXPECT_EXIT(
        {
            auto ordinary = std::make_unique<TDiag>(area.get());
            make();
            const std::int32_t nextOrdinary = foundation::util::GetActuelDiaHandle();
            enlarge();
            const std::int32_t first = o() ? o()->Diahandle : -1;
            shrink();
            enlarge();
            const std::int32_t second = o() ? o()->Diahandle : -1;
            const bool handles = first == 500000 && second == 500001 &&
                                 foundation::util::GetActuelDiaHandle() == nextOrdinary;
            // The overview's lines lie on the host's axes; freeing it leaves the host's entries.
            const bool axes = o()->GetAchse(*lines.line(1)) == 3 && lines.line(1)->GetAchse(d->Diahandle) == 3;
            shrink();
            const bool kept = lines.line(1)->GetAchse(d->Diahandle) == 3 && lines.assigned(0) == 1;
            // Out at once: the leak check at a normal exit would change the code.
            std::_Exit(handles && axes && kept ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(YtOverviewTest, SettingsGoToTheOverviewAndItsHeaderButtonsActOnTheHost) {
    make();
    enlarge();
    paint();
    ASSERT_NE(o(), nullptr);
    // Each setting is made on the host and read back from the overview.
    d->SetGrid(false);
    d->SetGridColor(0x0000FF);
    d->setTagesWechsel(true);
    d->SetHbText(QStringLiteral("Kessel 3"));
    EXPECT_FALSE(o()->Grid());
    EXPECT_EQ(o()->GridColor(), 0x0000FFu);
    EXPECT_TRUE(o()->dayChangeMarks());
    EXPECT_EQ(o()->GetHbText(), QStringLiteral("Kessel 3"));
    EXPECT_EQ(o()->window(), (TimeWindow{kOverviewT0, kOverviewT0 + 1000})) << "scaled to all data";

    platform::MessageTarget target;
    std::vector<platform::LParam> got;
    target.setHandler(foundation::main_messages::kZoomDiagram, [&got](platform::WParam, platform::LParam l) {
        got.push_back(l);
        return 0;
    });
    // The main message target is shared beyond this test, so the previous handle is kept and put
    // back after the click; the local target ends with the test.
    const platform::TargetHandle saved = platform::mainMessageTarget();
    platform::setMainMessageTarget(target.handle());
    paint();
    ASSERT_TRUE(o()->restoreButton()->isVisibleTo(o()));
    QTest::mouseClick(o()->restoreButton(), Qt::LeftButton);
    // Gives a message that was posted, not sent directly, the chance to arrive before the target
    // is switched back.
    QCoreApplication::processEvents();
    platform::setMainMessageTarget(saved);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], d->Diahandle) << "the restore button restores the host";
}

TEST_F(YtOverviewTest, ALoadedEnlargedDiagramGivesItsAxesToTheOverviewScaledToAllData) {
    make();
    enlarge();
    ASSERT_NE(o(), nullptr);
    // The host gets a main interval of 3 and a view of 12..15, well inside the data. The overview
    // must take over the interval but not the narrow range.
    YAxisSet s = d->getTYAchse(1).getYAxisSet();
    s.main = 3;
    s.lower = 12;
    s.upper = 15;
    d->getTYAchse(1).setYAxisSet(s);
    d->setAbzissen(kOverviewT0 + 100, kOverviewT0 + 200);
    QBuffer stored;
    stored.open(QIODevice::ReadWrite);
    d->SaveToFile(stored);
    // Writing leaves the buffer's position at its end; without the rewind the load would find
    // nothing to read.
    stored.seek(0);
    ASSERT_TRUE(d->LoadFromFile(stored));
    ASSERT_NE(o(), nullptr);
    // The host's intervals, and the range of all data (10..18 on axis 1) rounded outwards to them.
    EXPECT_EQ(o()->getTYAchse(1).getYAxisSet().main, 3);
    const auto [lower, upper] = bounds(*o(), 1);
    EXPECT_EQ(std::fmod(lower, 3.0), 0.0);
    EXPECT_EQ(std::fmod(upper, 3.0), 0.0);
    EXPECT_LE(lower, 10.0);
    EXPECT_GE(upper, 18.0);
    // The data 10..18 rounded outwards to multiples of 3 gives 9..18, a span of 9. The limit of 12
    // leaves room for one more interval at one end, while 6..21 would fail.
    EXPECT_LE(upper - lower, 12.0) << lower << ".." << upper;
    EXPECT_EQ(o()->window(), (TimeWindow{kOverviewT0, kOverviewT0 + 1000}));
    EXPECT_EQ(bounds(*d, 1), std::make_pair(12.0, 15.0)) << "the host keeps its view";
}

// ---- the picture and the band -------------------------------------------------------------------

TEST_F(YtOverviewTest, TheBandMarksTheHostsViewAndMovesWithoutANewOverviewPicture) {
    make();
    enlarge();
    paint();
    ASSERT_NE(o(), nullptr);
    EXPECT_LE(o()->geometry().bottom(), d->plotRect().top()) << "the strip lies above the host's plot";
    EXPECT_GT(o()->plotRect().height(), 20);
    // The count is taken after the first paint, so the first rendering is already in it and a
    // later rise means a new picture.
    const int renders = d->overviewRenderCount();

    d->setAbzissen(kOverviewT0 + 200, kOverviewT0 + 600);
    d->setordinaten(1, 12, 16);
    // The bounds are read back from the axis, so the expected band follows what the host really
    // shows and not the numbers asked for.
    const auto [lower, upper] = bounds(*d, 1);
    QImage shown = paint();
    EXPECT_EQ(d->overviewRenderCount(), renders) << "a new view of the host only moves the band";

    // A QRect made from two points includes both corners. The upper bound gives the top row
    // because rows grow downwards.
    const QRect expected(QPoint(columnOf(kOverviewT0 + 200), rowOf(1, upper)),
                         QPoint(columnOf(kOverviewT0 + 600), rowOf(1, lower)));
    ASSERT_EQ(o()->viewBand(), expected);
    // Probes inside and on the edges show that the area is filled and its borders belong to it. A
    // pixel covered twice would show its plain colour again and fail here.
    for (const QPoint p : {expected.center(), expected.topLeft(), expected.bottomRight(),
                           expected.topLeft() + QPoint(1, 0), QPoint(expected.center().x(), expected.bottom())})
        EXPECT_EQ(shown.pixel(p) & 0xFFFFFF, (plain(p) ^ kBandXor) & 0xFFFFFF) << p.x() << "," << p.y();
    // One pixel further out the picture must be untouched, which catches a band that is one too
    // large.
    for (const QPoint p : {expected.topLeft() - QPoint(1, 1), expected.bottomRight() + QPoint(1, 1),
                           QPoint(expected.left() - 1, expected.center().y())})
        EXPECT_EQ(shown.pixel(p), plain(p)) << "outside " << p.x() << "," << p.y();
    dialogs_test::saveScreenshot(area.get(), QStringLiteral("yt_overview_band"));

    // A host window wholly after the data: no band anywhere on the overview's plot.
    d->setAbzissen(kOverviewT0 + 5000, kOverviewT0 + 6000);
    shown = paint();
    EXPECT_EQ(o()->viewBand(), std::nullopt);
    const QRect plot = o()->plotRect();
    EXPECT_EQ(shown.copy(plot), o()->plotImage().copy(plot));

    // A new line makes the picture anew.
    d->deleteALine(lines.line(1));
    paint();
    EXPECT_GT(d->overviewRenderCount(), renders);
}

TEST_F(YtOverviewTest, WithAllLinesOnAxisTwoTheBandFollowsTheHostsAxisTwo) {
    make(2, 2);
    enlarge();
    paint();
    ASSERT_NE(o(), nullptr);
    d->setordinaten(2, 12, 14);
    const auto [lower, upper] = bounds(*d, 2);
    // Makes sure the band starts above the overview's lower bound; a band over the full height
    // could otherwise pass for one that follows axis 2.
    ASSERT_GT(lower, o()->getTYAchse(2).getOrdinata1());
    const QImage shown = paint();
    const std::optional<QRect> band = o()->viewBand();
    ASSERT_TRUE(band);
    EXPECT_EQ(band->top(), rowOf(2, upper));
    EXPECT_EQ(band->bottom(), rowOf(2, lower));
    EXPECT_EQ(shown.pixel(band->center()) & 0xFFFFFF, (plain(band->center()) ^ kBandXor) & 0xFFFFFF);
}

TEST_F(YtOverviewTest, ARectangleDraggedInTheOverviewSetsOnlyTheHostsTimeWindow) {
    ScopedAccounts accounts;
    make();
    enlarge();
    paint();
    ASSERT_NE(o(), nullptr);
    // Both axes are kept for comparison, since the drag below spans nearly the full height and
    // must still leave the ordinates alone.
    const auto axis1 = bounds(*d, 1);
    const auto axis3 = bounds(*d, 3);
    const QRect plot = o()->plotRect();
    const double perSecond = o()->timeAxis().getRelationX();
    const QPoint from(plot.left() + 100, plot.top() + 2);
    const QPoint to(plot.left() + 400, plot.bottom() - 2);
    // While dragged, the rectangle is drawn over the overview's picture on the host, inverted.
    moveTo(o(), from);
    // Press, move and release are separate calls so that a picture can be taken while the button
    // is down.
    press(o(), from);
    moveTo(o(), to, Qt::LeftButton);
    ASSERT_TRUE(o()->zoomDragging());
    const QImage dragging = paint();
    // A point on the rectangle's top edge, 50 columns into its width of 300 and so away from the
    // corners.
    const QPoint edge(from.x() + 50, from.y());
    EXPECT_EQ(dragging.pixel(edge) & 0xFFFFFF, ~plain(edge) & 0xFFFFFF);
    release(o(), to);
    // Columns are turned back into seconds by dividing: at 0.8 pixels per second, columns 100 and
    // 400 give +125 s and +500 s.
    EXPECT_EQ(d->window().from, kOverviewT0 + std::lround(100 / perSecond));
    EXPECT_EQ(d->window().to, kOverviewT0 + std::lround(400 / perSecond));
    EXPECT_EQ(bounds(*d, 1), axis1);
    EXPECT_EQ(bounds(*d, 3), axis3);
    EXPECT_EQ(o()->window(), (TimeWindow{kOverviewT0, kOverviewT0 + 1000})) << "the overview stays";
    EXPECT_FALSE(o()->CouldRecallX()) << "an overview keeps no history";
    EXPECT_TRUE(d->CouldRecallX());

    // A click does nothing; an axis opens no dialog; the hint comes through the host.
    const TimeWindow now = d->window();
    // A drag of two pixels each way still counts as a click, so the window set by the drag before
    // must stay.
    drag(o(), plot.center(), plot.center() + QPoint(2, 2));
    EXPECT_EQ(d->window(), now);
    EXPECT_EQ(o()->cursorColumn(), -1);
    moveTo(o(), plot.center());
    EXPECT_EQ(d->toolTip(), foundation::text::GetText(1075, QStringLiteral("StResDiaFlaecheOverview")));
}

// ---- paper --------------------------------------------------------------------------------------

TEST_F(YtOverviewTest, TheAutomaticPrintoutPrintsAnInvisibleOverviewAboveThePlotWithItsFrame) {
    make();
    paint();
    d->StartAutoAuswertung();
    // The view is saved before the overview and legend are added; RestoreView() below can
    // therefore take both away again.
    d->BackUpView();
    d->AddOverAndLegende(true, true);
    ASSERT_NE(o(), nullptr) << "made although the diagram is not enlarged";
    EXPECT_FALSE(o()->isVisible());
    reports::print::PrintJob job;
    ASSERT_TRUE(job);
    job->BeginDoc();
    d->PrintOrPreview(false);
    // The dump and the PDF are taken between printing and EndDoc(), while the job still has its
    // page.
    const QStringList dump = job->VPEngine.Dump();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("overview.pdf"));
    ASSERT_TRUE(job->VPEngine.WritePdf(pdf));
    job->EndDoc();
    d->BeendeAutoAuswertung();
    d->RestoreView();
    EXPECT_EQ(o(), nullptr) << "the overview state is back";
    EXPECT_EQ(d->legend(), nullptr);

    // The band's frame: four lines of pen 3 in black, in the strip above the host's plot (the upper
    // part of the page); on the picture of the page the middle of its top edge is black.
    QList<QLine> frame;
    // Matches solid black lines of pen 3 alone, so other lines on the page do not count towards
    // the four.
    const QRegularExpression line(QStringLiteral(R"(LINE (\d+),(\d+)-(\d+),(\d+) pen 3 solid #000000)"));
    for (const QString& entry : dump)
        if (const QRegularExpressionMatch m = line.match(entry); m.hasMatch())
            frame << QLine(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                           m.captured(4).toInt());
    ASSERT_EQ(frame.size(), 4) << qPrintable(dump.join('\n'));
    // The minima start above any page coordinate and the maxima at 0, so the first line sets all
    // four.
    int top = 1 << 30, bottom = 0, left = 1 << 30, right = 0;
    for (const QLine& l : frame) {
        top = std::min({top, l.y1(), l.y2()});
        bottom = std::max({bottom, l.y1(), l.y2()});
        left = std::min({left, l.x1(), l.x2()});
        right = std::max({right, l.x1(), l.x2()});
    }
    EXPECT_LT(top, bottom);
    // The limit is 840 units of 0.1 mm, which is 84 mm from the top of the page.
    EXPECT_LT(bottom, 2100 * 2 / 5) << "the overview prints in the strip at the top";
    const QString png = dir.filePath(QStringLiteral("overview"));
    QProcess pdftoppm;
    pdftoppm.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-png"),
                                                QStringLiteral("-singlefile"), pdf, png});
    // The pdftoppm program must be installed: the wait also fails when the process could not
    // start. With -singlefile the image gets no page number, so its name is the given one plus
    // .png.
    ASSERT_TRUE(pdftoppm.waitForFinished(30000));
    const QImage page(png + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    // 0.1 mm units to pixels at 150 dpi; the darkest pixel near the edge's middle.
    const double perUnit = 150.0 / 254.0;
    const QPoint at(static_cast<int>((left + right) / 2 * perUnit), static_cast<int>(top * perUnit));
    int darkest = 255;
    for (int dy = -3; dy <= 3; ++dy)
        darkest = std::min(darkest, qGray(page.pixel(at.x(), std::clamp(at.y() + dy, 0, page.height() - 1))));
    EXPECT_LT(darkest, 80) << at.x() << "," << at.y();
}

// ---- a line destroyed while the overview shows it -----------------------------------------------

TEST_F(YtOverviewTest, ALineDestroyedWhileTheOverviewShowsItLeavesBoth) {
    make();
    enlarge();
    paint();
    ASSERT_NE(o(), nullptr);
    // Destroying the line must take it out of both lists at once, before the next paint could
    // reach it.
    lines.destroy(1);
    EXPECT_EQ(d->GettDLineList().size(), 1u);
    EXPECT_EQ(o()->GettDLineList().size(), 1u);
    paint();

    // Freed from inside the walk of the next line's destroy notices: the walk goes on over a copy, the
    // overview goes when the event loop comes back.
    QPointer<TDiag> overview = o();
    lines.line(0)->addDestroyNotify(-77, [this](TDLine&) { d->DelOverView(); });
    lines.destroy(0);
    // The host forgets the overview at once, although the object itself waits for the deferred
    // delete below.
    EXPECT_EQ(o(), nullptr);
    EXPECT_TRUE(d->GettDLineList().empty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(overview.isNull());
    // The host must still paint with no lines and no overview left.
    paint();
}

// The settings dialog's backup of the lines reaches the overview: what the dialog changed there is
// put back on Cancel, and the backup goes from both when the dialog ends.
TEST_F(YtOverviewTest, TheLineListBackupOfTheHostReachesItsOverview) {
    make();
    enlarge();
    ASSERT_NE(o(), nullptr);
    d->BackUpLineList();
    EXPECT_TRUE(d->backupValid());
    EXPECT_TRUE(o()->backupValid());

    // Empties the overview's list directly, so the two lines found there afterwards can only come
    // from the restore called on the host.
    o()->FreeListe();
    ASSERT_TRUE(o()->GettDLineList().empty());
    d->restoreBackUpLines();
    EXPECT_EQ(o()->GettDLineList().size(), 2u);

    d->destroyBackUp();
    EXPECT_FALSE(d->backupValid());
    EXPECT_FALSE(o()->backupValid());
    paint();
}

}  // namespace
