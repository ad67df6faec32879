// The Y/t diagram as a window: its layout on a picture, the live following of new samples drawn into
// its cached picture, its printout, its stored form in the manager's diagram list, and the
// manager's fan-out.
#include "diagrams/ui/yt_diag.h"
#include "../line_fixture_list.h"
#include "../record_fixture.h"
#include "dia_ui_support.h"
#include "diagrams/dia_list_block.h"
#include "diagrams/ui/dia_factory.h"
#include "diagrams/ui/dia_scroll.h"
#include "diagrams/ui/multi_dia.h"
#include "diagrams/ui/plot_targets.h"
#include "diagrams/ui/trend_window.h"
#include "diagrams/yt/yt_record.h"
#include "foundation/app/message_recorder.h"
#include "foundation/controls/speed_buttons.h"
#include "foundation/app/global_notify.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/text/lang.h"
#include "foundation/time/rlm.h"
#include "foundation/util/qja_file_stream.h"
#include "measuring/line/value_record.h"
#include "measuring/pumps/pump_control.h"
#include "reports/print/ui/my_vpe.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>

#include <thread>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

namespace {

using namespace diagrams;
using namespace diagrams::ui;
using namespace diagrams_test;
using measuring::line::TDLine;
using measuring::line::TWertRecord;

constexpr std::int32_t kYtDay = 86400;
constexpr std::int32_t kYtT0 = 400 * kYtDay;  // a midnight of the system time scale

QColor ytColour(std::uint32_t bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// A diagram's own block as it writes it.
QByteArray encodedBlock(TDiaBasis& d) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    d.SaveToFile(buffer);
    return buffer.data();
}

// The leftmost column in which two pictures differ, -1 when they are equal.
int firstChangedColumn(const QImage& a, const QImage& b) {
    int first = -1;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && (first < 0 || x < first))
                first = x;
    return first;
}

class YtDiagTest : public DiagramUiTest {
protected:
    void SetUp() override {
        DiagramUiTest::SetUp();
        installPrintPlotTarget();
        registerYtDiagram();
        measuring::services().unitName = [](std::int32_t unit) {
            return unit == 3 ? QStringLiteral("DEGC") : unit == 5 ? QStringLiteral("PRCT") : QString();
        };
    }
    void TearDown() override {
        registerDiagramKind(0, nullptr);
        registerDiagramKind(9, nullptr);
        services().cycleSeconds = {};
        services().saveSetupForLines = {};
        services().confirm = {};
        DiagramUiTest::TearDown();
    }
    FixtureLines lines{3};
};

TEST_F(YtDiagTest, LaysOutAxisOneOutermostBothUnitsAndTheDayMark) {
    TDiag d;
    d.resize(800, 400);
    TDLine* a = lines.line(0);
    TDLine* b = lines.line(1);
    a->setEinheit(3);
    b->setEinheit(5);
    a->SetFarbe(0x0000FF);
    b->SetFarbe(0xFF0000);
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
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (image.pixelColor(x, y) == c)
                    return true;
        return false;
    };
    const int unitRow = d.plotRect().top() - 30;
    EXPECT_TRUE(
        hasColour(d.getTYAchse(1).core().bandLeft(), axis1, unitRow, d.plotRect().top(), ytColour(0x0000FF)));
    EXPECT_TRUE(
        hasColour(d.getTYAchse(3).core().bandLeft(), axis3, unitRow, d.plotRect().top(), ytColour(0xFF0000)));
    // One day mark, at midnight's column, above the plot.
    const int midnight =
        d.plotRect().left() + static_cast<int>(std::nearbyint(3600 * d.timeAxis().getRelationX())) - 1;
    int marks = 0;
    for (int x = d.plotRect().left(); x <= d.plotRect().right(); ++x)
        if (image.pixelColor(x, d.plotRect().top() - 5) == QColor(Qt::black))
            ++marks;
    EXPECT_EQ(image.pixelColor(midnight, d.plotRect().top() - 5), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(midnight, d.plotRect().top() - 3), QColor(Qt::black));
    EXPECT_LE(marks, 2) << "one mark (and perhaps a label pixel)";
    const QString d1 = foundation::time::rlm().ReturnDateTimeString(kYtT0 - 3600).left(10);
    const QString d2 = foundation::time::rlm().ReturnDateTimeString(kYtT0 + 3600).left(10);
    EXPECT_EQ(d.dayChangeLabel(), d1 + QStringLiteral(" - ") + d2);
    // Both curves reach the plot.
    EXPECT_TRUE(hasColour(d.plotRect().left(), d.plotRect().right(), d.plotRect().top(),
                          d.plotRect().bottom(), ytColour(0x0000FF)));
    EXPECT_TRUE(hasColour(d.plotRect().left(), d.plotRect().right(), d.plotRect().top(),
                          d.plotRect().bottom(), ytColour(0xFF0000)));
}

