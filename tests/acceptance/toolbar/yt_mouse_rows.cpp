// The mouse on the demo's Y/t diagram (zoom rectangle, double clicks on the axes, the header and,
// with autozoom, the plot) and the views the axes keep for "Letzte Ansicht".

#include "toolbar_rig.h"
#include "diagrams/ui/yt_diag.h"
#include "program_rig.h"

#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace acceptance::toolbar_rows {

// A drag across the middle of the plot zooms into it: the time window narrows; "Letzte Ansicht
// X-Achse" (tag 152) and "Letzte Ansicht Y-Achse" (tag 47) bring the views back.
void dragZooms(const Row& row) {
    ASSERT_TRUE(linesHoldSamples());
    TDiag& yt = demoYt();
    const QRect plot = yt.plotRect();
    ASSERT_TRUE(plot.width() > 100 && plot.height() > 40) << "no plot painted";
    const auto before = timeWindow(yt);
    const int xViews = yt.XBackupStack().count();
    const int yViews = yt.YBackupStack().count();
    // A band of the upper half: the value axes narrow to it (rounded outwards to their intervals).
    const QPoint from(plot.left() + plot.width() / 4, plot.top() + plot.height() / 8);
    const QPoint to(plot.left() + plot.width() * 3 / 4, plot.top() + plot.height() / 2);
    QTest::mousePress(&yt, Qt::LeftButton, {}, from);
    QTest::mouseMove(&yt, (from + to) / 2);
    QTest::mouseMove(&yt, to);
    QTest::mouseRelease(&yt, Qt::LeftButton, {}, to);
    const auto zoomed = timeWindow(yt);
    EXPECT_GT(zoomed.first, before.first) << row.command;
    EXPECT_LT(zoomed.second, before.second) << row.command;
    EXPECT_EQ(int(yt.XBackupStack().count()), xViews + 1);
    EXPECT_EQ(int(yt.YBackupStack().count()), yViews + 1) << "the value axes kept no view";
    screenshot(&yt, QStringLiteral("mouse_zoomed"));
}

void recallsTheTimeWindow(const Row& row) {
    TDiag& yt = demoYt();
    const auto zoomed = timeWindow(yt);
    const std::function<void()> press = pressOf(row);
    if (!press)
        return;
    press();
    const auto back = timeWindow(yt);
    EXPECT_LT(back.first, zoomed.first);
    EXPECT_GT(back.second, zoomed.second);
}

// Automatic scaling keeps the view before on the axis's history (+1); "Letzte Ansicht" takes it
// back (-1).
std::function<void(const Row&)> stepsViews(bool popup, bool timeAxis, int step) {
    return [popup, timeAxis, step](const Row& row) {
        TDiag& yt = demoYt();
        const auto views = [&yt, timeAxis] {
            return timeAxis ? yt.XBackupStack().count() : yt.YBackupStack().count();
        };
        const int before = views();
        const std::function<void()> press = popup ? popupPressOf(row, yt) : pressOf(row);
        if (!press)
            return;
        press();
        EXPECT_TRUE(waitFor([&] { return views() == before + step; }, 5000))
            << row.command << ": " << before << " views before, " << views() << " after";
    };
}

// A double click on an axis opens the axis scaling dialog.
std::function<void(const Row&)> axisDoubleClick(bool timeAxis) {
    return [timeAxis](const Row& row) {
        TDiag& yt = demoYt();
        const QRect plot = yt.plotRect();
        const QPoint at = timeAxis ? QPoint(plot.center().x(), plot.bottom() + 8)
                                   : QPoint(plot.left() - 8, plot.center().y());
        const Opened opened = pressAndTake([&yt, at] { QTest::mouseDClick(&yt, Qt::LeftButton, {}, at); },
                                           QStringLiteral("frmSkalierung"), shotOf(row));
        EXPECT_TRUE(opened.shown) << row.command;
    };
}

// A double click on the header opens the diagram's settings.
void headerDoubleClick(const Row& row) {
    TDiag& yt = demoYt();
    const Opened opened = pressAndTake(
        [&yt] { QTest::mouseDClick(&yt, Qt::LeftButton, {}, yt.headerPart().rect().center()); },
        QStringLiteral("frmApply"), shotOf(row));
    EXPECT_TRUE(opened.shown) << row.command;
}

// With autozoom on, a double click into the plot zooms the time axis one step in.
void smartZoomDoubleClick(const Row& row) {
    TDiag& yt = demoYt();
    ASSERT_TRUE(yt.GetSmartZoom()) << row.needs;
    const auto before = timeWindow(yt);
    const QRect plot = yt.plotRect();
    QTest::mouseDClick(&yt, Qt::LeftButton, {}, plot.center());
    const auto after = timeWindow(yt);
    EXPECT_LT(after.second - after.first, before.second - before.first) << row.command;
}

}  // namespace acceptance::toolbar_rows
