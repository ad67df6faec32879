// The Y/t diagram as a window: its layout on a picture, the live following of new samples drawn into
// its cached picture, the local buttons and its printout.
#include "yt_diag_fixture.h"
#include "foundation/app/global_notify.h"
#include "foundation/controls/speed_buttons.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/text/lang.h"
#include "foundation/time/rlm.h"
#include "measuring/line/value_record.h"
#include "reports/print/ui/my_vpe.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>

#include <thread>

namespace {

using namespace diagrams;
using namespace diagrams::ui;
using namespace diagrams_test;
using measuring::line::TWertRecord;

// Two lines with different units sit on axes 1 and 3, so axis 2 stays empty between them. The
// samples run one a minute from an hour before midnight to an hour after, 121 per line, and the
// values stay in separate ranges (20 to 26 and 66 to 70). The checks then read colours from one
// rendered picture, at places the diagram itself reports.
TEST_F(YtDiagTest, LaysOutAxisOneOutermostBothUnitsAndTheDayMark) {
    TDiag d;
    d.resize(800, 400);
    TDLine* a = lines.line(0);
    TDLine* b = lines.line(1);
    a->setEinheit(3);
    b->setEinheit(5);
    a->SetFarbe(0x0000FF);
    b->SetFarbe(0xFF0000);
    // A line keeps its axis per diagram, found by the diagram's handle, so the choice is made
    // before the line is added.
    a->setAchse(d.Diahandle, 1);
    b->setAchse(d.Diahandle, 3);
    for (int i = 0; i <= 120; ++i) {
        loadSample(*a, kYtT0 - 3600 + 60 * i, 20 + i % 7);
        loadSample(*b, kYtT0 - 3600 + 60 * i, 70 - i % 5);
    }
    d.InitAddALine();
    d.AddALine(a);
    d.AddALine(b);
    d.DoneAddALine();
    d.setTagesWechsel(true);
    d.setAbzissen(kYtT0 - 3600, kYtT0 + 3600);
    const QImage image = d.renderImage();
    dialogs_test::saveScreenshot(&d, QStringLiteral("yt_two_axes"));

    std::array<bool, 3> used{};
    int last = 0;
    d.BelegeAchsen(used, last);
    // BelegeAchsen marks the axes that have lines and gives the highest used number. With axes 1
    // and 3 in use that is 3, although only two axes are used, and the empty axis 2 reports -1 as
    // its unit.
    EXPECT_EQ(used, (std::array<bool, 3>{true, false, true}));
    EXPECT_EQ(last, 3);
    EXPECT_EQ(d.getDimension(2), -1);
    EXPECT_EQ(d.getDimension(1), 3);
    const int axis1 = d.getTYAchse(1).core().axisX();
    const int axis3 = d.getTYAchse(3).core().axisX();
    EXPECT_LT(axis1, axis3) << "axis 1 is the outermost band";
    EXPECT_LE(axis3, d.plotRect().left());
    // The unit labels: each in its line's colour, above its band.
    auto hasColour = [&](int x0, int x1, int y0, int y1, const QColor& c) {
        // The search includes both bounds and wants an exact colour match, so a blended edge pixel
        // does not count.
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (image.pixelColor(x, y) == c)
                    return true;
        return false;
    };
    // The labels are looked for in the 30 pixels above the plot, each only between its own band's
    // left edge and its axis line, so a label above the wrong axis fails.
    const int unitRow = d.plotRect().top() - 30;
    EXPECT_TRUE(
        hasColour(d.getTYAchse(1).core().bandLeft(), axis1, unitRow, d.plotRect().top(), ytColour(0x0000FF)));
    EXPECT_TRUE(
        hasColour(d.getTYAchse(3).core().bandLeft(), axis3, unitRow, d.plotRect().top(), ytColour(0xFF0000)));
    // One day mark, at midnight's column, above the plot.
    const int midnight =
        d.plotRect().left() + static_cast<int>(std::nearbyint(3600 * d.timeAxis().getRelationX())) - 1;
    // Black pixels are counted along the whole row five pixels above the plot, so a second mark at
    // another column would show up. The extra probe three pixels above the plot shows that the
    // mark is a vertical stroke and not a single dot.
    int marks = 0;
    for (int x = d.plotRect().left(); x <= d.plotRect().right(); ++x)
        if (image.pixelColor(x, d.plotRect().top() - 5) == QColor(Qt::black))
            ++marks;
    EXPECT_EQ(image.pixelColor(midnight, d.plotRect().top() - 5), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(midnight, d.plotRect().top() - 3), QColor(Qt::black));
    EXPECT_LE(marks, 2) << "one mark (and perhaps a label pixel)";
    // The window runs from 23:00 to 01:00, so its two ends fall on different dates. The first ten
    // characters of the date and time text are the date.
    const QString d1 = foundation::time::rlm().ReturnDateTimeString(kYtT0 - 3600).left(10);
    const QString d2 = foundation::time::rlm().ReturnDateTimeString(kYtT0 + 3600).left(10);
    EXPECT_EQ(d.dayChangeLabel(), d1 + QStringLiteral(" - ") + d2);
    // Both curves reach the plot.
    EXPECT_TRUE(hasColour(d.plotRect().left(), d.plotRect().right(), d.plotRect().top(),
                          d.plotRect().bottom(), ytColour(0x0000FF)));
    EXPECT_TRUE(hasColour(d.plotRect().left(), d.plotRect().right(), d.plotRect().top(),
                          d.plotRect().bottom(), ytColour(0xFF0000)));
}

// A diagram without lines must still be readable: axis 1 counts as used, and the plot keeps its
// size, its white area and its time labels. The pixel checks use thresholds instead of exact
// counts, as grid lines and glyphs take an unknown share.
TEST_F(YtDiagTest, WithoutLinesAxisOneTheTimeAxisAndTheAreaAreDrawn) {
    TDiag d;
    d.resize(800, 400);
    const QImage image = d.renderImage();
    dialogs_test::saveScreenshot(&d, QStringLiteral("yt_empty"));
    const QRect plot = d.plotRect();
    ASSERT_FALSE(plot.isEmpty());
    EXPECT_GT(plot.width(), 500);
    int white = 0;
    // The outermost pixels of the plot are left out, so its border does not enter the count.
    for (int y = plot.top() + 1; y < plot.bottom(); ++y)
        for (int x = plot.left() + 1; x < plot.right(); ++x)
            if (image.pixelColor(x, y) == QColor(Qt::white))
                ++white;
    EXPECT_GT(white, plot.width() * plot.height() / 2) << "the drawing area, between its grid lines";
    std::array<bool, 3> used{};
    int last = 0;
    d.BelegeAchsen(used, last);
    EXPECT_EQ(used, (std::array<bool, 3>{true, false, false}));
    // Axis 1's line and the time axis's labels darken the bands left of and below the plot.
    int dark = 0;
    // The whole height of the plot is walked in axis 1's own column. A continuous axis line is
    // dark in more than half of the rows, while a few labels or ticks would not be.
    for (int y = plot.top(); y <= plot.bottom(); ++y)
        if (qGray(image.pixel(d.getTYAchse(1).core().axisX(), y)) < 100)
            ++dark;
    EXPECT_GT(dark, plot.height() / 2);
    int below = 0;
    // The strip starts two pixels below the plot, so the plot's lower edge cannot pass for labels,
    // and it stops at the end of the picture.
    for (int x = plot.left(); x <= plot.right(); ++x)
        for (int y = plot.bottom() + 2; y < plot.bottom() + 20 && y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < 100)
                ++below;
    EXPECT_GT(below, 20);
}

// The steps build on each other: the range taken from the data, automatic scaling, following in
// time and tracking in value all act on the same diagram, so changing one step shifts the numbers
// expected later.
TEST_F(YtDiagTest, ScalingWindowFollowingAndTracking) {
    TDiag d;
    d.resize(800, 400);
    TDLine* a = lines.line(0);
    // Each sample's time comes from its value, ten seconds per unit: 3.2 lies at 32 s and 7.9 at
    // 79 s, which gives the window expected below.
    for (double v : {3.2, 5.0, 7.9})
        loadSample(*a, kYtT0 + static_cast<int>(v * 10), v);
    d.InitAddALine();
    d.AddALine(a);
    d.DoneAddALine();
    EXPECT_EQ(d.window(), (TimeWindow{kYtT0 + 32, kYtT0 + 79})) << "a new diagram takes the data range";
    EXPECT_TRUE(!d.XBackupStack().SomeThingToPop());
    YAxisSet s = d.getTYAchse(1).getYAxisSet();
    // With a main interval of 2 the data range 3.2 to 7.9 goes outwards to 2 and 8. The other axis
    // settings are read first and written back unchanged.
    s.main = 2;
    d.getTYAchse(1).setYAxisSet(s);
    d.AutoY();
    EXPECT_EQ(d.getTYAchse(1).getOrdinata1(), 2);
    EXPECT_EQ(d.getTYAchse(1).getOrdinata2(), 8);
    // AutoY leaves one entry on the stack of earlier value ranges, whereas taking the data range
    // on loading left the time stack empty.
    EXPECT_EQ(d.YBackupStack().count(), 1);

    // This hook is shared by all diagrams; the fixture's TearDown clears it again.
    services().cycleSeconds = [] { return 10; };
    d.StartMessung();
    d.AutoX();
    // While measuring runs, AutoX leaves room for samples to come: with a 10 s cycle the window
    // ends 50 s after the newest sample at 79 s.
    EXPECT_EQ(d.window().to, kYtT0 + 79 + 50);

    // The window follows: a sample past the end moves it by half.
    d.setAbzissen(kYtT0, kYtT0 + 600);
    // The sample at 700 s lies past the end at 600 s. The window keeps its width of 600 s and puts
    // the sample in its middle, 300 s to either side, hence 400 to 1000.
    loadSample(*a, kYtT0 + 700, 5);
    // The line's count is passed as both first and last sample, so the notice covers just the
    // newest one.
    d.UpdateForAdded(*a, a->getAnzahl(), a->getAnzahl());
    EXPECT_EQ(d.window(), (TimeWindow{kYtT0 + 400, kYtT0 + 1000}));

    // Tracking on axis 1: 0..100, step 5, main 10.
    s = d.getTYAchse(1).getYAxisSet();
    s.lower = 0;
    s.upper = 100;
    s.main = 10;
    s.tracking = true;
    s.trackingStep = 5;
    d.getTYAchse(1).setYAxisSet(s);
    // At 701 s the sample is inside the window, so only the value axis has to move. The value 103
    // is above the upper bound 100; 103 - 5 = 98 goes down to 90 and 103 + 5 = 108 goes up to 110,
    // the next multiples of 10.
    loadSample(*a, kYtT0 + 701, 103);
    a->setLastValue(103);
    d.UpdateForAdded(*a, a->getAnzahl(), a->getAnzahl());
    EXPECT_EQ(d.getTYAchse(1).getOrdinata1(), 90);
    EXPECT_EQ(d.getTYAchse(1).getOrdinata2(), 110);
    d.BeendeMessung();
}

// A notice of samples the picture already shows (an edited value, a recalculation) renders the
// picture anew; a notice of new samples draws only their segments.
TEST_F(YtDiagTest, RewrittenSamplesRenderThePictureNewOnesDrawTheirSegments) {
    TDiag d;
    d.resize(800, 400);
    TDLine* a = lines.line(0);
    for (int i = 0; i < 5; ++i)
        loadSample(*a, kYtT0 + 10 * i, 20 + i);
    d.InitAddALine();
    d.AddALine(a);
    d.DoneAddALine();
    d.setAbzissen(kYtT0, kYtT0 + 600);
    d.show();
    QApplication::processEvents();
    // Notice, flush and paint are queued one after the other, so a single round of events may not
    // reach the last of them.
    const auto deliver = [] {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    };
    struct Case {
        const char* what;
        bool rewrite;  // else append
        int renders;
    };
    // The order matters: the last case shows that after a full render the diagram goes back to
    // drawing segments only.
    for (const Case& c : {Case{"a new sample", false, 0}, Case{"an edited sample", true, 1},
                          Case{"the next new sample", false, 0}}) {
        const int renders = d.renderCount();
        TWertRecord r;
        if (c.rewrite) {
            // Sample 3 is read, changed and written back under its own number, so the line gets no
            // new sample but the picture is out of date.
            a->LowGetDaten(3, r);
            r.Wert = 80;
            a->AddDatenNoAction(3, r);
        } else {
            // The time follows from the count, so with five samples the next one is at 50 s. It
            // stays well inside the 600 s window, as a window jump would itself cause a render.
            loadSample(*a, kYtT0 + 10 * a->getAnzahl(), 30);
        }
        deliver();
        EXPECT_EQ(d.renderCount(), renders + c.renders) << c.what;
    }
}

TEST_F(YtDiagTest, LiveSamplesRedrawOnlyTheNewestColumnsOnePaintPerCycle) {
    QWidget parent;
    parent.resize(900, 500);
    TMultiDia multi(&parent);
    auto* d = dynamic_cast<TDiag*>(multi.AddDia(0, true, false));
    ASSERT_NE(d, nullptr);
    d->SetBounds(0, 0, 800, 400);
    d->SetisVisible(true);
    parent.show();
    std::vector<TDLine*> live{lines.line(0), lines.line(1), lines.line(2)};
    d->InitAddALine();
    for (TDLine* l : live)
        d->AddALine(l);
    d->DoneAddALine();
    d->setAbzissen(kYtT0, kYtT0 + 600);
    multi.StartMessung();
    QApplication::processEvents();

    const Qt::HANDLE mainThread = QThread::currentThreadId();
    int allAddedRuns = 0;
    bool offMain = false;
    // The handler runs once per diagram and cycle and compares its thread with the test's, which
    // shows that the work was handed over from the cycle thread.
    multi.OnAllAddedRun = [&](TDiaBasis&) {
        ++allAddedRuns;
        offMain = offMain || QThread::currentThreadId() != mainThread;
    };
    std::int32_t t = kYtT0;
    // The worker reads t by reference, so t is moved on before the call, and the join ends that
    // access before the test goes on. The lines get base, base + 10 and base + 20.
    auto cycle = [&](double base) {
        // The cycle thread stores the samples and fires the all-added event.
        std::thread worker([&] {
            for (std::size_t i = 0; i < live.size(); ++i)
                loadSample(*live[i], t, base + 10.0 * static_cast<double>(i));
            // The event is fired only after every line has its sample, so the cycle is complete
            // when the diagram hears of it.
            multi.AllAdded();
        });
        worker.join();
        // The main thread hears of the new samples through the sample notices, one per line; then
        // the changed columns are flushed and painted.
        QApplication::processEvents();
        QApplication::processEvents();
        QApplication::processEvents();
    };
    cycle(10);  // the first sample moves the window to it
    EXPECT_EQ(d->window(), (TimeWindow{kYtT0, kYtT0 + 600}));
    int cycles = 1;
    // Five steps of 60 s end at 300 s, inside the 600 s window, so no cycle here has a reason to
    // move it.
    for (int k = 1; k <= 5; ++k) {
        const QImage before = d->plotImage().copy();
        const int rendersBefore = d->renderCount();
        const int paintsBefore = d->paintCount();
        const std::int32_t previous = t;
        t += 60;
        cycle(10 + 5 * k);
        ++cycles;
        EXPECT_EQ(d->renderCount(), rendersBefore) << "no full render inside the window";
        EXPECT_EQ(d->paintCount(), paintsBefore + 1) << "one paint per cycle";
        const int previousColumn =
            d->plotRect().left() +
            static_cast<int>(std::nearbyint((previous - kYtT0) * d->timeAxis().getRelationX()));
        // A new segment starts at the previous sample, so nothing left of that sample's column may
        // change. Equal pictures give -1, which fails both checks.
        const int changed = firstChangedColumn(before, d->plotImage());
        EXPECT_GE(changed, previousColumn) << "cycle " << k;
        EXPECT_GT(changed, 0) << "the newest segments were drawn";
        // Only the pixels the new segments reached are painted again; the window must still show
        // every pixel of the picture (a part left out would show the old picture there).
        const QRect plot = d->plotRect();
        // The plot's part is cut out of a grab of the real window, and both sides are brought to
        // the same pixel format, as images of different formats never compare equal.
        const QImage shown = QGuiApplication::primaryScreen()
                                 ->grabWindow(parent.winId())
                                 .toImage()
                                 .copy(QRect(d->mapTo(&parent, plot.topLeft()), plot.size()))
                                 .convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shown, d->plotImage().copy(plot).convertToFormat(QImage::Format_RGB32)) << "cycle " << k;
    }
    // One run for the first sample and five from the loop make six; the jump below comes after
    // this check.
    EXPECT_EQ(allAddedRuns, cycles);
    EXPECT_FALSE(offMain);
    // A sample past the window's end: the window jumps and the picture is rendered once.
    const int rendersBefore = d->renderCount();
    t = kYtT0 + 700;
    cycle(50);
    EXPECT_EQ(d->window(), (TimeWindow{kYtT0 + 400, kYtT0 + 1000}));
    EXPECT_EQ(d->renderCount(), rendersBefore + 1);
    multi.BeendeMessung();
}

