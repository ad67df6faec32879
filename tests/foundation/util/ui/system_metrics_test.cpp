/*
 * Checks the program-wide screen and window measures against what Qt reports for a real scroll bar
 * and for the primary screen. Measures with no such counterpart in the test need only be positive.
 */
#include "foundation/util/ui/system_metrics.h"

#include <QApplication>
#include <QScreen>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <memory>

namespace util = foundation::util;

namespace {

std::unique_ptr<QApplication> applicationIfNone() {
    // Static, because QApplication keeps references to argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "system_metrics_test";
    static char* argv[] = {name, nullptr};
    return qApp == nullptr ? std::make_unique<QApplication>(argc, argv) : nullptr;
}

}  // namespace

TEST(SystemMetrics, ValuesComeFromTheStyleAndTheScreen) {
    // Declared first: widgets need an application, and the scroll bars below are destroyed before
    // it. It is null when one exists already.
    const auto app = applicationIfNone();
    util::TSystemMetrics& metrics = util::SystemMetrics();

    // The diagram windows add the scroll bar sizes to their client area: they must be a real bar's.
    QScrollBar vertical(Qt::Vertical);
    EXPECT_EQ(metrics.cxVScroll, vertical.sizeHint().width());
    QScrollBar horizontal(Qt::Horizontal);
    EXPECT_EQ(metrics.cyHScroll, horizontal.sizeHint().height());
    EXPECT_EQ(metrics.cxHScroll, metrics.cyVScroll);

    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(metrics.cxFullScreen, available.width());
    EXPECT_EQ(metrics.cyFullScreen, available.height() - metrics.cyCaption);

    for (int value : {metrics.cxBorder, metrics.cxFrame, metrics.cxDlgFrame, int(metrics.cyMenu),
                      int(metrics.cyCaption), metrics.cxSize, metrics.cxHThumb, metrics.cyVThumb,
                      metrics.cxMin, metrics.cyMin, metrics.cxMinTrack, metrics.cxCursor, metrics.cxIcon,
                      metrics.cxDoubleClk, metrics.cxIconSpacing, metrics.cyIconSpacing}) {
        EXPECT_GT(value, 0);
    }
    EXPECT_EQ(&util::SystemMetrics(), &metrics) << "one program-wide instance";
    // Comes after the last use of the metrics reference.
    util::FreeSystemMetrics();
}
