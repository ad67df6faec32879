// The X/Y diagram: its first line gives the horizontal positions and has no curve, the ranges come
// from all samples, the newest segments are drawn on the main thread after each cycle, and it has
// no data cursors, history or overview; with the single-channel diagram, its pop-up menu and stored
// form.
#include "diagrams/ui/xy_graph.h"
#include "../line_fixture_list.h"
#include "../record_fixture.h"
#include "dia_ui_support.h"
#include "diagrams/kinds.h"
#include "diagrams/ui/axis_scaling_dialog.h"
#include "diagrams/ui/dia_factory.h"
#include "diagrams/ui/dia_scroll.h"
#include "diagrams/ui/dunmore_dia.h"
#include "diagrams/ui/multi_dia.h"
#include "diagrams/ui/plot_targets.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "measuring/line/dline.h"
#include "measuring/line/value_record.h"
#include "measuring/services.h"
#include "reports/print/ui/my_vpe.h"

#include <QApplication>
#include <QBuffer>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <cstring>
#include <thread>

namespace {

using namespace diagrams;
using namespace diagrams::ui;
using namespace diagrams_test;
using measuring::line::TDLine;

constexpr std::int32_t kXyT0 = 400 * 86400;
constexpr std::uint32_t kRed = 0x0000FF;
constexpr std::uint32_t kGreen = 0x008000;
constexpr std::uint32_t kBlue = 0xFF0000;

// Pixels of a stored colour inside the rectangle.
int pixelsOf(const QImage& image, const QRect& r, std::uint32_t bgr) {
    const QRgb wanted = qRgb(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += image.pixel(x, y) == wanted ? 1 : 0;
    return n;
}

class XyGraphTest : public DiagramUiTest {
protected:
    void SetUp() override {
        DiagramUiTest::SetUp();
        installPrintPlotTarget();
        const std::uint32_t colours[] = {kRed, kGreen, kBlue};
        for (int i = 0; i < 3; ++i)
            lines.line(i)->display().Farbe = static_cast<std::int32_t>(colours[i]);
    }
    // X line 0 on axis 2 and Y lines 1 and 2 on axis 3: x = 20 + i, y1 = 10 + 3i, y2 = 60 - 2i.
    void fill(TDiag& d, int count) {
        d.resize(600, 400);
        d.InitAddALine();
        for (int i = 0; i < count; ++i) {
            TDLine* line = lines.line(i);
            line->setAchse(d.Diahandle, i == 0 ? 2 : 3);
            for (int s = 0; s < 10; ++s)
                loadSample(*line, kXyT0 + s, i == 0 ? 20.0 + s : (i == 1 ? 10.0 + 3 * s : 60.0 - 2 * s));
            d.AddALine(line);
        }
        d.DoneAddALine();
    }
    FixtureLines lines{4};
};

TEST_F(XyGraphTest, TheFirstLineGivesThePositionsAndHasNoCurveNorAxis) {
    TXYGraph d;
    EXPECT_EQ(d.Kennung(), kind::kXy);
    EXPECT_FALSE(d.isYTDiaOrChild());
    EXPECT_FALSE(d.MayHaveSub());
    EXPECT_EQ(d.GetHbText(), StandardHeaderText(kind::kXy));
    EXPECT_TRUE(d.getXAxisSet().valueAxis);
    EXPECT_EQ(std::make_pair(d.getXAxisSet().start, d.getXAxisSet().end), std::make_pair(0, 100));
    EXPECT_EQ(d.xLine(), nullptr);

    // One line: it is the X line, so nothing is drawn and axis 1 is laid out as for no line.
    fill(d, 1);
    EXPECT_EQ(d.xLine(), lines.line(0));
    using Used = std::array<bool, 3>;
    EXPECT_EQ((Used{d.AchseHasLines(1), d.AchseHasLines(2), d.AchseHasLines(3)}), (Used{true, false, false}));
    QImage image = d.renderImage();
    EXPECT_EQ(pixelsOf(image, d.plotRect(), kRed), 0);

    TXYGraph both;
    fill(both, 3);
    EXPECT_EQ(both.xLine(), lines.line(0));
    EXPECT_EQ((Used{both.AchseHasLines(1), both.AchseHasLines(2), both.AchseHasLines(3)}),
              (Used{false, false, true}));
    image = both.renderImage();
    EXPECT_EQ(pixelsOf(image, both.plotRect(), kRed), 0);
    EXPECT_GT(pixelsOf(image, both.plotRect(), kGreen), 50);
    EXPECT_GT(pixelsOf(image, both.plotRect(), kBlue), 50);
    dialogs_test::saveScreenshot(&both, "xy_graph_two_y_lines");

    // Removing the X line makes the next line the X line: its curve disappears.
    both.deleteALine(lines.line(0));
    EXPECT_EQ(both.xLine(), lines.line(1));
    image = both.renderImage();
    EXPECT_EQ(pixelsOf(image, both.plotRect(), kGreen), 0);
    EXPECT_GT(pixelsOf(image, both.plotRect(), kBlue), 50);

    // A Y line in the drawing area's colour is not drawn.
    lines.line(2)->display().Farbe = static_cast<std::int32_t>(both.DrawAreaBackColor());
    both.UpdateForLineParas(*lines.line(2));
    EXPECT_TRUE(both.NeedToSave());
    const QImage background = both.renderImage();
    lines.line(2)->display().Farbe = static_cast<std::int32_t>(kRed);
    both.UpdateForLineParas(*lines.line(2));
    EXPECT_EQ(pixelsOf(background, both.plotRect(), kRed), 0);
    EXPECT_GT(pixelsOf(both.renderImage(), both.plotRect(), kRed), 50);
}

// The horizontal range is round(min - 1) .. round(max + 1) over all samples of the X line (1 and 99
// for what is missing); each value axis goes out to whole main intervals around all its samples.
TEST_F(XyGraphTest, RangesComeFromAllSamples) {
    struct Case {
        const char* what;
        std::vector<double> x;
        std::pair<std::int32_t, std::int32_t> range;
    };
    const double marker = foundation::time::kNoValue;
    const std::vector<Case> cases = {
        {"20.4 .. 30.6", {25.0, 20.4, 30.6, 22.0}, {19, 32}},
        {"no valid sample", {marker, marker}, {0, 100}},
        {"markers between", {marker, -3.7, marker, 8.2}, {-5, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FixtureLines own{2};
        TXYGraph d;
        d.resize(600, 400);
        for (std::size_t i = 0; i < c.x.size(); ++i) {
            loadSample(*own.line(0), kXyT0 + static_cast<std::int32_t>(i), c.x[i]);
            loadSample(*own.line(1), kXyT0 + static_cast<std::int32_t>(i),
                       3.2 + 4.7 * static_cast<double>(i % 2));
        }
        d.InitAddALine();
        d.AddALine(own.line(0));
        d.AddALine(own.line(1));
        d.DoneAddALine();
        d.SetNTS(false);
        d.AutoX();
        EXPECT_EQ(std::make_pair(d.getXAxisSet().start, d.getXAxisSet().end), c.range);
        EXPECT_TRUE(d.NeedToSave());
        YAxisSet s = d.getTYAchse(1).getYAxisSet();
        s.main = 2;
        d.getTYAchse(1).setYAxisSet(s);
        d.AutoY();
        EXPECT_EQ(std::make_pair(d.getTYAchse(1).getOrdinata1(), d.getTYAchse(1).getOrdinata2()),
                  std::make_pair(2.0, 8.0));
        // Deleted data only repaint: the range stays.
        d.DataDeleted();
        EXPECT_EQ(std::make_pair(d.getXAxisSet().start, d.getXAxisSet().end), c.range);
    }
}

// The horizontal range follows the X line only on "Autoskalierung X-Achse": with the X line's values
// (62 .. 71) all outside the range the user set before (13 .. 23), the diagram has no curve and says
// why and what helps; a range that meets the values, and "Autoskalierung X-Achse", leave it silent.
TEST_F(XyGraphTest, AnXLineOutsideTheRangeLeavesTheDiagramEmptyAndItSaysWhy) {
    FixtureLines own{2};
    TXYGraph d;
    d.resize(600, 400);
    for (int i = 0; i < 10; ++i) {
        loadSample(*own.line(0), kXyT0 + i, 62.0 + i);
        loadSample(*own.line(1), kXyT0 + i, 40.0 + i);
    }
    own.line(1)->display().Farbe = static_cast<std::int32_t>(kGreen);
    d.InitAddALine();
    d.AddALine(own.line(0));
    d.AddALine(own.line(1));
    d.DoneAddALine();
    d.AutoY();
    struct Case {
        std::int32_t start, end;
        bool silent;
    };
    for (const Case& c : {Case{13, 23, false}, Case{70, 90, true}, Case{0, 62, true}, Case{72, 80, false}}) {
        SCOPED_TRACE(testing::Message() << c.start << ".." << c.end);
        d.timeAxis().SetNewAbzisse(c.end, c.start);
        const QString reason = d.emptyReason();
        EXPECT_EQ(reason.isEmpty(), c.silent) << reason.toStdString();
        if (!c.silent) {
            EXPECT_TRUE(reason.contains(QStringLiteral("62.00 .. 71.00"))) << reason.toStdString();
            EXPECT_TRUE(reason.contains(QStringLiteral("Autoskalierung X-Achse"))) << reason.toStdString();
        }
    }
    d.timeAxis().SetNewAbzisse(23, 13);
    const QImage empty = d.renderImage();
    EXPECT_EQ(pixelsOf(empty, d.plotRect(), kGreen), 0);
    EXPECT_GT(pixelsOf(empty, d.plotRect(), 0x000000), 20) << "the reason is written into the plot";
    dialogs_test::saveScreenshot(&d, "xy_graph_outside_the_range");
    d.AutoX();
    EXPECT_TRUE(d.emptyReason().isEmpty());
    EXPECT_GT(pixelsOf(d.renderImage(), d.plotRect(), kGreen), 20);
}

// On paper: the X line's unit as "< unit >", cut to 8 characters, and the Y curves as polylines.
TEST_F(XyGraphTest, PrintsTheXUnitAndTheCurves) {
    measuring::services().unitName = [](std::int32_t unit) {
        return unit == 3 ? QStringLiteral("Temperatur") : QString();
    };
    lines.line(0)->setEinheit(3);
    TXYGraph d;
    fill(d, 3);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("xy.pdf"));
    const QStringList dump = printedDump([&d](reports::print::tMyVPE&) { d.PrintOrPreview(false); }, pdf);
    measuring::services().unitName = {};
    ASSERT_FALSE(dump.isEmpty());
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("< Temperat >"))) << qPrintable(text);
    EXPECT_FALSE(dump.filter(QRegularExpression(QStringLiteral(" POLY \\d+"))).isEmpty()) << "the Y curves";
}

// A scripted axis scaling dialog.
struct XyDialogScript {
    std::map<int, YAxisSet> given;
    XAxisSet time;
    int page = -1;
    XAxisSet answer;
};

class XyScalingDialog final : public AxisScalingDialog {
public:
    explicit XyScalingDialog(XyDialogScript& script) : script_(script) {}
    QSize size() const override { return {300, 200}; }
    void move(QPoint) override {}
    void setValueAxis(int index, const YAxisSet& s) override { script_.given[index] = s; }
    YAxisSet valueAxis(int index) const override {
        YAxisSet s = script_.given.at(index);
        s.lower = -20;
        return s;
    }
    void setTimeAxis(const XAxisSet& s) override { script_.time = s; }
    XAxisSet timeAxis() const override { return script_.answer; }
    void setPage(int page) override { script_.page = page; }
    bool execModal() override { return true; }

private:
    XyDialogScript& script_;
};

// The dialog gets the axes with Y lines and the horizontal range with the value flag (so that it
// offers its value page); OK writes both back.
TEST_F(XyGraphTest, TheScalingDialogShowsTheYAxesAndTheRange) {
    ScopedAccounts accounts;
    XyDialogScript script;
    setAxisScalingDialogMaker([&](QWidget*) { return std::make_unique<XyScalingDialog>(script); });
    TXYGraph d;
    fill(d, 3);
    script.answer = d.getXAxisSet();
    script.answer.start = 5;
    script.answer.end = 50;
    d.SetNTS(false);
    d.GetAchsen(2);
    QApplication::processEvents();
    setAxisScalingDialogMaker({});
    EXPECT_EQ(script.page, 2);
    ASSERT_EQ(script.given.size(), 1u);
    EXPECT_EQ(script.given.begin()->first, 2) << "value axis 3 only";
    EXPECT_TRUE(script.time.valueAxis);
    EXPECT_EQ(script.time.start, 19);
    EXPECT_EQ(script.time.end, 30);
    EXPECT_EQ(std::make_pair(d.getXAxisSet().start, d.getXAxisSet().end), std::make_pair(5, 50));
    EXPECT_EQ(d.getTYAchse(3).getOrdinata1(), -20.0);
    EXPECT_TRUE(d.NeedToSave());
}

// The pop-up items the diagrams set themselves, and that neither kind ever gets an overview, also
// enlarged with data and the switch on.
TEST_F(XyGraphTest, PopupMenusAndNoOverview) {
    ScopedAccounts accounts;
    QWidget host;
    host.resize(1000, 700);
    host.show();
    const std::vector<int> tags = {43, 48, 49, 47, 152, 151, 162, 53, 54, 55};
    const auto prepared = [&](TDiag& d) {
        QMenu menu;
        for (int tag : tags)
            menu.addAction(QString::number(tag))->setData(tag);
        d.Preparepopup(menu);
        std::map<int, std::pair<bool, bool>> state;
        for (QAction* a : menu.actions())
            state[a->data().toInt()] = {a->isEnabled(), a->isChecked()};
        return state;
    };
    auto* xy = new TXYGraph(&host);
    fill(*xy, 2);
    auto* single = new TDunmoreDia(&host);
    fill(*single, 1);
    for (TDiag* d : {static_cast<TDiag*>(xy), static_cast<TDiag*>(single)}) {
        d->SetBounds(0, 0, 1000, 700);
        d->SetOverViewAn(true);
        d->AddOverview(140);
        EXPECT_EQ(d->overview(), nullptr) << d->Kennung();
    }
    EXPECT_FALSE(single->ShouldShowOverView);

    using State = std::map<int, std::pair<bool, bool>>;
    const State xyOpen = prepared(*xy);
    EXPECT_EQ(xyOpen, (State{{43, {true, false}},
                             {48, {true, false}},
                             {49, {true, false}},
                             {47, {false, false}},
                             {152, {false, false}},
                             {151, {false, false}},
                             {162, {false, false}},
                             {53, {false, false}},
                             {54, {true, true}},
                             {55, {false, false}}}));
    // A plain user may open the X/Y diagram's parameters and assignments, not the single-channel's.
    accounts.accounts->role = 2;  // the plain user role
    ASSERT_TRUE(foundation::RoleIsUser());
    const State xyUser = prepared(*xy);
    EXPECT_TRUE(xyUser.at(43).first && xyUser.at(48).first && xyUser.at(49).first);
    const State singleUser = prepared(*single);
    EXPECT_FALSE(singleUser.at(43).first || singleUser.at(48).first || singleUser.at(49).first);
    EXPECT_EQ(singleUser.at(53), std::make_pair(false, false));
    EXPECT_TRUE(singleUser.at(55).first) << "a single-channel diagram may have a statistics diagram";
}

// Live: the cycle thread stores a sample in each line and ends the cycle; on the main thread the
// diagram draws each Y line's newest segment into its picture, once per cycle, and only those pixels
// change. The cycle thread draws nothing.
TEST_F(XyGraphTest, LiveSegmentsAreDrawnOnTheMainThreadOncePerCycle) {
    registerXyDiagram();
    QWidget parent;
    parent.resize(900, 500);
    TMultiDia multi(&parent);
    auto* d = dynamic_cast<TXYGraph*>(multi.AddDia(1, true, false));
    registerDiagramKind(1, nullptr);
    ASSERT_NE(d, nullptr);
    d->SetBounds(0, 0, 800, 400);
    d->SetisVisible(true);
    parent.show();
    std::vector<TDLine*> live{lines.line(0), lines.line(1), lines.line(2)};
    d->InitAddALine();
    for (TDLine* l : live) {
        l->setAchse(d->Diahandle, 1);
        d->AddALine(l);
    }
    d->DoneAddALine();
    d->timeAxis().SetNewAbzisse(100, 0);
    d->invalidatePicture();
    multi.StartMessung();
    QApplication::processEvents();

    const Qt::HANDLE mainThread = QThread::currentThreadId();
    bool offMain = false;
    multi.OnAllAddedRun = [&](TDiaBasis&) { offMain = offMain || QThread::currentThreadId() != mainThread; };
    std::int32_t t = kXyT0;
    const auto valuesAt = [](int k) { return std::array<double, 3>{10.0 + 7 * k, 20.0 + 5 * k, 80.0 - 6 * k}; };
    const auto cycle = [&](int k) {
        std::thread worker([&] {
            for (std::size_t i = 0; i < live.size(); ++i)
                loadSample(*live[i], t, valuesAt(k)[i]);
            multi.AllAdded();
        });
        worker.join();
    };
    const auto pixel = [&](double x, double y) {
        const QRect plot = d->plotRect();
        return QPoint(plot.left() + static_cast<int>(std::nearbyint(x * d->timeAxis().getRelationX())),
                      d->getTYAchse(1).core().row(y));
    };
    cycle(0);
    QApplication::processEvents();
    QApplication::processEvents();
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        const QImage before = d->plotImage().copy();
        const int renders = d->renderCount();
        const int paints = d->paintCount();
        ++t;
        cycle(k);
        EXPECT_EQ(d->plotImage(), before) << "the cycle thread drew nothing";
        QApplication::processEvents();
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(d->renderCount(), renders);
        EXPECT_EQ(d->paintCount(), paints + 1) << "one paint per cycle";
        // The changed pixels lie on the two new segments' rectangles (pen and rounding: 2 pixels).
        QRect segments;
        for (std::size_t i = 1; i < 3; ++i)
            segments |= QRect(pixel(valuesAt(k - 1)[0], valuesAt(k - 1)[i]), pixel(valuesAt(k)[0], valuesAt(k)[i]))
                            .normalized()
                            .adjusted(-2, -2, 2, 2);
        const QImage& after = d->plotImage();
        int changed = 0;
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x)
                if (after.pixel(x, y) != before.pixel(x, y)) {
                    ++changed;
                    EXPECT_TRUE(segments.contains(x, y)) << x << "," << y;
                }
        EXPECT_GT(changed, 20);
    }
    EXPECT_FALSE(offMain);
    dialogs_test::saveScreenshot(d, "xy_graph_live");
    multi.BeendeMessung();
}

}  // namespace