TEST_F(YtDiagTest, WithoutLinesAxisOneTheTimeAxisAndTheAreaAreDrawn) {
    TDiag d;
    d.resize(800, 400);
    const QImage image = d.renderImage();
    dialogs_test::saveScreenshot(&d, QStringLiteral("yt_empty"));
    const QRect plot = d.plotRect();
    ASSERT_FALSE(plot.isEmpty());
    EXPECT_GT(plot.width(), 500);
    int white = 0;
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
    for (int y = plot.top(); y <= plot.bottom(); ++y)
        if (qGray(image.pixel(d.getTYAchse(1).core().axisX(), y)) < 100)
            ++dark;
    EXPECT_GT(dark, plot.height() / 2);
    int below = 0;
    for (int x = plot.left(); x <= plot.right(); ++x)
        for (int y = plot.bottom() + 2; y < plot.bottom() + 20 && y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < 100)
                ++below;
    EXPECT_GT(below, 20);
}

TEST_F(YtDiagTest, ScalingWindowFollowingAndTracking) {
    TDiag d;
    d.resize(800, 400);
    TDLine* a = lines.line(0);
    for (double v : {3.2, 5.0, 7.9})
        loadSample(*a, kYtT0 + static_cast<int>(v * 10), v);
    d.InitAddALine();
    d.AddALine(a);
    d.DoneAddALine();
    EXPECT_EQ(d.window(), (TimeWindow{kYtT0 + 32, kYtT0 + 79})) << "a new diagram takes the data range";
    EXPECT_TRUE(!d.XBackupStack().SomeThingToPop());
    YAxisSet s = d.getTYAchse(1).getYAxisSet();
    s.main = 2;
    d.getTYAchse(1).setYAxisSet(s);
    d.AutoY();
    EXPECT_EQ(d.getTYAchse(1).getOrdinata1(), 2);
    EXPECT_EQ(d.getTYAchse(1).getOrdinata2(), 8);
    EXPECT_EQ(d.YBackupStack().count(), 1);

    services().cycleSeconds = [] { return 10; };
    d.StartMessung();
    d.AutoX();
    EXPECT_EQ(d.window().to, kYtT0 + 79 + 50);

    // The window follows: a sample past the end moves it by half.
    d.setAbzissen(kYtT0, kYtT0 + 600);
    loadSample(*a, kYtT0 + 700, 5);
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
    const auto deliver = [] {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    };
    struct Case {
        const char* what;
        bool rewrite;  // else append
        int renders;
    };
    for (const Case& c : {Case{"a new sample", false, 0}, Case{"an edited sample", true, 1},
                          Case{"the next new sample", false, 0}}) {
        const int renders = d.renderCount();
        TWertRecord r;
        if (c.rewrite) {
            a->LowGetDaten(3, r);
            r.Wert = 80;
            a->AddDatenNoAction(3, r);
        } else {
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
    multi.OnAllAddedRun = [&](TDiaBasis&) {
        ++allAddedRuns;
        offMain = offMain || QThread::currentThreadId() != mainThread;
    };
    std::int32_t t = kYtT0;
    auto cycle = [&](double base) {
        // The cycle thread stores the samples and fires the all-added event.
        std::thread worker([&] {
            for (std::size_t i = 0; i < live.size(); ++i)
                loadSample(*live[i], t, base + 10.0 * static_cast<double>(i));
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
        const int changed = firstChangedColumn(before, d->plotImage());
        EXPECT_GE(changed, previousColumn) << "cycle " << k;
        EXPECT_GT(changed, 0) << "the newest segments were drawn";
        // Only the pixels the new segments reached are painted again; the window must still show
        // every pixel of the picture (a part left out would show the old picture there).
        const QRect plot = d->plotRect();
        const QImage shown = QGuiApplication::primaryScreen()
                                 ->grabWindow(parent.winId())
                                 .toImage()
                                 .copy(QRect(d->mapTo(&parent, plot.topLeft()), plot.size()))
                                 .convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shown, d->plotImage().copy(plot).convertToFormat(QImage::Format_RGB32)) << "cycle " << k;
    }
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
    std::vector<std::pair<int, std::int32_t>> told;
    d.OnSetDimension = [&](TDiag&, std::int32_t unit, int axis) { told.emplace_back(axis, unit); };
    d.MakeAchsenAttachment();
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
    platform::ManualTickClock clock;
    platform::setTickClock(&clock);
    TDiag d;
    d.resize(800, 400);
    d.InitAddALine();
    d.AddALine(lines.line(0));
    d.DoneAddALine();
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
    clock.advance(platform::secondsToTicks(10) + 1);
    d.UpdateVisibles();
    EXPECT_EQ(d.localMeasuring().state(), LocalMeasuring::kRunning);
    d.BeendeMessung();
    EXPECT_EQ(d.localButton(LocalMeasuring::kRestart), nullptr);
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
        const auto m = QRegularExpression(QStringLiteral(" POLY (\\d+)((?: -?\\d+,-?\\d+)*) ")).match(line);
        if (!m.hasMatch())
            continue;
        ++polylines;
        const int n = m.captured(1).toInt();
        EXPECT_GE(n, 2);
        EXPECT_EQ(m.captured(2).count(QLatin1Char(',')), n) << qPrintable(line);
        EXPECT_FALSE(m.captured(2).contains(QStringLiteral(" -1,-1")));
    }
    EXPECT_GT(polylines, 0) << qPrintable(dump.join(QLatin1Char('\n')).left(3000));
}

// ---- the manager's diagram list ------------------------------------------------------------------

class YtManagerTest : public YtDiagTest {
protected:
    void SetUp() override {
        YtDiagTest::SetUp();
        openManager(owner, area, multi);
        owner->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        multi.reset();
        owner.reset();
        YtDiagTest::TearDown();
    }
    TDiag* addYt(std::initializer_list<int> lineNumbers) {
        auto* d = dynamic_cast<TDiag*>(multi->AddDia(0, true, false));
        d->SetisVisible(true);
        d->InitAddALine();
        for (int i : lineNumbers)
            d->AddALine(lines.line(i));
        d->DoneAddALine();
        return d;
    }
    QByteArray saved() {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(multi->SaveToFile(buffer));
        return buffer.data();
    }
    bool load(const QByteArray& bytes, qint64* pos = nullptr) {
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        multi->Neu();
        const bool ok = multi->LoadFromFile(buffer);
        if (pos)
            *pos = buffer.pos();
        return ok;
    }
    std::unique_ptr<QWidget> owner;
    TDiaScroll* area = nullptr;
    std::unique_ptr<TMultiDia> multi;
};

TEST_F(YtManagerTest, AListWithOneYtDiagramAgainstItsBytes) {
    TDiag* d = addYt({0});
    d->setAbzissen(kYtT0, kYtT0 + 600);
    const QByteArray bytes = saved();
    // int16 1, int32 1, the window record, the line references, the header, the record, the tail.
    const int block = 291 + 6 + 12 + 523 + 4 + 297;
    ASSERT_EQ(bytes.size(), 2 + 4 + block + 263);
    EXPECT_EQ(bytes.left(6), QByteArray("\x01\x00\x01\x00\x00\x00", 6));
    QByteArray tail(263, '\0');
    poke32(tail, 0, 0x010101AA);
    poke16(tail, 4, 0);
    EXPECT_EQ(bytes.right(263), tail);
    EXPECT_EQ(bytes.mid(6 + 291 + 6 + 12 + 523, 4), QByteArray("\x37\x21\x88\x91", 4));
    EXPECT_EQ(bytes.mid(6, 291 + 18 + 523 + 301), encodedBlock(*d));
}

TEST_F(YtManagerTest, ThreeDiagramsKeepTheirFocusAndTiling) {
    addYt({0});
    addYt({1});
    addYt({2});
    multi->tile();
    multi->SetFocused(1);
    const QByteArray bytes = saved();
    EXPECT_EQ(bytes.right(263).mid(4, 3), QByteArray("\x01\x00\x01", 3)) << "focus 1, tiled";
    ASSERT_TRUE(load(bytes));
    ASSERT_EQ(multi->GetAnzahlDias(), 3);
    EXPECT_EQ(multi->GetFocused(), 1);
    EXPECT_EQ(multi->arrangement(), Arrangement::Tiled);
    EXPECT_FALSE(multi->NeedToSave());
    EXPECT_EQ(multi->GetDia(2)->GettDLineList(), std::vector<TDLine*>{lines.line(2)});

    // Without the tail: the last is focused and the stream stands after the last entry.
    const QByteArray noTail = bytes.left(bytes.size() - 263);
    qint64 pos = 0;
    ASSERT_TRUE(load(noTail + QByteArray("RELAY"), &pos));
    EXPECT_EQ(pos, noTail.size()) << "a foreign next block is given back";
    EXPECT_EQ(multi->GetFocused(), 2);
    ASSERT_TRUE(load(noTail, &pos));
    EXPECT_EQ(pos, noTail.size());
    EXPECT_EQ(multi->GetAnzahlDias(), 3);

    // A layout stream replaces everything and marks the document changed.
    addYt({0});
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    ASSERT_TRUE(multi->LayoutfileStreamIn(&buffer));
    EXPECT_EQ(multi->GetAnzahlDias(), 3);
    EXPECT_TRUE(multi->NeedToSave());
}

TEST_F(YtManagerTest, ASaveKilledMidwayLeavesTheOldFile) {
    addYt({0});
    addYt({1});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("layout.vrl"));
    {
        foundation::util::TQJAFileStream file(path, true, false);
        ASSERT_TRUE(multi->SaveToFile(file));
        ASSERT_TRUE(file.Commit());
    }
    QFile before(path);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray old = before.readAll();
    before.close();
    addYt({2});
    const pid_t pid = fork();
    if (pid == 0) {
        foundation::util::TQJAFileStream file(path, true, false);
        multi->SaveToFile(file);
        ::kill(getpid(), SIGKILL);  // before the stream is finished
        _exit(3);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), old);
    QByteArray copy = old;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    multi->Neu();
    ASSERT_TRUE(multi->LoadFromFile(buffer));
    EXPECT_EQ(multi->GetAnzahlDias(), 2) << "the old layout reads whole";
}

