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
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <random>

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
    std::int16_t drawCounter = 0;
    DrawLine(lp, w.line, p, drawCounter);
    painter.end();
    EXPECT_TRUE(isRed(image.pixelColor(60, 25)));
    EXPECT_TRUE(isRed(image.pixelColor(11, 25)));
    EXPECT_EQ(image.pixelColor(10, 25), QColor(Qt::white));  // the plot's border stays free
    EXPECT_EQ(image.pixelColor(115, 25), QColor(Qt::white));
}

// The painter target draws a polyline's pixels as QPainter::drawPolyline does with the same pen and
// clip, whatever its mix of vertical spans, steps, far points and clipped parts; for an opaque pen, a
// wide pen and a xor-like raster operation alike. The one-pixel opaque pen may light a point of the
// polyline that the stroke leaves out (the joint of a step and a vertical span), nothing else.
TEST_F(PlotUi, PainterTargetDrawsThePixelsOfThePolyline) {
    struct Pen {
        const char* name;
        std::uint32_t colour;
        int width;
        bool xorMode;
    };
    const std::vector<Pen> pens = {
        {"one pixel", 0x0000FF, 1, false}, {"three pixels", 0x00FF00, 3, false}, {"xor", 0x123456, 1, true}};
    std::mt19937 rng(3134);
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (const Pen& pen : pens) {
        SCOPED_TRACE(pen.name);
        for (int round = 0; round < 60; ++round) {
            // Columns of vertical spans with steps between them, now and then a point far away.
            std::vector<PlotPoint> points{{pick(-5, 20), pick(-5, 85)}};
            while (points.size() < static_cast<std::size_t>(pick(2, 100))) {
                const PlotPoint last = points.back();
                const int r = pick(0, 9);
                if (r < 6) {
                    points.push_back({last.x, pick(-10, 90)});
                } else if (r < 9) {
                    points.push_back({last.x + pick(-1, 3), last.y + pick(-4, 4)});
                } else {
                    points.push_back({pick(-300, 400), pick(-300, 400)});
                }
            }
            const QRect clip(QPoint(pick(0, 10), pick(0, 10)), QPoint(pick(60, 125), pick(50, 79)));
            QImage expected(120, 80, QImage::Format_RGB32);
            expected.fill(Qt::white);
            QImage actual = expected.copy();
            {
                QPainter painter(&expected);
                if (pen.xorMode) {
                    painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
                }
                QPen qpen{
                    QColor(int(pen.colour & 0xFF), int((pen.colour >> 8) & 0xFF), int(pen.colour >> 16))};
                qpen.setWidth(pen.width <= 1 ? 0 : pen.width);
                qpen.setCosmetic(true);
                qpen.setCapStyle(Qt::SquareCap);
                qpen.setJoinStyle(Qt::MiterJoin);
                painter.setPen(qpen);
                painter.setClipRect(clip);
                QPolygon polygon;
                for (const PlotPoint& pt : points) {
                    polygon << QPoint(pt.x, pt.y);
                }
                painter.drawPolyline(polygon);
            }
            {
                QPainter painter(&actual);
                if (pen.xorMode) {
                    painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
                }
                PainterTarget target(painter);
                target.setPen(pen.colour, pen.width);
                target.clipTo(clip.left(), clip.top(), clip.right(), clip.bottom());
                target.polyline(points);
            }
            // The one difference allowed: a point of the polyline itself, which the target always
            // draws while the stroke may leave out the joint of a step and a vertical span.
            const QRgb ink =
                qRgb(int(pen.colour & 0xFF), int((pen.colour >> 8) & 0xFF), int(pen.colour >> 16));
            for (int y = 0; y < actual.height(); ++y) {
                for (int x = 0; x < actual.width(); ++x) {
                    if (actual.pixel(x, y) == expected.pixel(x, y)) {
                        continue;
                    }
                    const bool vertex =
                        std::find(points.begin(), points.end(), PlotPoint{x, y}) != points.end();
                    ASSERT_TRUE(vertex && clip.contains(x, y) && !pen.xorMode && pen.width <= 1 &&
                                actual.pixel(x, y) == ink)
                        << "round " << round << " pixel " << x << "," << y;
                }
            }
        }
    }
}

// A long curve painted through the painter target gives the picture of its full path: the thinned
// pixel columns (first, lowest, highest and last sample) and the plotter's short cuts for them light
// exactly the pixels that drawing every sample lights. Noisy data with gaps, markers, millisecond
// times and values beyond the plot, from under one to hundreds of samples a column.
TEST_F(PlotUi, ThinnedCurvePaintsThePictureOfTheFullPath) {
    for (const double secondsPerPixel : {0.7, 12.0, 900.0}) {
        SCOPED_TRACE(secondsPerPixel);
        measuring::testing::WordScaleLine w;
        w.line.display().Farbe = 0x0000FF;
        std::mt19937 rng(static_cast<unsigned>(secondsPerPixel * 10));
        auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        std::int32_t t = 1000000;
        for (int i = 1; i <= 200000; ++i) {
            t += pick(4);  // several samples may share a second
            const double level =
                32760 + 30000 * std::sin(i * 3e-4) + std::normal_distribution<double>(0, 2500)(rng);
            measuring::line::SampleEntry e;
            e.setZeit(pick(3000) == 0 ? foundation::time::kInvalidTime : t);
            e.setFlag2(pick(3000) == 0 ? 0 : 1);
            e.setWord(pick(2000) == 0 ? 0xFFF3 : static_cast<std::uint16_t>(std::clamp(level, 0.0, 65520.0)));
            if (pick(500) == 0) {
                e.setZeitTag(measuring::line::kZeitTagMilliseconds);
                e.setZeit2(pick(1000));
            }
            w.line.IxonAddDatenNoAction(i, e);
        }
        QImage pictures[2];
        for (const bool thinned : {true, false}) {
            QImage& image = pictures[thinned];
            image = QImage(400, 200, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            PainterTarget target(painter);
            DrawParams p;
            p.canvas = &target;
            p.left = 5;
            p.right = 395;
            p.top = 5;
            p.bottom = 195;
            p.xscale = 1.0 / secondsPerPixel;
            p.xmin = 1000000 + 20 * secondsPerPixel;
            p.xmax = p.xmin + 390 * secondsPerPixel;
            p.ymin = 6000;  // the highest and lowest values lie beyond the plot
            p.ymax = 59520;
            p.yscale = 190.0 / (p.ymax - p.ymin);
            LinePainter lp;
            lp.decimate = thinned;
            lp.plotter.setDpSettings(DpSettings{false, false, 1.0, 1.0});
            std::int16_t drawCounter = 0;
            DrawLine(lp, w.line, p, drawCounter);
        }
        int inked = 0;
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 400; ++x) {
                inked += pictures[false].pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
            }
        }
        EXPECT_GT(inked, 1000);
        EXPECT_TRUE(pictures[true] == pictures[false]);
    }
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