// ---- the stored form ------------------------------------------------------------------------------

namespace {

void xyPokeDouble(QByteArray& b, int at, double v) {
    std::memcpy(b.data() + at, &v, 8);
}

// The 51-byte settings of a used value axis (intervals 20 and 5, the rest as a new axis has them),
// and of an unused one (only the upper bound, the no-value marker).
QByteArray xyValueAxis(double lower, double upper) {
    QByteArray b(51, '\0');
    xyPokeDouble(b, 0, lower);
    xyPokeDouble(b, 8, upper);
    xyPokeDouble(b, 16, 20.0);
    xyPokeDouble(b, 24, 5.0);
    poke16(b, 32, 1);
    poke16(b, 34, 1);
    xyPokeDouble(b, 36, 1.0);
    poke8(b, 44, 1);
    return b;
}
QByteArray xyUnusedAxis() {
    QByteArray b(51, '\0');
    xyPokeDouble(b, 8, 1.7e308);
    return b;
}

// The 62-byte time axis settings: indexes 7 and 6, the format, grid at auxiliary, automatic choice.
QByteArray xyTimeAxis(std::int32_t start, std::int32_t end, bool valueAxis, const QByteArray& format) {
    QByteArray b(62, '\0');
    poke32(b, 0, static_cast<std::uint32_t>(start));
    poke32(b, 4, static_cast<std::uint32_t>(end));
    poke16(b, 8, 7);
    poke16(b, 10, 6);
    pokeString(b, 12, format);
    poke8(b, 44, 1);
    poke8(b, 45, valueAxis ? 1 : 0);
    poke8(b, 50, 1);
    return b;
}

// The tag and the 297-byte record of a diagram whose only used axis is axis 1 (unit given).
QByteArray xyRecord(std::int32_t unit, const QByteArray& time) {
    QByteArray b(4 + 297, '\0');
    poke32(b, 0, 0x91882137);
    QByteArray r(297, '\0');
    poke8(r, 0, 1);             // grid on
    poke32(r, 9, 0xFF00000F);   // grid colour
    poke32(r, 42, static_cast<std::uint32_t>(unit));
    poke32(r, 54, 0xFFFFFFFF);  // reserved values -1 and -2
    poke32(r, 58, 0xFFFFFFFE);
    poke8(r, 62, 0);  // overview switch
    poke8(r, 63, 1);  // legend switch
    poke32(r, 64, 0x92458423);
    r.replace(68, 51, xyValueAxis(-10.0, 90.0));
    r.replace(119, 51, xyUnusedAxis());
    r.replace(170, 51, xyUnusedAxis());
    r.replace(221, 62, time);
    poke32(r, 283, 0x524EFA9C);
    for (int i = 0; i < 8; ++i)
        poke8(r, 287 + i, 7);
    poke8(r, 295, 1);  // data cursor on
    b.replace(4, 297, r);
    return b;
}

QByteArray xyLineRef(std::int32_t handle, std::int32_t channel) {
    QByteArray b(18, '\0');
    poke32(b, 0, 0xED617968);
    poke16(b, 4, 1);
    poke32(b, 6, static_cast<std::uint32_t>(handle));
    poke32(b, 10, 5);
    poke32(b, 14, static_cast<std::uint32_t>(channel));
    return b;
}

}  // namespace