TEST_F(YtDiagTest, AxisUnitsFollowTheLinesAndViewsComeBack) {
    TDiag d;
    lines.line(0)->setEinheit(3);
    lines.line(1)->setEinheit(5);
    d.InitAddALine();
    d.AddALine(lines.line(0));
    d.AddALine(lines.line(1));
    d.DoneAddALine();
    // The settings dialog moved line 1 to axis 3 and line 0 to axis 2.
    lines.line(0)->setAchse(d.Diahandle, 2);
    lines.line(1)->setAchse(d.Diahandle, 3);
    // The callback gets the unit before the axis, but the pairs are stored axis first.
    std::vector<std::pair<int, std::int32_t>> told;
    d.OnSetDimension = [&](TDiag&, std::int32_t unit, int axis) { told.emplace_back(axis, unit); };
    d.MakeAchsenAttachment();
    // Every axis is reported, in order, also axis 1, which lost its line and so gets -1.
    EXPECT_EQ(told, (std::vector<std::pair<int, std::int32_t>>{{1, -1}, {2, 3}, {3, 5}}));
    EXPECT_EQ(d.getDimension(1), -1);
    EXPECT_EQ(d.getDimension(3), 5);
    EXPECT_EQ(d.GridAchse(), 2) << "the grid moves to the first used axis";

    d.setAbzissen(kYtT0, kYtT0 + 600);
    d.BackUpView();
    d.setAbzissen(kYtT0 + 5000, kYtT0 + 6000);
    d.setordinaten(2, -13, 27);
    EXPECT_EQ(d.getTYAchse(2).getOrdinata1(), -20) << "rounded outwards to the main interval 20";
    d.RestoreView();
    EXPECT_EQ(d.window(), (TimeWindow{kYtT0, kYtT0 + 600}));
    // The view holds the value ranges as well as the time window, so axis 2 returns to its lower
    // bound 0 from before the change.
    EXPECT_EQ(d.getTYAchse(2).getOrdinata1(), 0);

    TDiag copy;
    d.SetDrawAreaBackColor(0xEEEEEE);
    d.reserved1 = 99;
    d.CopyToDia(copy);
    EXPECT_EQ(copy.DrawAreaBackColor(), 0xEEEEEEu);
    EXPECT_EQ(copy.reserved1, 99);
    EXPECT_EQ(copy.GettDLineList(), d.GettDLineList());
}