TEST_F(YtManagerTest, AnUnknownKindStopsTheListAndMarksTheDocumentPartlyRead) {
    addYt({0});
    addYt({1});
    QByteArray bytes = saved();
    // The second entry's kind becomes one no class reads.
    const int second = 2 + 4 + 291 + 18 + 523 + 301;
    poke32(bytes, second, 5);
    const foundation::app::MessageRecorder messages;
    EXPECT_FALSE(load(bytes));
    const QStringList damage = messages.texts(foundation::app::MessageKind::Error);
    const QStringList logged = messages.texts(foundation::app::MessageKind::Log);
    EXPECT_EQ(multi->GetAnzahlDias(), 1);
    EXPECT_TRUE(multi->partlyRead());
    ASSERT_EQ(damage.size(), 1);
    EXPECT_TRUE(damage[0].contains(QStringLiteral("unknown kind 5"))) << qPrintable(damage[0]);
    EXPECT_EQ(logged.size(), 1);
}

TEST_F(YtManagerTest, YtRecordWithAWrongInnerTagKeepsTheAxes) {
    TDiag* d = addYt({1});
    lines.line(1)->setAchse(d->Diahandle, 2);
    YAxisSet s;
    s.lower = -5;
    s.upper = 45;
    d->getTYAchse(2).setYAxisSet(s);
    const QByteArray bytes = saved();
    ASSERT_TRUE(load(bytes));
    auto* back = dynamic_cast<TDiag*>(multi->GetDia(0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getTYAchse(2).getOrdinata1(), -5) << "axis 2 carries its settings";
    EXPECT_EQ(back->getTYAchse(1).getYAxisSet(), YAxisSet{}) << "unused axis 1 stays as it was";

    QByteArray wrong = bytes;
    const int inner = 2 + 4 + 291 + 18 + 523 + 4 + 64;
    poke32(wrong, inner, 0);
    ASSERT_TRUE(load(wrong));
    back = dynamic_cast<TDiag*>(multi->GetDia(0));
    EXPECT_EQ(back->getTYAchse(2).getYAxisSet(), YAxisSet{});

    // A cut record keeps the diagram's values and reports the damage.
    const foundation::app::MessageRecorder messages;
    EXPECT_FALSE(load(bytes.left(2 + 4 + 291 + 18 + 523 + 100)));
    EXPECT_FALSE(messages.texts(foundation::app::MessageKind::Error).isEmpty());
}

TEST_F(YtManagerTest, OwnDataFilesGoThroughATemporaryFileAndFailuresAreLoggedOnce) {
    QTemporaryDir dir;
    TDiag* d = addYt({0});
    d->MorvenauPath = dir.filePath(QStringLiteral("OWN.RLM"));
    TDiag* e = addYt({1});
    e->MorvenauPath = QStringLiteral("/etc/passwd");
    QFile old(d->MorvenauPath);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("OLD");
    old.close();
    const foundation::app::MessageRecorder messages;
    // A set-up that fails: the old file stays whole.
    services().saveSetupForLines = [](QIODevice& s, const std::vector<TDLine*>&) {
        s.write("SETUP");
        return false;
    };
    multi->SaveMorvenauFiles();
    multi->SaveMorvenauFiles();
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("OLD"));
    old.close();
    const QStringList logged = messages.texts(foundation::app::MessageKind::Log);
    EXPECT_EQ(logged.size(), 2) << "once per path: " << qPrintable(logged.join('\n'));
    EXPECT_EQ(multi->refusedMorvenauPaths(), QStringList{QStringLiteral("/etc/passwd")});

    services().saveSetupForLines = [](QIODevice& s, const std::vector<TDLine*>& ls) {
        s.write("SETUP");
        return ls.size() == 1;
    };
    multi->SaveMorvenauFiles();
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    const QByteArray written = old.readAll();
    EXPECT_TRUE(written.startsWith("SETUP"));
    QByteArray tail(263, '\0');
    poke32(tail, 0, 0x010101AA);
    EXPECT_EQ(written.right(263), tail);
}

