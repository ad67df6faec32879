// The display items on paper: each item of a container prints what it shows, not only the container's
// frame and header, and a status-square row prints its squares. The printout goes into a PDF read back
// with poppler's pdftotext (texts) and pdftoppm (colours).
#include "diagrams/ui/containers/bar_graph.h"
#include "diagrams/ui/containers/digi_graph.h"
#include "diagrams/ui/containers/grid_graphs.h"

#include "../line_fixture_list.h"
#include "dia_ui_support.h"
#include "diagrams/layout_units.h"
#include "diagrams/ui/items/led_display.h"
#include "diagrams/ui/items/square_row.h"
#include "diagrams/ui/items/text_panel.h"
#include "foundation/app/global_notify.h"
#include "foundation/time/markers.h"
#include "measuring/line/dline.h"
#include "reports/print/ui/my_vpe.h"

#include <QApplication>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

using namespace diagrams;
using namespace diagrams::ui;
using namespace diagrams_test;
namespace rp = reports::print;
using measuring::line::TDLine;

// A whole number of days in seconds, 530 * 86400 = 45792000.
constexpr std::int32_t kT0 = 530 * 86400;

// The "-" sends the text to standard output. A tool that cannot start or needs more than a minute
// fails the expectation, and the caller then searches an empty text.
QString pdfText(const QString& pdf) {
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_TRUE(tool.waitForFinished(60000) && tool.exitCode() == 0);
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// The first page at 50 dots an inch.
QImage pdfPage(const QString& pdf) {
    // With -singlefile, pdftoppm adds ".png" to the given root and no page number. The PDF's own
    // path is that root, so "squares.pdf" becomes "squares.pdf.png".
    const QString png = pdf + QStringLiteral(".png");
    QProcess tool;
    tool.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("50"),
                                            QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, pdf});
    EXPECT_TRUE(tool.waitForFinished(60000) && tool.exitCode() == 0);
    // A picture that was not written gives a null image, which the caller has to check.
    return QImage(png);
}

// Counts exact matches, so pixels blended at the edges of a shape or a letter are left out and the
// count is a little below the true area.
int pixelsOf(const QImage& image, const QColor& colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == colour ? 1 : 0;
    return n;
}

class ContainerPrintTest : public DiagramUiTest {
protected:
    void SetUp() override {
        // The base fixture is set up first. The shown host then gives each container a visible
        // parent larger than the container itself.
        DiagramUiTest::SetUp();
        foundation::app::CreateGlobalNotify();
        host = std::make_unique<QWidget>();
        host->resize(1200, 800);
        host->show();
    }
    void TearDown() override {
        // The host goes while what the base fixture set up still exists, as destroying widgets may
        // need it.
        host.reset();
        DiagramUiTest::TearDown();
    }
    FixtureLines lines{2};
    std::unique_ptr<QWidget> host;
};