TEST_F(YtDiagTest, LocalButtonsPauseAndRestartWithAGapSample) {
    // Time moves only when the test advances this clock, so the pause can run out without waiting.
    platform::ManualTickClock clock;
    platform::setTickClock(&clock);
    TDiag d;
    d.resize(800, 400);
    d.InitAddALine();
    d.AddALine(lines.line(0));
    d.DoneAddALine();
    // The flag is set before StartMessung, and local measuring then begins in the stopped state,
    // where the line's local cycle is -1.
    d.MorvenauFlag = 1;  // starts stopped
    d.StartMessung();
    ASSERT_NE(d.localButton(LocalMeasuring::kRestart), nullptr);
    ASSERT_NE(d.indicator(0), nullptr);
    EXPECT_EQ(d.localMeasuring().state(), LocalMeasuring::kStopped);
    EXPECT_EQ(lines.line(0)->getLocalCycle(), -1);
    loadSample(*lines.line(0), kYtT0, 1);
    const std::int32_t before = lines.line(0)->getAnzahl();
    d.TagCom(LocalMeasuring::kRestart);
    EXPECT_EQ(lines.line(0)->getAnzahl(), before + 1) << "one gap sample per line";
    EXPECT_EQ(d.localMeasuring().state(), LocalMeasuring::kRunning);
    d.TagCom(LocalMeasuring::kPause);
    EXPECT_EQ(d.localMeasuring().state(), LocalMeasuring::kPaused);
    // One tick more than ten seconds puts the time past the limit. No button is pressed:
    // UpdateVisibles finds the pause expired and resumes measuring.
    clock.advance(platform::secondsToTicks(10) + 1);
    d.UpdateVisibles();
    EXPECT_EQ(d.localMeasuring().state(), LocalMeasuring::kRunning);
    d.BeendeMessung();
    EXPECT_EQ(d.localButton(LocalMeasuring::kRestart), nullptr);
    // The clock is a local object, so the global pointer to it has to be cleared before the test
    // ends.
    platform::setTickClock(nullptr);
}