// ---- fan-out -------------------------------------------------------------------------------------

TEST_F(YtManagerTest, FlaggedLinesGetTheirOwnDiagramsAndDataDeletionResetsWindows) {
    FixtureLines list(3);
    for (int i = 0; i < 3; ++i)
        list.line(i)->SetForceNewDia(1);
    multi->ShowNewLines();
    ASSERT_EQ(multi->GetAnzahlDias(), 3);
    for (int i = 0; i < 3; ++i) {
        TDiaBasis* d = multi->GetDia(static_cast<std::int16_t>(i));
        EXPECT_EQ(d->GetHbText(), list.line(i)->getErstelletext(4096));
        EXPECT_TRUE(d->isVisibleFlag());
        EXPECT_EQ(list.line(i)->GetForceNewDia(), 0);
    }
    list.line(0)->SetForceNewDia(1);
    multi->ShowNewLines();
    EXPECT_EQ(multi->GetAnzahlDias(), 3) << "a line a diagram shows gets none";

    auto* d = dynamic_cast<TDiag*>(multi->GetDia(0));
    auto* longer = dynamic_cast<TDiag*>(multi->GetDia(1));
    d->setAbzissen(kYtT0, kYtT0 + 600);
    longer->setAbzissen(kYtT0, kYtT0 + 900);
    multi->deleteAllDaten();
    EXPECT_EQ(d->window(), (TimeWindow{0, 600}));
    EXPECT_EQ(longer->window(), (TimeWindow{0, 900})) << "the window starts at 0 and keeps its length";
    EXPECT_TRUE(multi->NeedToSave());
}

