// The Y/t diagram in the enlarged state: the legend below the plot, the single data cursor drawn over
// the cached picture, the two draggable cursors with their table, and the printed legend.
#include "../line_fixture_list.h"
#include "dia_ui_support.h"
#include "diagrams/ui/dia_factory.h"
#include "diagrams/ui/dia_scroll.h"
#include "diagrams/ui/marker_panel.h"
#include "diagrams/ui/multi_dia.h"
#include "diagrams/ui/yt_diag.h"
#include "diagrams/yt/legend_layout.h"
#include "foundation/controls/ext_list_box.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/text/catalogue_fixture.h"
#include "foundation/text/catalogue_user.h"
#include "foundation/text/lang.h"
#include "foundation/time/rlm.h"
#include "logger/setup/channel_record.h"
#include "measuring/line/value_record.h"
#include "reports/print/ui/my_vpe.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>

namespace {

using namespace diagrams;
using namespace diagrams::ui;
using namespace diagrams_test;
using measuring::line::TDLine;

constexpr std::int32_t kLegendT0 = 400 * 86400;

// A diagram that fills its 1000 x 700 host, with the given lines (every other one on axis 3) holding
// samples every 10 s over the window start .. start + 1000.
class YtLegendTest : public DiagramUiTest {
protected:
    void SetUp() override {
        DiagramUiTest::SetUp();
        host = std::make_unique<QWidget>();
        host->resize(1000, 700);
        d = new TDiag(host.get());
        d->SetLegendeConfig({0, 2, 3, 4, 7, 7, 7, 7});
    }
    void TearDown() override {
        host.reset();
        DiagramUiTest::TearDown();
    }
    void addLines(int count) {
        d->InitAddALine();
        for (int i = 0; i < count; ++i) {
            TDLine* line = lines.line(i);
            line->setAchse(d->Diahandle, i % 2 == 0 ? 1 : 3);
            for (int s = 0; s <= 100; ++s)
                loadSample(*line, kLegendT0 + 10 * s, 10 + i + s % 7);
            d->AddALine(line);
        }
        d->DoneAddALine();
        d->setAbzissen(kLegendT0, kLegendT0 + 1000);
    }
    // Shown, as in the program: a hidden window gets its pending resize again at every grab.
    void enlarge() {
        host->show();
        d->SetBounds(0, 0, 1000, 700);
    }
    // A paint of the window (a full render when something shown changed).
    QImage paint() { return d->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // The diagram printed on a page: the page model's entries, and the PDF when a path is given.
    QStringList print(const QString& pdf = {}) {
        return printedDump([this](reports::print::tMyVPE&) { d->PrintOrPreview(false); }, pdf);
    }
    static int redLines(const QStringList& dump) {
        int n = 0;
        for (const QString& entry : dump)
            if (entry.contains(QStringLiteral("LINE")) && entry.contains(QStringLiteral("#ff0000")))
                ++n;
        return n;
    }

    FixtureLines lines{20};
    std::unique_ptr<QWidget> host;
    TDiag* d = nullptr;
};

TEST_F(YtLegendTest, TheEnlargedStateCarriesTheLegendAndLeavingItFreesEverything) {
    addLines(2);
    EXPECT_EQ(d->legend(), nullptr);
    enlarge();
    ASSERT_TRUE(d->enlarged());
    ASSERT_NE(d->legend(), nullptr);
    EXPECT_EQ(d->legend()->count(), 2);
    EXPECT_EQ(d->legend()->Tabvalues(), "17,34,72");
    EXPECT_LE(d->legend()->geometry().bottom() + 1, 700 - 6) << "the legend ends 6 pixels above the bottom";
    EXPECT_EQ(d->legend()->height(), 2 * 16);
    paint();
    EXPECT_LT(d->plotRect().bottom(), d->legend()->geometry().top()) << "the plot lies above the legend";

    d->deleteALine(lines.line(1));
    EXPECT_EQ(d->legend()->count(), 1);
    d->AddALine(lines.line(1));
    EXPECT_EQ(d->legend()->count(), 2);

    d->SetMarkerAn2(true);
    paint();
    ASSERT_NE(d->leftCursorPanel(), nullptr);
    d->BackUpView();
    d->SetBounds(0, 0, 600, 400);
    EXPECT_FALSE(d->enlarged());
    EXPECT_EQ(d->legend(), nullptr);
    EXPECT_EQ(d->leftCursorPanel(), nullptr);
    EXPECT_EQ(d->rightCursorPanel(), nullptr);
    EXPECT_EQ(d->leftCursorTime(), foundation::time::kInvalidTime);
    EXPECT_EQ(d->rightCursorTime(), foundation::time::kInvalidTime);
    EXPECT_EQ(d->legendHeight(), 0);
    d->RestoreView();
    EXPECT_NE(d->legend(), nullptr) << "the kept view had a legend";
}

TEST_F(YtLegendTest, TheSingleCursorIsAnXorMarkOverThePictureThatFollowsTheWindow) {
    addLines(2);
    enlarge();
    paint();
    const QRect plot = d->plotRect();
    ASSERT_GT(plot.width(), 100);
    d->DrawTheMarker(plot.left() - 40);
    EXPECT_EQ(d->cursorColumn(), plot.left());
    EXPECT_EQ(d->cursorTime(), kLegendT0);
    const int renders = d->renderCount();
    QImage shown = paint();
    const QImage& picture = d->plotImage();
    const int x = plot.left() + 300;
    d->DrawTheMarker(x);
    shown = paint();
    EXPECT_EQ(d->renderCount(), renders) << "a cursor move renders no curves";
    const int y = plot.top() + plot.height() / 2;
    for (int dx : {-1, 1})
        EXPECT_EQ(shown.pixel(x + dx, y) & 0xFFFFFF, (picture.pixel(x + dx, y) ^ 0xFFFFFF) & 0xFFFFFF) << dx;
    EXPECT_EQ(shown.pixel(x, y), picture.pixel(x, y));
    d->DrawTheMarker(x + 100);
    shown = paint();
    for (int dx : {-1, 1})
        EXPECT_EQ(shown.pixel(x + dx, y), picture.pixel(x + dx, y)) << "the old mark is gone";
    EXPECT_TRUE(d->cursorText().endsWith(foundation::time::rlm().ReturnDateTimeString(d->cursorTime())));

    // The window scrolls away: the next paint puts the cursor in the middle of the new window.
    d->setAbzissen(kLegendT0 + 5000, kLegendT0 + 6000);
    paint();
    const TimeWindow w = d->window();
    EXPECT_GT(w.from, kLegendT0 + 4000);
    // The middle goes through a whole pixel column and back: within a second of it.
    EXPECT_NEAR(d->cursorTime(), w.from / 2 + w.to / 2, 1);

    // Off ends two-cursor mode as well.
    d->SetMarkerAn2(true);
    d->SetMarkerAn(false);
    EXPECT_FALSE(d->twoCursors());
    paint();
    EXPECT_EQ(d->cursorColumn(), -1);
}

TEST_F(YtLegendTest, TwoCursorsSitATenthInsideAndKeepTheirPanelsWhenCrossed) {
    addLines(2);
    enlarge();
    d->SetMarkerAn2(true);
    paint();
    TMarkerPanel* left = d->leftCursorPanel();
    TMarkerPanel* right = d->rightCursorPanel();
    ASSERT_TRUE(left && right);
    EXPECT_EQ(d->leftCursorTime(), kLegendT0 + 100);
    EXPECT_EQ(d->rightCursorTime(), kLegendT0 + 900);
    auto& rlm = foundation::time::rlm();
    EXPECT_TRUE(d->cursorText().endsWith("dt: 00:13:20"))
        << qPrintable(d->cursorText());
    EXPECT_EQ(d->legendHeight(), 2 * 16 + 16) << "room for the table head";

    // The right bar dragged left of the left one: the table and text name the earlier time first.
    const int leftX = left->GetPosition();
    right->SetBounds(leftX - 2 - 50, right->y(), 3, right->height());
    EXPECT_LT(d->rightCursorTime(), d->leftCursorTime());
    EXPECT_EQ(d->rightCursorPanel(), right);
    EXPECT_EQ(left->GetPosition(), leftX) << "the panels are not exchanged";
    const QString text = d->cursorText();
    EXPECT_LT(text.indexOf(rlm.ReturnDateTimeString(d->rightCursorTime())),
              text.indexOf(rlm.ReturnDateTimeString(d->leftCursorTime())));
    dialogs_test::saveScreenshot(host.get(), QStringLiteral("yt_legend_two_cursors"));
}

// The cursor text is in the program's language and follows a switch at once, both ways. The cursors
// show only with the legend: switched off, they leave with it and come back at their times with it.
TEST_F(YtLegendTest, TheTwoCursorsFollowTheLanguageAndTheLegend) {
    ASSERT_TRUE(QFile::copy(catalogue_test::generatedDatabase(), folder() + "LSWITCH.DBF"));
    foundation::text::CatalogueUser program(QStringLiteral("frmMain"), nullptr);
    program.switcher().SetFileName(folder() + "LSWITCH.DBF");
    ASSERT_TRUE(program.switcher().Open());
    addLines(2);
    enlarge();
    d->SetMarkerAn2(true);
    paint();
    const struct {
        foundation::text::ALanguage language;
        const char* label;
    } cases[] = {{foundation::text::lEnglish, "Cursor times: "}, {foundation::text::lGerman, "Cursorzeiten: "}};
    for (const auto& c : cases) {
        program.switcher().SetCurrentLanguage(c.language);
        QApplication::processEvents();
        paint();
        EXPECT_TRUE(d->cursorText().startsWith(QString::fromUtf8(c.label))) << qPrintable(d->cursorText());
    }

    TMarkerPanel* left = d->leftCursorPanel();
    TMarkerPanel* right = d->rightCursorPanel();
    ASSERT_TRUE(left && right);
    const std::int32_t leftTime = d->leftCursorTime();
    d->SetLegendeAn(false);
    paint();
    EXPECT_FALSE(left->isVisible());
    EXPECT_FALSE(right->isVisible());
    d->SetLegendeAn(true);
    paint();
    EXPECT_TRUE(left->isVisible() && right->isVisible());
    EXPECT_EQ(d->leftCursorTime(), leftTime);
    EXPECT_EQ(left->height(), d->plotRect().height());
}

TEST_F(YtLegendTest, NoCursorWhileTheDisplayRunsAndAStartEndsTwoCursorMode) {
    addLines(2);
    enlarge();
    d->SetMarkerAn2(true);
    d->StartMessung();
    EXPECT_FALSE(d->twoCursors());
    EXPECT_EQ(d->leftCursorPanel(), nullptr);
    paint();
    ASSERT_EQ(d->localMeasuring().state(), LocalMeasuring::kRunning);
    EXPECT_EQ(d->cursorColumn(), -1);
    d->TagCom(LocalMeasuring::kPause);
    d->invalidatePicture();
    paint();
    EXPECT_NE(d->cursorColumn(), -1) << "paused, the cursor is drawn";
    d->BeendeMessung();
}

TEST_F(YtLegendTest, StatisticsBetweenTheCursorsTakeTheLimitColours) {
    TDLine* line = lines.line(0);
    line->kanalRecord()->setLowerLimit(5.0);
    line->kanalRecord()->setUpperLimit(18.0);
    line->setAchse(d->Diahandle, 1);
    for (int s = 0; s <= 100; ++s)
        loadSample(*line, kLegendT0 + 10 * s, s % 2 == 0 ? 3.0 : 37.0);
    d->InitAddALine();
    d->AddALine(line);
    d->DoneAddALine();
    d->setAbzissen(kLegendT0, kLegendT0 + 1000);
    enlarge();
    d->SetMarkerAn2(true);
    paint();
    // A row drawn on its own picture: the minimum (3.0 under 5.0) is blue, the mean (20.0 over 18.0) red.
    QImage row(1000, 16, QImage::Format_RGB32);
    QPainter p(&row);
    p.setFont(d->font());
    d->LowDrawLegendeItem(&p, row.rect(), *line, false);
    p.end();
    const int a = QFontMetrics(d->font()).horizontalAdvance("ERTLIGW") / 7;
    const int textStart = 70 + 4 * a + 10;
    auto colourIn = [&](int position, auto test) {
        int x = textStart;
        for (int i = 0; i < position; ++i)
            x += twoCursorColumn(i).width * a;
        for (int px = x; px < x + 7 * a; ++px)
            for (int py = 0; py < 16; ++py)
                if (test(QColor(row.pixel(px, py))))
                    return true;
        return false;
    };
    auto blue = [](QColor c) { return c.blue() > 200 && c.red() < 60 && c.green() < 60; };
    auto red = [](QColor c) { return c.red() > 200 && c.blue() < 60 && c.green() < 60; };
    EXPECT_TRUE(colourIn(9, blue)) << "minimum";
    EXPECT_FALSE(colourIn(9, red));
    EXPECT_TRUE(colourIn(15, red)) << "mean";
    EXPECT_TRUE(colourIn(11, red)) << "maximum 37 over 18";
    EXPECT_FALSE(colourIn(3, blue) || colourIn(3, red)) << "the values at the cursors keep the text colour";
}

// A cursor between two samples shows the later sample's value; the maximum between the cursors takes
// that sample too, so it is never below the value shown at the right cursor.
TEST_F(YtLegendTest, TheStatisticsBetweenTheCursorsTakeTheSampleShownAtTheRightCursor) {
    TDLine* line = lines.line(0);
    line->setAchse(d->Diahandle, 1);
    for (int s = 0; s <= 100; ++s)
        loadSample(*line, kLegendT0 + 10 * s, 20 + s);  // rising: the right end is the maximum
    d->InitAddALine();
    d->AddALine(line);
    d->DoneAddALine();
    d->setAbzissen(kLegendT0, kLegendT0 + 1000);
    enlarge();
    d->SetMarkerAn2(true);
    paint();
    TMarkerPanel* right = d->rightCursorPanel();
    ASSERT_NE(right, nullptr);
    right->SetBounds(right->x() + 4, right->y(), right->width(), right->height());
    const std::int32_t r = d->rightCursorTime() - kLegendT0;
    ASSERT_NE(r % 10, 0) << "the right cursor stands between two samples";
    const QString shown = QString::number(20 + (r + 9) / 10) + QLatin1Char(' ');  // the later sample's value
    int entries = 0;
    const QStringList dump = print();
    for (const QString& entry : dump)
        entries += entry.endsWith(QLatin1Char('\'') + shown + QLatin1Char('\'')) ? 1 : 0;
    EXPECT_EQ(entries, 2) << "the value at the right cursor and the maximum both show " << shown.toStdString();
}

TEST_F(YtLegendTest, ThePrintoutHoldsTheVisibleRowsTheTableHeadAndBothCursors) {
    addLines(20);
    enlarge();
    d->SetMarkerAn2(true);
    paint();
    ASSERT_EQ(d->legend()->count(), 20);
    dialogs_test::saveScreenshot(host.get(), QStringLiteral("yt_legend_twenty_lines"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("legend.pdf"));
    const QStringList dump = print(pdf);
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QString text = pdfText(pdf, true);
    using foundation::text::GetText;
    for (const auto& [id, key] : {std::pair{1352, "StResLinks"}, {1353, "StResRechts"}, {1354, "StResDiff"}})
        EXPECT_TRUE(text.contains(GetText(id, QString::fromLatin1(key)))) << key;
    // The span heading is whole or abbreviated, never cut ("Maximum-Mini").
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\bMax(imum)?-Min(imum)?\\b")))) << qPrintable(text);
    auto& rlm = foundation::time::rlm();
    EXPECT_TRUE(text.contains(rlm.ReturnDateTimeString(d->leftCursorTime()))) << qPrintable(text);
    EXPECT_TRUE(text.contains(rlm.ReturnDateTimeString(d->rightCursorTime())));
    // Only the list's visible rows, each beginning with its axis text.
    const int visibleRows = d->legend()->height() / 16;
    ASSERT_LT(visibleRows, 20);
    EXPECT_EQ(text.count(QStringLiteral("(Y1)")) + text.count(QStringLiteral("(Y3)")), visibleRows)
        << qPrintable(text);
    EXPECT_EQ(redLines(dump), 4) << "two red lines at each cursor";
}

TEST_F(YtLegendTest, PrintingDrawsTheSingleCursorRedAndLeavesTheScreensCursor) {
    addLines(2);
    enlarge();
    paint();
    const int x = d->plotRect().left() + 200;
    d->DrawTheMarker(x);
    const std::int32_t time = d->cursorTime();
    const QStringList dump = print();
    EXPECT_EQ(redLines(dump), 2) << qPrintable(dump.join('\n'));
    EXPECT_TRUE(dump.join('\n').contains(foundation::time::rlm().ReturnDateTimeString(time)));
    paint();
    EXPECT_EQ(d->cursorTime(), time);
    EXPECT_NEAR(d->cursorColumn(), x, 1);
}

// With the value column in the legend, the single cursor shows each line's value at its time (the first
// sample at or after it); the screen's rows and the printout draw the same rows.
TEST_F(YtLegendTest, TheSingleCursorShowsTheValueOfEachLineAtItsTimeOnPaper) {
    addLines(2);
    enlarge();
    paint();
    d->DrawTheMarker(d->plotRect().left() + 200);
    const std::int32_t time = d->cursorTime();
    const int sample = (time - kLegendT0 + 9) / 10;
    const QString dump = print().join('\n');
    for (int i = 0; i < 2; ++i) {
        const QString value =
            legendValueText(10 + i + sample % 7, measuring::line::TDLineView(*lines.line(i)).getNkStellen())
                .trimmed();
        EXPECT_TRUE(dump.contains(value)) << "line " << i << ": " << value.toStdString() << "\n"
                                          << qPrintable(dump);
    }
}

// The way the program gets there: the manager enlarges a Y/t diagram on its diagram area, the legend
// appears below the plot; making it small again takes the legend away.
TEST_F(YtLegendTest, TheManagerEnlargingADiagramBringsItsLegend) {
    registerYtDiagram();
    std::unique_ptr<QWidget> owner;
    TDiaScroll* area = nullptr;
    std::unique_ptr<TMultiDia> multi;
    openManager(owner, area, multi, QSize(900, 600));
    owner->show();
    QApplication::processEvents();
    auto* yt = dynamic_cast<TDiag*>(multi->AddDia(0, true, false));
    ASSERT_NE(yt, nullptr);
    yt->SetisVisible(true);
    yt->SetLegendeConfig({0, 3, 4, 7, 7, 7, 7, 7});
    yt->InitAddALine();
    for (int i = 0; i < 3; ++i) {
        for (int s = 0; s <= 60; ++s)
            loadSample(*lines.line(i), kLegendT0 + 10 * s, 20 + 5 * i + s % 4);
        yt->AddALine(lines.line(i));
    }
    yt->DoneAddALine();
    yt->setAbzissen(kLegendT0, kLegendT0 + 600);
    EXPECT_EQ(yt->legend(), nullptr);
    multi->SetFocused(0);
    multi->makeFocusLarge();
    ASSERT_TRUE(yt->enlarged());
    ASSERT_NE(yt->legend(), nullptr);
    EXPECT_EQ(yt->legend()->count(), 3);
    EXPECT_TRUE(yt->legend()->isVisible());
    yt->grab();
    EXPECT_NE(yt->cursorColumn(), -1) << "the data cursor stands in the middle of the window";
    dialogs_test::saveScreenshot(owner.get(), QStringLiteral("yt_legend_enlarged_by_the_manager"));
    yt->SetBounds(0, 0, 400, 300);
    EXPECT_EQ(yt->legend(), nullptr);
    registerDiagramKind(0, nullptr);
}

}  // namespace