TEST_F(YtDiagTest, PrintsThroughThePrintLayer) {
    foundation::app::CreateGlobalNotify();
    foundation::app::GlobalNotify()->setCurrentFile(QStringLiteral("/data/halle7.vrg"));
    TDiag d;
    d.resize(800, 400);
    TDLine* a = lines.line(0);
    for (int i = 0; i < 50; ++i)
        loadSample(*a, kYtT0 + 10 * i, 20 + i % 9);
    d.InitAddALine();
    d.AddALine(a);
    d.DoneAddALine();
    d.setTagesWechsel(true);
    d.SetHbText(QStringLiteral("Kühlhaus Nord"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("yt.pdf"));
    const QStringList dump = printedDump(
        [&d](reports::print::tMyVPE& document) {
            d.PrintOrPreview(false);
            d.PrintMessAufbau(100, document.GetClientRect().bottom - 600);
        },
        pdf);
    // The file name is global state and is cleared before the first ASSERT, which would leave the
    // test at once on failure.
    foundation::app::GlobalNotify()->setCurrentFile(QString());
    ASSERT_FALSE(dump.isEmpty());
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Kühlhaus Nord"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("/data/halle7.vrg")));
    EXPECT_TRUE(text.contains(foundation::time::rlm().ReturnDateTimeString(kYtT0).left(10)))
        << "the date label";
    EXPECT_TRUE(text.contains(foundation::text::GetText(1087, QStringLiteral("StResDIAPAS2426"))))
        << "the kind in the set-up printout";
    for (const double bound : {d.getTYAchse(1).getOrdinata1(), d.getTYAchse(1).getOrdinata2()})
        EXPECT_TRUE(text.contains(formatAxisValue(bound, d.getTYAchse(1).getYAxisSet().format)))
            << "axis bound " << bound;
    EXPECT_TRUE(text.contains(foundation::time::rlm().ReturnDateTimeString(kYtT0)))
        << "the time window's start in the set-up printout";
    // The curve: polylines, each ended by (-1, -1), so each holds exactly the points it was opened for.
    int polylines = 0;
    for (const QString& line : dump) {
        // The first group is the announced number of points, the second the list of pairs. Each
        // pair has one comma, so " POLY 3 1,2 3,4 5,6 " gives 3 and three commas.
        const auto m = QRegularExpression(QStringLiteral(" POLY (\\d+)((?: -?\\d+,-?\\d+)*) ")).match(line);
        if (!m.hasMatch())
            continue;
        ++polylines;
        const int n = m.captured(1).toInt();
        EXPECT_GE(n, 2);
        EXPECT_EQ(m.captured(2).count(QLatin1Char(',')), n) << qPrintable(line);
        EXPECT_FALSE(m.captured(2).contains(QStringLiteral(" -1,-1")));
    }
    // Without this check a printout with no polyline at all would pass, as the loop would have
    // tested nothing.
    EXPECT_GT(polylines, 0) << qPrintable(dump.join(QLatin1Char('\n')).left(3000));
}

}  // namespace
