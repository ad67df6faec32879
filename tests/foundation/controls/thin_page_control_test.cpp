/*
 * Checks that the page area of a TThinPageControl is four pixels larger on every side than the
 * plain one, and that the pages really fill it, also after adding a page, resizing and switching.
 */
#include "foundation/controls/thin_page_control.h"

#include "foundation/dialogs/dialog_test_support.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace foundation::controls {
namespace {

class ThinPageControl : public ::testing::Test {
protected:
    static void SetUpTestSuite() { dialogs_test::ensureApplication(); }
};

// The page has no parent until addTab gives it one. Its opaque colour makes its extent visible in
// the screenshot.
QWidget* page(const QString& text, const QColor& colour) {
    auto* widget = new QLabel(text);
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    return widget;
}

TEST_F(ThinPageControl, PagesReachFourPixelsBeyondThePlainPageArea) {
    TThinPageControl control;
    control.addTab(page("Ereignisse", QColor(255, 255, 220)), "Ereignisse");
    control.resize(300, 200);
    control.show();
    const QRect plain = control.standardDisplayRect();
    // An empty plain area would let the comparisons below pass without showing anything.
    ASSERT_FALSE(plain.isEmpty());
    EXPECT_EQ(control.DisplayRect(), plain.adjusted(-4, -4, 4, 4));
    // The page starts at 0,0 because its parent is the inner container, which itself lies at
    // DisplayRect().
    EXPECT_EQ(control.currentWidget()->geometry(), QRect(QPoint(0, 0), control.DisplayRect().size()));
    EXPECT_EQ(control.currentWidget()->parentWidget()->geometry(), control.DisplayRect());

    // Further pages, a new size and a page change keep the rule.
    control.addTab(page("Filter", QColor(220, 255, 220)), "Filter");
    control.resize(360, 240);
    control.setCurrentIndex(1);
    EXPECT_EQ(control.currentWidget()->parentWidget()->geometry(),
              control.standardDisplayRect().adjusted(-4, -4, 4, 4));
    EXPECT_EQ(control.currentWidget()->size(), control.DisplayRect().size());
    dialogs_test::saveScreenshot(&control, "thin_page_control");
}

}  // namespace
}  // namespace foundation::controls
