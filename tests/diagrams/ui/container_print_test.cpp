// The display containers on paper: each item prints what it shows, not only the container's frame and
// header. The printout goes into a PDF read back with poppler's pdftotext.
#include "diagrams/ui/containers/bar_graph.h"
#include "diagrams/ui/containers/digi_graph.h"
#include "diagrams/ui/containers/grid_graphs.h"

#include "../line_fixture_list.h"
#include "dia_ui_support.h"
#include "diagrams/ui/items/text_panel.h"
#include "foundation/app/global_notify.h"
#include "reports/print/ui/my_vpe.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

using namespace diagrams;
using namespace diagrams::ui;
using namespace diagrams_test;
namespace rp = reports::print;

constexpr std::int32_t kT0 = 530 * 86400;

QString pdfText(const QString& pdf) {
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_TRUE(tool.waitForFinished(60000) && tool.exitCode() == 0);
    return QString::fromUtf8(tool.readAllStandardOutput());
}

class ContainerPrintTest : public DiagramUiTest {
protected:
    void SetUp() override {
        DiagramUiTest::SetUp();
        foundation::app::CreateGlobalNotify();
        host = std::make_unique<QWidget>();
        host->resize(1200, 800);
        host->show();
    }
    void TearDown() override {
        host.reset();
        DiagramUiTest::TearDown();
    }
    FixtureLines lines{2};
    std::unique_ptr<QWidget> host;
};

TEST_F(ContainerPrintTest, EachItemPrintsTheTextsItShows) {
    addSample(*lines.line(0), kT0, 12.5);
    addSample(*lines.line(1), kT0, 347.25);
    struct Case {
        const char* kind;
        std::function<TDisplayContainer*(QWidget*)> make;
        // The texts the items show on the screen.
        std::function<QStringList(TDisplayContainer&)> shown;
    };
    // Every item's header text; the text panel's title and value; the bar's scale top. The digital
    // display's digits are seven-segment shapes, on paper as on the screen, so its unit shows as text.
    const auto headers = [](TDisplayContainer& c) {
        QStringList texts;
        c.DigiForAll([&texts](int, TDiaBasis& it) {
            texts << it.GetHbText();
            return -1;
        });
        return texts;
    };
    const Case cases[] = {
        {"digital", [](QWidget* p) { return new TDigiGraph(p); },
         [&](TDisplayContainer& c) { return headers(c) << QStringLiteral("<>"); }},
        {"bar", [](QWidget* p) { return new TBarGraph(p); },
         [&](TDisplayContainer& c) {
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
        std::unique_ptr<TDisplayContainer> container(c.make(host.get()));
        container->SetBounds(0, 0, 700, 400);
        container->show();
        container->AddALine(lines.line(0));
        container->AddALine(lines.line(1));
        QApplication::processEvents();
        QApplication::processEvents();

        const QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("container.pdf"));
        {
            rp::PrintJob job;
            ASSERT_TRUE(job);
            job->BeginDoc();
            container->PrintOrPreview(false);
            ASSERT_TRUE(job->VPEngine.WritePdf(pdf));
            EXPECT_EQ(job->VPEngine.Dump().filter(QStringLiteral(" DRAW ")).size(), 1);
        }
        const QString text = pdfText(pdf);
        const QStringList shown = c.shown(*container);
        ASSERT_GE(shown.size(), 2);
        for (const QString& expected : shown) {
            EXPECT_FALSE(expected.isEmpty());
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
        }
    }
}

}  // namespace