TEST_F(ContainerPrintTest, EachItemPrintsTheTextsItShows) {
    addSample(*lines.line(0), kT0, 12.5);
    addSample(*lines.line(1), kT0, 347.25);
    // One row for each kind of container: how to make it, and which texts its items show at the
    // time of the comparison. The texts are read from the items and not fixed here.
    struct Case {
        const char* kind;
        std::function<TDisplayContainer*(QWidget*)> make;
        // The texts the items show on the screen.
        std::function<QStringList(TDisplayContainer&)> shown;
    };
    // Every item's header text; the text panel's title and value; the bar's scale top. The digital
    // display's digits are seven-segment shapes, on paper as on the screen, and carry their reading as
    // text too; its unit without a unit table reads "< >".
    const auto headers = [](TDisplayContainer& c) {
        QStringList texts;
        c.DigiForAll([&texts](int, TDiaBasis& it) {
            texts << it.GetHbText();
            // Returning -1 lets the walk go on, so the texts of all items are collected.
            return -1;
        });
        return texts;
    };
    const Case cases[] = {
        {"digital", [](QWidget* p) { return new TDigiGraph(p); },
         [&](TDisplayContainer& c) {
             QStringList texts = headers(c) << QStringLiteral("<>");
             c.DigiForAll([&texts](int, TDiaBasis& it) {
                 // The cast holds because the items of the digital container are TLED displays.
                 const QString digits = static_cast<TLED&>(it).led().control().row().reading();
                 // The reading must begin with a digit. Otherwise an empty reading or dashes could
                 // be found in the printout without a value having been printed.
                 EXPECT_TRUE(digits.contains(QRegularExpression(QStringLiteral("^[0-9]+"))))
                     << digits.toStdString();
                 texts << digits;
                 return -1;
             });
             return texts;
         }},
        {"bar", [](QWidget* p) { return new TBarGraph(p); },
         [&](TDisplayContainer& c) {
             // These are the two ends of the bar's scale, which show that the scale was printed
             // and not just the header.
             return headers(c) << QStringLiteral("100.0") << QStringLiteral("0.0");
         }},
        {"text", [](QWidget* p) { return new TFlexLEDGraph(p); },
         [](TDisplayContainer& c) {
             QStringList texts;
             c.DigiForAll([&texts](int, TDiaBasis& it) {
                 texts << static_cast<TSimpleDigiPanel&>(it).titleText()
                       << static_cast<TSimpleDigiPanel&>(it).valueText();
                 return -1;
             });
             return texts;
         }},
        {"wind rose", [](QWidget* p) { return new TWindrosenGraph(p); }, headers},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The container is also a child of the host. It is destroyed at the end of each round,
        // before the host, and a Qt child leaves its parent when it dies, so it is not deleted
        // twice.
        std::unique_ptr<TDisplayContainer> container(c.make(host.get()));
        container->SetBounds(0, 0, 700, 400);
        container->show();
        container->AddALine(lines.line(0));
        container->AddALine(lines.line(1));
        // The second round handles events that were posted while the first one ran, so the layout
        // has settled before the printing.
        QApplication::processEvents();
        QApplication::processEvents();

        const QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("container.pdf"));
        {
            // The job lives in its own block, so that it has ended before the PDF is read back. It
            // is tested before its first use because the next steps go through it.
            rp::PrintJob job;
            ASSERT_TRUE(job);
            job->BeginDoc();
            container->PrintOrPreview(false);
            ASSERT_TRUE(job->VPEngine.WritePdf(pdf));
            // The whole container must go to paper as one drawing, not as one for each item.
            EXPECT_EQ(job->VPEngine.Dump().filter(QStringLiteral(" DRAW ")).size(), 1);
        }
        const QString text = pdfText(pdf);
        const QStringList shown = c.shown(*container);
        // Two lines give at least two texts. Without this check an empty list would pass the loop
        // below unnoticed.
        ASSERT_GE(shown.size(), 2);
        for (const QString& expected : shown) {
            // An empty string is contained in any text, so an item without a text would make the
            // next check pass for nothing.
            EXPECT_FALSE(expected.isEmpty());
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
        }
    }
}

TEST_F(ContainerPrintTest, AStatusSquareRowPrintsEachSquareWithItsSignInItsColours) {
    // One line for each case. The fixture's own set holds just two.
    FixtureLines three{3};
    struct Case {
        double value;
        const char* sign;
        QColor colour;
    };
    const Case cases[] = {
        {40, "HOC", QColor(255, 0, 0)},                              // above the upper limit
        {5, "TIE", QColor(0, 0, 255)},                               // below the lower limit
        {foundation::time::kNoValue, "BRU", QColor(128, 128, 128)},  // sensor broken
    };
    tSquareView row(host.get());
    // Opens the adding of several lines, which DoneAddALine closes after the loop. The row is
    // shown and printed only after that.
    row.InitAddALine();
    for (int i = 0; i < 3; ++i) {
        TDLine& line = *three.line(i);
        line.kanalRecord()->setLowerLimit(10);
        line.kanalRecord()->setUpperLimit(30);
        // Limits, sign and sample are all in place before the row takes the line.
        line.SetSignChar(QString::fromLatin1(cases[i].sign));
        addSample(line, kT0, cases[i].value);
        row.AddALine(&line);
    }
    row.DoneAddALine();
    row.show();

    const QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("squares.pdf"));
    // A copy from before the printing, to compare with the units in force once it is done.
    const DiaUnits screenUnits = diaUnits();
    {
        rp::PrintJob job;
        ASSERT_TRUE(job);
        job->BeginDoc();
        row.PrintOrPreview(false);
        // Checked while the job is still open: the screen's units must be back as soon as the
        // printing returns, not only when the job ends.
        EXPECT_EQ(diaUnits().u3, screenUnits.u3) << "the screen's windows size with the screen's units";
        ASSERT_TRUE(job->VPEngine.WritePdf(pdf));
        EXPECT_EQ(job->VPEngine.Dump().filter(QStringLiteral(" DRAW ")).size(), 1);
    }
    const QString text = pdfText(pdf);
    const QImage page = pdfPage(pdf);
    // A null picture has width 0, so the colour checks below would fail without saying why.
    ASSERT_FALSE(page.isNull());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sign);
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.sign))) << text.toStdString();
        // Each square fills a good part of the page's width: far more than its edges.
        EXPECT_GT(pixelsOf(page, c.colour), page.width() * page.width() / 40);
    }
}

}  // namespace
