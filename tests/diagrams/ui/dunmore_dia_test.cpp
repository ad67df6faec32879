// The single-channel Y/t diagram: one line only, its limits as shaded bands behind the curve and in
// the automatic value scaling, and the line's own limit display and statistics untouched afterwards.
#include "diagrams/ui/dunmore_dia.h"
#include "../line_fixture_list.h"
#include "dia_ui_support.h"
#include "diagrams/kinds.h"
#include "diagrams/ui/dia_factory.h"
#include "diagrams/ui/multi_dia.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "measuring/line/value_record.h"

namespace {

using namespace diagrams;
using namespace diagrams::ui;
using namespace diagrams_test;
using measuring::line::TDLine;

constexpr std::int32_t kDunmoreT0 = 400 * 86400;

class DunmoreDiaTest : public DiagramUiTest {
protected:
    void SetUp() override {
        DiagramUiTest::SetUp();
        TDLine* a = lines.line(0);
        a->kanalRecord()->setLowerLimit(10.0);
        a->kanalRecord()->setUpperLimit(60.0);
        for (int i = 0; i <= 60; ++i) {
            loadSample(*a, kDunmoreT0 + 60 * i, 20.0 + i % 7);
        }
    }
    // A diagram of the first line over the samples' hour, scaled.
    template <class Diagram>
    void fill(Diagram& d) {
        d.resize(600, 360);
        d.InitAddALine();
        d.AddALine(lines.line(0));
        d.DoneAddALine();
        d.setAbzissen(kDunmoreT0, kDunmoreT0 + 3600);
        d.AutoY();
    }
    FixtureLines lines{2};
};

TEST_F(DunmoreDiaTest, HoldsOneLineAndScalesOverItsLimitsLeavingTheLineAsItWas) {
    TDLine* a = lines.line(0);
    for (const std::uint8_t shown : {std::uint8_t{0}, std::uint8_t{1}}) {
        SCOPED_TRACE(shown);
        a->display().ShowLV = shown;
        a->statistics()->StatValid = 0;
        TDunmoreDia d;
        EXPECT_EQ(d.Kennung(), kind::kSingleChannel);
        fill(d);
        EXPECT_FALSE(d.AddALine(lines.line(1)));
        EXPECT_EQ(d.GettDLineList(), (std::vector<TDLine*>{a}));
        EXPECT_LE(d.getTYAchse(1).getOrdinata1(), 9.5);
        EXPECT_GE(d.getTYAchse(1).getOrdinata2(), 60.5);
        (void)d.renderImage();
        // Scaling over the limits computed statistics that are not the line's: they were dropped.
        EXPECT_EQ(a->display().ShowLV, shown);
        EXPECT_EQ(a->statistics()->StatValid, 0);
    }
    // The plain Y/t diagram scales to the samples alone while the line's limits are not shown.
    a->display().ShowLV = 0;
    TDiag plain;
    fill(plain);
    EXPECT_LT(plain.getTYAchse(1).getOrdinata2(), 60.0);
}

// Above the upper and below the lower limit the plot is shaded; between them and on the limit rows
// it shows what the plain diagram shows there without its dashed limit lines.
TEST_F(DunmoreDiaTest, ShadesBeyondTheLimitsInsteadOfDashedLines) {
    TDLine* a = lines.line(0);
    a->display().ShowLV = 1;
    TDunmoreDia banded;
    fill(banded);
    a->display().ShowLV = 0;
    TDiag plain;
    fill(plain);
    plain.setordinaten(1, banded.getTYAchse(1).getOrdinata1(), banded.getTYAchse(1).getOrdinata2());
    ASSERT_EQ(plain.getTYAchse(1).getOrdinata2(), banded.getTYAchse(1).getOrdinata2());
    const QImage withBands = banded.renderImage();
    const QImage without = plain.renderImage();
    ASSERT_EQ(withBands.size(), without.size());
    const QRect plot = banded.plotRect();
    ASSERT_EQ(plot, plain.plotRect());
    const auto rowOf = [&](double value) {
        TNeueYAchse& axis = banded.getTYAchse(1);
        return plot.bottom() - static_cast<int>((value - axis.getOrdinata1()) * plot.height() /
                                                (axis.getOrdinata2() - axis.getOrdinata1()));
    };
    const int x = plot.left() + plot.width() / 2;
    const int aboveUpper = rowOf(60.0) - 3;
    const int belowLower = rowOf(10.0) + 3;
    const int between = rowOf(15.0);
    ASSERT_GT(aboveUpper, plot.top());
    ASSERT_LT(belowLower, plot.bottom());
    EXPECT_NE(withBands.pixel(x, aboveUpper), without.pixel(x, aboveUpper));
    EXPECT_NE(withBands.pixel(x, belowLower), without.pixel(x, belowLower));
    EXPECT_EQ(withBands.pixel(x, between), without.pixel(x, between));
    dialogs_test::saveScreenshot(&banded, "dunmore_limit_bands");
    registerDunmoreDiagram();
    TMultiDia multi(nullptr);
    TDiaWithTop* made = multi.AddDia(9, false, false);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Kennung(), kind::kSingleChannel);
    registerDiagramKind(9, nullptr);
}

}  // namespace