TEST_F(YtManagerTest, AMeasurementStartsOnceAndInstallsTheAllAddedEventWhileItRuns) {
    struct CountingLines final : public ForwardingLines {
        using ForwardingLines::ForwardingLines;
        void StartMessung() override { ++starts; }
        void BeendeMessung() override { ++ends; }
        void SetOnAllAdded(std::function<void()> handler) override { allAdded = std::move(handler); }
        int starts = 0;
        int ends = 0;
        std::function<void()> allAdded;
    } counting(lines);
    services().lines = &counting;
    TDiag* d = addYt({0});
    multi->StartMessung();
    multi->StartMessung();
    EXPECT_EQ(counting.starts, 1);
    EXPECT_TRUE(d->localButton(LocalMeasuring::kRestart)) << "the diagram was started";
    ASSERT_TRUE(counting.allAdded);
    TDiag* later = addYt({1});
    EXPECT_TRUE(later->localButton(LocalMeasuring::kRestart))
        << "a diagram made while measuring starts at once";
    multi->BeendeMessung();
    EXPECT_EQ(counting.ends, 1);
    EXPECT_FALSE(counting.allAdded);
    EXPECT_FALSE(d->localButton(LocalMeasuring::kRestart));
    services().lines = &lines;
}

// The main window's menu refresh reaches every diagram's own buttons (a pause ends once due), and
// the accounts' open/close notice reaches the header buttons and the local buttons.
TEST_F(YtManagerTest, TheButtonRefreshEndsAPauseAndTheOpenStateReachesTheButtons) {
    platform::ManualTickClock clock;
    platform::setTickClock(&clock);
    ScopedAccounts scoped;
    multi = std::make_unique<TMultiDia>(owner.get());  // made while the accounts exist
    multi->setDiaScroll(area);
    multi->makePumpControl = [] { return nullptr; };
    TDiag* d = addYt({0});
    multi->StartMessung();
    d->TagCom(LocalMeasuring::kPause);
    ASSERT_EQ(d->localMeasuring().state(), LocalMeasuring::kPaused);
    multi->UpdateVisibles(false);
    EXPECT_EQ(d->localMeasuring().state(), LocalMeasuring::kPaused) << "not yet due";
    clock.advance(platform::secondsToTicks(10) + 1);
    multi->UpdateVisibles(false);
    EXPECT_EQ(d->localMeasuring().state(), LocalMeasuring::kRunning);

    ASSERT_TRUE(scoped.accounts->openChanged);
    ASSERT_TRUE(d->closeButton() && d->localButton(LocalMeasuring::kPause));
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open);
        scoped.accounts->open = open;
        scoped.accounts->openChanged();
        for (QWidget* button :
             {static_cast<QWidget*>(d->closeButton()), static_cast<QWidget*>(d->zoomButton()),
              static_cast<QWidget*>(d->minimizeButton()),
              static_cast<QWidget*>(d->localButton(LocalMeasuring::kRestart)),
              static_cast<QWidget*>(d->localButton(LocalMeasuring::kPause))})
            if (button) {
                EXPECT_EQ(button->isEnabled(), open) << button->objectName().toStdString();
            }
    }
    multi->BeendeMessung();
    multi.reset();
    platform::setTickClock(nullptr);
}