// A list block of an X/Y diagram (lines 1 and 2, range 19..32) and a single-channel diagram (line 3),
// written from the layout tables, loads and is written back byte for byte; the X line is the first.
TEST_F(XyGraphTest, AListWithAnXyAndASingleChannelDiagramAgainstItsBytes) {
    registerXyDiagram();
    registerDunmoreDiagram();
    QWidget owner;
    owner.resize(800, 600);
    auto* area = new TDiaScroll(&owner);
    area->setGeometry(0, 0, 800, 600);
    auto multi = std::make_unique<TMultiDia>(&owner);
    multi->setDiaScroll(area);
    owner.show();
    QApplication::processEvents();

    const std::int32_t unit = TDLineView(*lines.line(1)).getEinheit();
    QByteArray bytes;
    const auto append = [&](std::uint32_t v, int size) {
        QByteArray b(size, '\0');
        std::memcpy(b.data(), &v, static_cast<std::size_t>(size));
        bytes += b;
    };
    append(2, 2);
    append(kind::kXy, 4);
    QByteArray first = windowRecordFixture();
    poke8(first, 25, 1);  // focused, as the tail says
    bytes += first;
    bytes += lineRefsFixture(lines.line(0)->identity().LineHandle, lines.line(1)->identity().LineHandle);
    bytes += headerRecordFixture("Gewicht gegen Temperatur");
    bytes += xyRecord(unit, xyTimeAxis(19, 32, true, "dd.mm.yy"));
    append(kind::kSingleChannel, 4);
    QByteArray second = windowRecordFixture();
    poke32(second, 0, 8);
    bytes += second;
    bytes += xyLineRef(lines.line(2)->identity().LineHandle, 3);
    bytes += headerRecordFixture("Kanal 3");
    bytes += xyRecord(unit, xyTimeAxis(kXyT0, kXyT0 + 600, false, "hh:nn:ss"));
    QByteArray tail(263, '\0');
    poke32(tail, 0, 0x010101AA);
    bytes += tail;

    QByteArray input = bytes;
    QBuffer in(&input);
    in.open(QIODevice::ReadOnly);
    ASSERT_TRUE(multi->LoadFromFile(in));
    ASSERT_EQ(multi->GetAnzahlDias(), 2);
    auto* xy = dynamic_cast<TXYGraph*>(multi->GetDia(0));
    ASSERT_NE(xy, nullptr);
    EXPECT_EQ(xy->xLine(), lines.line(0));
    EXPECT_EQ(std::make_pair(xy->getXAxisSet().start, xy->getXAxisSet().end), std::make_pair(19, 32));
    EXPECT_NE(dynamic_cast<TDunmoreDia*>(multi->GetDia(1)), nullptr);

    QBuffer out;
    out.open(QIODevice::WriteOnly);
    ASSERT_TRUE(multi->SaveToFile(out));
    const QByteArray written = out.data();
    int firstDifference = -1;
    for (int i = 0; i < std::min(written.size(), bytes.size()) && firstDifference < 0; ++i)
        if (written[i] != bytes[i])
            firstDifference = i;

    EXPECT_EQ(written.size(), bytes.size());
    EXPECT_EQ(firstDifference, -1);
    multi.reset();
    registerDiagramKind(1, nullptr);
    registerDiagramKind(9, nullptr);
}
