// The plotter, the axes, the limit bands and the marker panel on real pictures and widgets.
#include "dia_ui_support.h"
#include "diagrams/plot/line_drawing.h"
#include "diagrams/ui/limit_bands.h"
#include "diagrams/ui/marker_panel.h"
#include "diagrams/ui/plot_targets.h"
#include "diagrams/ui/value_axis.h"
#include "measuring/line/line_fixture.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace diagrams;
using namespace diagrams::ui;

namespace {

class PlotUi : public diagrams_test::DiagramUiTest {};

bool isRed(QColor c) {
    return c.red() > 150 && c.green() < 100 && c.blue() < 100;
}
bool isDark(QColor c) {
    return c.red() < 100 && c.green() < 100 && c.blue() < 100;
}

}  // namespace

// A curve drawn through the painter target lands on the picture in its colour, inside the plot only.
TEST_F(PlotUi, ACurveReachesThePicture) {
    measuring::testing::WordScaleLine w;
    w.line.display().Farbe = 0x0000FF;  // red
    for (int i = 0; i < 3; ++i) {
        measuring::line::SampleEntry e;
        e.setZeit(1000 + 50 * i);
        e.setFlag2(1);
        e.setWord(32760);
        w.line.IxonAddDatenNoAction(i + 1, e);
    }
    QImage image(120, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PainterTarget target(painter);
    DrawParams p;
    p.canvas = &target;
    p.left = 10;
    p.right = 110;
    p.top = 0;
    p.bottom = 50;
    p.xmin = 1000;
    p.xmax = 1100;
    p.xscale = 1;
    p.ymax = 65520;
    p.yscale = 50.0 / 65520;
    LinePainter lp;
    DrawLine(lp, w.line, p);
    painter.end();
    EXPECT_TRUE(isRed(image.pixelColor(60, 25)));
    EXPECT_TRUE(isRed(image.pixelColor(11, 25)));
    EXPECT_EQ(image.pixelColor(10, 25), QColor(Qt::white));  // the plot's border stays free
    EXPECT_EQ(image.pixelColor(115, 25), QColor(Qt::white));
}

// Negative labels are red; the axis line takes the colour of the upper bound.
TEST_F(PlotUi, ValueAxisColoursByPixel) {
    struct Case {
        double lower, upper;
        bool axisRed;
    };
    for (const Case& c : {Case{-10, 10, false}, Case{-20, -10, true}}) {
        TNeueYAchse axis;
        YAxisSet s;
        s.lower = c.lower;
        s.upper = c.upper;
        axis.setYAxisSet(s);
        QImage image(200, 300, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QFont font(QStringLiteral("Arial"));
        font.setPointSize(9);
        painter.setFont(font);
        QRect r(0, 0, 200, 290);
        axis.plotRect = QRect(100, 0, 100, 290);
        axis.DrawDirect(&painter, r, false);
        painter.end();
        const int x = axis.core().axisX();
        const QColor line = image.pixelColor(x, (axis.core().axisTop() + axis.core().axisBottom()) / 2);
        EXPECT_EQ(isRed(line), c.axisRed) << c.lower;
        EXPECT_EQ(isDark(line), !c.axisRed) << c.lower;
        // Labels of negative values (the lower half here) are red.
        int red = 0;
        for (int y = axis.core().row(c.lower) - 20; y < axis.core().row(c.lower) + 5; ++y) {
            for (int px = 0; px < x - 12; ++px) {
                red += isRed(image.pixelColor(px, y));
            }
        }
        EXPECT_GT(red, 0) << c.lower;
    }
}

// A lower limit above the top of the axis shades the whole plot; drawing the band again removes it.
TEST_F(PlotUi, LimitBandAboveTheAxisShadesTheWholePlot) {
    measuring::testing::WordScaleLine w;
    w.record.setLowerLimit(500);
    QImage image(100, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        DrawRPDunmoreGW(&painter, w.line, 10, 10, 90, 70, 0, 100, 0.6, false);
    }
    const QColor band(0xE1, 0xE1, 0xC8);
    for (int y = 10; y <= 70; ++y) {
        ASSERT_EQ(image.pixelColor(50, y), band) << y;
    }
    EXPECT_EQ(image.pixelColor(50, 9), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(5, 40), QColor(Qt::white));
    {
        QPainter painter(&image);
        DrawRPDunmoreGW(&painter, w.line, 10, 10, 90, 70, 0, 100, 0.6, false);
    }
    EXPECT_EQ(image.pixelColor(50, 40), QColor(Qt::white));
}

// RegSetBounds places the panel at the snapped column without a call back; the program's SetBounds
// and a mouse drag call OnNewPos; moving the mouse without a button moves nothing.
TEST_F(PlotUi, MarkerPanelPlacesAndNotifies) {
    QWidget parent;
    parent.resize(400, 200);
    auto* panel = new TMarkerPanel(&parent);
    parent.show();
    std::vector<std::int32_t> told;
    panel->OnNewPos = [&](TMarkerPanel&, std::int32_t time) { told.push_back(time); };
    EXPECT_EQ(panel->markerTime, foundation::time::kInvalidTime);
    panel->SetBounds(98, 0, 3, 150);
    EXPECT_EQ(told, (std::vector<std::int32_t>{foundation::time::kInvalidTime}));
    panel->OnGetTime = [](TMarkerPanel&, std::int16_t& column) {
        column = static_cast<std::int16_t>(column / 10 * 10);  // snaps to every tenth column
        return std::int32_t{column} * 100;
    };
    told.clear();
    panel->RegSetBounds(53, 0, 3, 150);
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(panel->GetPosition(), 50);
    EXPECT_EQ(panel->width(), 3);
    EXPECT_EQ(panel->markerTime, 5000);

    diagrams_test::moveTo(panel, QPoint(1, 20));
    diagrams_test::moveTo(panel, QPoint(30, 20));
    EXPECT_EQ(panel->GetPosition(), 50);
    EXPECT_TRUE(told.empty());

    diagrams_test::press(panel, QPoint(1, 20));
    EXPECT_TRUE(panel->dragging());
    diagrams_test::moveTo(panel, QPoint(41, 20), Qt::LeftButton);
    diagrams_test::release(panel, QPoint(41, 20));
    EXPECT_FALSE(panel->dragging());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(panel->GetPosition(), 90);
    EXPECT_EQ(told[0], 9000);
}