TEST_F(YtManagerTest, AReadOutDrawsNothingUntilItEndsThenScalesTheLineDiagrams) {
    TDiag* d = addYt({0});
    d->setAbzissen(kYtT0, kYtT0 + 600);
    multi->StartSpLesen();
    EXPECT_FALSE(d->liveUpdate());
    for (int i = 0; i < 10; ++i)
        loadSample(*lines.line(0), kYtT0 + 5000 + 100 * i, i);
    const int renders = d->renderCount();
    d->UpdateForAdded(*lines.line(0), lines.line(0)->getAnzahl(), lines.line(0)->getAnzahl());
    EXPECT_EQ(d->window(), (TimeWindow{kYtT0, kYtT0 + 600})) << "nothing follows during a read-out";
    EXPECT_EQ(d->renderCount(), renders);
    multi->BeendeSpLesen();
    EXPECT_TRUE(d->liveUpdate());
    EXPECT_EQ(d->window(), (TimeWindow{kYtT0 + 5000, kYtT0 + 5900})) << "scaled to the data read";
}

// A read-out that brings nothing leaves the diagrams as they were: the overview, which goes for the
// read-out and comes back after it, marks no change of the document.
TEST_F(YtManagerTest, AReadOutThatBringsNothingLeavesTheDiagramsUnchanged) {
    TDiag* d = addYt({0});
    for (int i = 0; i < 10; ++i)
        loadSample(*lines.line(0), kYtT0 + 100 * i, i);
    d->SetOverViewAn(true);
    d->AutoX();
    d->SetNTS(false);
    multi->SetNTS(false);
    ASSERT_FALSE(multi->NeedToSave());
    multi->StartSpLesen();
    multi->BeendeSpLesen();
    EXPECT_TRUE(d->ShouldShowOverView);
    EXPECT_FALSE(multi->NeedToSave());
}

