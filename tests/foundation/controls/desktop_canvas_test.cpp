/*
 * Checks that a selection rectangle drawn over a widget toggles on and off and stays invisible
 * while it is hidden. One canvas on a shown 400 by 300 widget runs through a table of draw, hide
 * and show calls, so each row starts from the state the row before it left. After each call three
 * flags are compared: on, allowed to draw, and shown.
 */
#include "foundation/controls/desktop_canvas.h"

#include "foundation/dialogs/dialog_test_support.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

namespace foundation::controls {
namespace {

class DesktopCanvas : public ::testing::Test {
protected:
    static void SetUpTestSuite() { dialogs_test::ensureApplication(); }
};

TEST_F(DesktopCanvas, TheZoomRectangleGoesOnAndOffAndHidesWhileTheDiagramRepaints) {
    QWidget diagram;
    diagram.resize(400, 300);
    diagram.show();
    TDesktopCanvas canvas(&diagram);
    EXPECT_FALSE(canvas.isOn());
    EXPECT_TRUE(canvas.couldDraw());
    const QSize screen = QGuiApplication::primaryScreen()->size();
    EXPECT_EQ(canvas.Width(), screen.width());
    EXPECT_EQ(canvas.Height(), screen.height());

    canvas.hideFRect();  // nothing drawn yet: nothing happens
    EXPECT_TRUE(canvas.couldDraw());
    canvas.ShowFRect();
    EXPECT_FALSE(canvas.isShown());

    // A hide while on keeps on set but blocks drawing until the next show, while a hide when off
    // blocks nothing, so the last draw needs no show. The fifth step covers x 40 to 120 and y 20
    // to 80, the same area as the corners of the first drag.
    struct Step {
        const char* call;
        QRect rect;
        bool on, could, shown;
    } steps[] = {
        {"draw", QRect(QPoint(120, 80), QPoint(40, 20)), true, true, true},  // dragged up and left
        {"hide", {}, true, false, false},
        {"draw", QRect(0, 0, 10, 10), true, false, false},  // blocked while hidden
        {"show", {}, true, true, true},
        {"draw", QRect(40, 20, 81, 61), false, true, false},  // the same rectangle again: off
        {"hide", {}, false, true, false},
        {"draw", QRect(10, 10, 50, 40), true, true, true},
    };
    for (const Step& step : steps) {
        const QString call = step.call;
        if (call == "draw") {
            canvas.DrawFocusRect(step.rect);
        } else if (call == "hide") {
            canvas.hideFRect();
        } else {
            canvas.ShowFRect();
        }
        SCOPED_TRACE(step.call);
        EXPECT_EQ(canvas.isOn(), step.on);
        EXPECT_EQ(canvas.couldDraw(), step.could);
        EXPECT_EQ(canvas.isShown(), step.shown);
    }
    EXPECT_EQ(canvas.rect(), QRect(10, 10, 50, 40));
    dialogs_test::saveScreenshot(&diagram, "desktop_canvas_rubber_band");
}

}  // namespace
}  // namespace foundation::controls
