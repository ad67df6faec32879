// A Y/t diagram draws the new segments of a measurement into its cached picture with one painter
// that the lines and cycles share. The picture must be the one a painter opened for each line draws,
// through full renders, and a copy of it must keep its pixels when later segments come.
#include "../line_fixture_list.h"
#include "dia_ui_support.h"
#include "diagrams/ui/plot_targets.h"
#include "diagrams/ui/yt_diag.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace diagrams;
using namespace diagrams::ui;
using namespace diagrams_test;
using measuring::line::TDLine;

constexpr std::int32_t kLiveT0 = 400 * 86400;

// A diagram whose picture is handed to another painter after each line's new segments, as the X/Y
// diagram's drawing does: it draws each line with a painter of its own.
class PainterPerLine : public TDiag {
public:
    void handOutPicture() { (void)cachedPicture(); }
};

class YtLiveDrawingTest : public DiagramUiTest {
protected:
    void SetUp() override {
        DiagramUiTest::SetUp();
        installPrintPlotTarget();
    }
    // A shown diagram of all fixture lines over [kLiveT0, kLiveT0 + 600].
    template <typename Diagram = TDiag>
    std::unique_ptr<Diagram> shownDiagram() {
        auto d = std::make_unique<Diagram>();
        d->resize(700, 320);
        d->InitAddALine();
        for (int i = 0; i < 4; ++i)
            d->AddALine(lines.line(i));
        d->DoneAddALine();
        d->setAbzissen(kLiveT0, kLiveT0 + 600);
        d->show();
        QApplication::processEvents();
        return d;
    }
    FixtureLines lines{4};
};

TEST_F(YtLiveDrawingTest, TheSharedPainterDrawsThePixelsOfAPainterPerLine) {
    // Solid, dashed and dotted one-pixel pens and a wide pen: the pen and its pattern go from line
    // to line and from cycle to cycle in the one painter.
    const struct {
        std::uint32_t colour;
        std::uint8_t style;
        std::uint8_t width;
    } looks[] = {{0x0000FF, 0, 1}, {0x00A000, 2, 1}, {0xFF0000, 3, 1}, {0x808000, 0, 3}};
    for (int i = 0; i < 4; ++i) {
        TDLine& l = *lines.line(i);
        l.SetFarbe(looks[i].colour);
        l.SetLineStyle(looks[i].style);
        l.SetLineDicke(looks[i].width);
        for (int s = 0; s <= 10; ++s)
            loadSample(l, kLiveT0 + 7 * s, 20.0 * i + 15.0 * std::sin(s + i));
    }
    std::unique_ptr<TDiag> shared = shownDiagram();
    std::unique_ptr<PainterPerLine> perLine = shownDiagram<PainterPerLine>();
    // Heard after each diagram's own listener, so after each line's segments.
    std::vector<measuring::line::SampleNotices::ListenerId> ends;
    for (int i = 0; i < 4; ++i)
        ends.push_back(lines.notices.listen(
            *lines.line(i), [&](TDLine&, std::int32_t, std::int32_t) { perLine->handOutPicture(); }));

    QImage handedOut;
    QImage handedOutPixels;
    std::int32_t t = kLiveT0 + 70;
    for (int cycle = 1; cycle <= 40; ++cycle) {
        SCOPED_TRACE(cycle);
        const QImage before = shared->plotImage().copy();
        // Cycle 25 stores a sample past the window's end: the window jumps and both render anew.
        t = cycle == 25 ? kLiveT0 + 650 : t + 3 + cycle % 5;
        for (int i = 0; i < 4; ++i)
            loadSample(*lines.line(i), t, 20.0 * i + 15.0 * std::sin(0.3 * cycle + i));
        if (cycle == 12) {
            // A copy of the picture taken in the middle of a measurement.
            handedOut = shared->plotImage();
            handedOutPixels = handedOut.copy();
        }
        QApplication::processEvents();
        QApplication::processEvents();
        ASSERT_EQ(shared->plotImage(), perLine->plotImage());
        if (cycle != 25) {
            EXPECT_NE(shared->plotImage(), before) << "the new segments were drawn";
        }
    }
    EXPECT_EQ(shared->window(), perLine->window());
    EXPECT_GT(shared->window().from, kLiveT0) << "the window jumped";
    EXPECT_EQ(handedOut, handedOutPixels) << "later segments never reach a copy";
    for (auto id : ends)
        lines.notices.unlisten(id);
}

}  // namespace