class IndexNineDia final : public TDiag {
public:
    using TDiag::TDiag;
    std::int32_t Kennung() const override { return kind::kSingleChannel; }
};

TEST_F(YtManagerTest, AnEventsChannelOpensATiledPairAroundItsTime) {
    struct GxxLines final : public ForwardingLines {
        using ForwardingLines::ForwardingLines;
        TDLine* FindALineByGXXMXX(const QString& text) override {
            return text == QLatin1String("IX05/M01") ? base.line(0) : nullptr;
        }
    } gxx(lines);
    services().lines = &gxx;
    multi->showDiaWithGXXMXX(QStringLiteral("IX05/M01"), kYtT0, kYtT0 + 60);
    EXPECT_EQ(multi->GetAnzahlDias(), 0) << "no single-channel diagram: nothing";
    registerDiagramKind(9, [](QWidget* p) { return new IndexNineDia(p); });
    multi->showDiaWithGXXMXX(QStringLiteral("IX99/M01"), kYtT0, kYtT0 + 60);
    EXPECT_EQ(multi->GetAnzahlDias(), 0) << "an unknown channel";
    multi->showDiaWithGXXMXX(QStringLiteral("IX05/M01"), kYtT0, kYtT0 + 60);
    ASSERT_EQ(multi->GetAnzahlDias(), 2);
    auto* single = dynamic_cast<TDiag*>(multi->GetDia(0));
    auto* pair = dynamic_cast<TDiag*>(multi->GetDia(1));
    EXPECT_EQ(single->Kennung(), kind::kSingleChannel);
    EXPECT_EQ(single->window(), (TimeWindow{kYtT0 - 600, kYtT0 + 660}));
    EXPECT_EQ(pair->window(), (TimeWindow{kYtT0 - 600, kYtT0 + 660}));
    EXPECT_EQ(pair->GettDLineList(), (std::vector<TDLine*>{lines.line(0), lines.line(1)}));
    EXPECT_EQ(multi->arrangement(), Arrangement::Tiled);
    services().lines = &lines;
}

TEST_F(YtManagerTest, TheTrendWindowHeadsItsDiagramAndCutsTheFormat) {
    bool closed = false;
    YAxisSet y;
    y.lower = 10;
    y.upper = 30;
    TDiag* d = ShowTrend(
        *multi, *lines.line(0), 1, y, {}, [&](TDiaBasis&) { closed = true; }, true, 9, 4, false, true,
        QString(40, QLatin1Char('h')));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetHbText(), foundation::text::GetText(1264, QStringLiteral("StResTrendAnzeige")) +
                                  QLatin1Char(' ') + lines.line(0)->getErstelletext(3087));
    EXPECT_EQ(d->displayMode, 3);
    EXPECT_EQ(d->getTYAchse(1).getOrdinata2(), 30);
    EXPECT_EQ(d->getXAxisSet().format, QString(30, QLatin1Char('h')));
    EXPECT_EQ(d->getXAxisSet().mainIndex, 9);
    DeleteTheDia(*multi, d);
    EXPECT_TRUE(closed);
    EXPECT_EQ(multi->GetAnzahlDias(), 0);
    registerDiagramKind(0, nullptr);
    EXPECT_EQ(ShowTrend(*multi, *lines.line(0), 1, y, {}, {}, false, 0, 0, false, false, QString()), nullptr);
}

}  // namespace
