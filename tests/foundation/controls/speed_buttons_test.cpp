/*
 * Checks two speed buttons through the properties they report and through grabbed pictures of
 * their states. A glyph and a face colour chosen here let single pixels be told apart as glyph,
 * face or border.
 */
#include "foundation/controls/speed_buttons.h"

#include "foundation/dialogs/dialog_test_support.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTest>

#include <gtest/gtest.h>

namespace foundation::controls {
namespace {

class SpeedButtons : public ::testing::Test {
protected:
    static void SetUpTestSuite() { dialogs_test::ensureApplication(); }
};

// A red 8 x 8 square in the middle of a transparent 16 x 16 pixmap; the button's face shows
// through the rim.
QIcon glyph() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.fillRect(4, 4, 8, 8, QColor(200, 0, 0));
    return QIcon(pixmap);
}

TEST_F(SpeedButtons, AWin95ButtonIsFlatAndOpaqueAndKeepsItsStyle) {
    TWin95SpeedButton button;
    EXPECT_TRUE(button.autoRaise());
    EXPECT_TRUE(button.autoFillBackground());
    // The style cannot be changed: after the call Style() still gives bsAutoDetect.
    button.SetStyle(TButtonStyle::bsNew);
    EXPECT_EQ(button.Style(), TButtonStyle::bsAutoDetect);
}

TEST_F(SpeedButtons, AGlyphOnlyButtonShowsNeitherBorderNorPressedState) {
    QWidget bar;
    // The bar is the parent and deletes the button, so the test must not.
    auto* button = new TMultiDiaSpeedButton(&bar);
    EXPECT_FALSE(button->OnlyGlyph());
    EXPECT_EQ(button->cursor().shape(), Qt::ArrowCursor);
    button->setIcon(glyph());
    button->setCheckable(true);
    button->setGeometry(0, 0, 28, 26);
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, QColor(10, 120, 30));
    button->setPalette(palette);
    button->SetOnlyGlyph(true);
    bar.show();

    const QImage up = button->grab().toImage();
    button->setChecked(true);  // down
    const QImage down = button->grab().toImage();
    // Checked and unchecked must match pixel for pixel, not just in the border.
    EXPECT_EQ(up, down);
    dialogs_test::saveScreenshot(button, "glyph_only_speed_button");

    const QColor face(10, 120, 30);
    // The corners, the pixels just inside them and points along the edges are where a raised or
    // sunken frame would show. The button is 28 x 26, so its last pixel is 27,25.
    for (const QPoint p : {QPoint(0, 0), QPoint(27, 0), QPoint(0, 25), QPoint(27, 25), QPoint(1, 1),
                           QPoint(26, 24), QPoint(13, 0), QPoint(1, 13), QPoint(26, 13), QPoint(13, 24)}) {
        EXPECT_EQ(QColor(up.pixel(p)), face) << p.x() << "," << p.y();
    }
    EXPECT_EQ(QColor(up.pixel(13, 12)), QColor(200, 0, 0)) << "the glyph stays";

    // Without OnlyGlyph the pressed state shows again.
    button->SetOnlyGlyph(false);
    // The button is still checked here, so this picture differs from the one before only by the
    // flag.
    const QImage plainDown = button->grab().toImage();
    button->setChecked(false);
    EXPECT_NE(plainDown, button->grab().toImage());
}

TEST_F(SpeedButtons, TheToolBarButtonPutsTheArrowCursorBackWhenTheMouseMoves) {
    TMultiDiaSpeedButton button;
    button.resize(24, 24);
    button.setCursor(Qt::WaitCursor);
    QTest::mouseMove(&button, QPoint(5, 5));
    // Sent directly, this move reaches the button before sendEvent returns, so the cursor can be
    // read at once.
    QMouseEvent move(QEvent::MouseMove, QPointF(6, 6), QPointF(6, 6), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&button, &move);
    EXPECT_EQ(button.cursor().shape(), Qt::ArrowCursor);
}

}  // namespace
}  // namespace foundation::controls
