#include "foundation/controls/select_color.h"

#include "foundation/dialogs/dialog_test_support.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace foundation::controls {
namespace {

class SelectColor : public ::testing::Test {
protected:
    static void SetUpTestSuite() { dialogs_test::ensureApplication(); }
};

TEST(ColorGridCells, LieInEightColumnsAndTwoRows) {
    const ColorGrid grid(200, 50);
    EXPECT_EQ(grid.cellWidth(), 25);
    EXPECT_EQ(grid.cellHeight(), 25);
    EXPECT_EQ(grid.cell(0), QRect(0, 0, 25, 25));
    EXPECT_EQ(grid.cell(7), QRect(175, 0, 25, 25));
    EXPECT_EQ(grid.cell(8), QRect(0, 25, 25, 25));
    EXPECT_EQ(grid.cell(13), QRect(125, 25, 25, 25));
    EXPECT_EQ(grid.cell(15).bottomRight(), QPoint(199, 49));

    struct Case {
        int width, height, x, y, cell;
    } cases[] = {
        {200, 50, 0, 0, 0},      // first cell
        {200, 50, 24, 24, 0},    // its last pixel
        {200, 50, 25, 0, 1},     // the next column
        {200, 50, 199, 24, 7},   // end of the first row
        {200, 50, 0, 25, 8},     // second row
        {200, 50, 130, 40, 13},  // inside a cell of it
        {200, 50, 199, 49, 15},  // last pixel of the control
        {203, 51, 201, 10, 7},   // right of the grid: the last column
        {203, 51, 201, 50, 15},  // below it: the second row
        {100, 30, 11, 15, 8},    // cells of 12 x 15
        {100, 30, 12, 14, 1},    // ...
        {7, 50, 3, 3, -1},       // cells without width
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColorGrid(c.width, c.height).cellAt(c.x, c.y), c.cell)
            << c.width << "x" << c.height << " at " << c.x << "," << c.y;
    }
}

TEST_F(SelectColor, AktColorChoosesTheCellOfItsColourAndReadsItBack) {
    TSelectColor picker;
    EXPECT_EQ(picker.size(), QSize(200, 50));
    EXPECT_EQ(picker.selectedCell(), 0);
    EXPECT_EQ(picker.AktColor(), QColor(Qt::black));
    const std::vector<QColor> table = {
        QColor(0, 0, 0),       QColor(128, 0, 0),   QColor(0, 128, 0),   QColor(128, 128, 0),
        QColor(0, 0, 128),     QColor(128, 0, 128), QColor(0, 128, 128), QColor(192, 192, 192),
        QColor(128, 128, 128), QColor(255, 0, 0),   QColor(0, 255, 0),   QColor(255, 255, 0),
        QColor(0, 0, 255),     QColor(255, 0, 255), QColor(0, 255, 255), QColor(255, 255, 255),
    };
    for (int n = 15; n >= 0; --n) {
        picker.SetAktColor(table[static_cast<std::size_t>(n)]);
        EXPECT_EQ(picker.selectedCell(), n);
        EXPECT_EQ(picker.AktColor(), table[static_cast<std::size_t>(n)]);
    }
    picker.SetAktColor(QColor(1, 2, 3));
    EXPECT_EQ(picker.selectedCell(), 0) << "a colour outside the table";
    EXPECT_EQ(picker.AktColor(), QColor(Qt::black));
}

TEST_F(SelectColor, APressChoosesACellAndTellsTheOwnerButARightClickDoesNothing) {
    TSelectColor picker;
    struct Press {
        Qt::MouseButton button;
        Qt::KeyboardModifiers shift;
        int x, y;
    };
    std::vector<Press> presses;
    picker.OnMouseDown = [&](TSelectColor&, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                             int y) {
        presses.push_back({button, shift, x, y});
    };
    // Every press is released again: QTest keeps the buttons it pressed down for later tests.
    QTest::mousePress(&picker, Qt::RightButton, Qt::NoModifier, QPoint(130, 40));
    EXPECT_EQ(picker.selectedCell(), 0);
    EXPECT_TRUE(presses.empty());
    QTest::mouseRelease(&picker, Qt::RightButton, Qt::NoModifier, QPoint(130, 40));

    QTest::mousePress(&picker, Qt::LeftButton, Qt::ShiftModifier, QPoint(130, 40));
    EXPECT_EQ(picker.selectedCell(), 13);
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].button, Qt::LeftButton);
    EXPECT_EQ(presses[0].shift, Qt::ShiftModifier);
    EXPECT_EQ(presses[0].x, 130);
    EXPECT_EQ(presses[0].y, 40);
    QTest::mouseRelease(&picker, Qt::LeftButton, Qt::NoModifier, QPoint(130, 40));

    QTest::mousePress(&picker, Qt::MiddleButton, Qt::NoModifier, QPoint(30, 5));
    EXPECT_EQ(picker.selectedCell(), 1);
    EXPECT_EQ(presses.size(), 2u);
    QTest::mouseRelease(&picker, Qt::MiddleButton, Qt::NoModifier, QPoint(30, 5));

    // The owner sets black again after the user chose another cell: black is chosen again.
    picker.SetAktColor(QColor(Qt::black));
    EXPECT_EQ(picker.selectedCell(), 0);
}

TEST_F(SelectColor, TheChosenCellIsFramedSunkenAndCrossed) {
    TSelectColor picker;
    QPalette palette = picker.palette();
    palette.setColor(QPalette::Button, QColor(220, 220, 220));
    palette.setColor(QPalette::Light, QColor(255, 255, 255));
    palette.setColor(QPalette::Dark, QColor(100, 100, 100));
    picker.setPalette(palette);
    picker.SetAktColor(QColor(0, 0, 128));  // cell 4: x 100..124, y 0..24
    picker.show();
    const QImage image = picker.grab().toImage();
    dialogs_test::saveScreenshot(&picker, "select_color");
    auto at = [&](int x, int y) { return QColor(image.pixel(x, y)); };

    // An unchosen cell (3): raised frame, two pixels of face, then its colour.
    EXPECT_EQ(at(75, 0), QColor(255, 255, 255));
    EXPECT_EQ(at(75, 10), QColor(255, 255, 255));
    EXPECT_EQ(at(99, 10), QColor(100, 100, 100));
    EXPECT_EQ(at(80, 24), QColor(100, 100, 100));
    EXPECT_EQ(at(76, 10), QColor(220, 220, 220));
    EXPECT_EQ(at(77, 10), QColor(220, 220, 220));
    EXPECT_EQ(at(78, 10), QColor(128, 128, 0));

    // The chosen cell: black, sunken, two pixels of face, its colour, and the inverted cross.
    EXPECT_EQ(at(100, 10), QColor(0, 0, 0));
    EXPECT_EQ(at(124, 10), QColor(0, 0, 0));
    EXPECT_EQ(at(101, 10), QColor(100, 100, 100));
    EXPECT_EQ(at(123, 10), QColor(255, 255, 255));
    EXPECT_EQ(at(102, 10), QColor(220, 220, 220));
    EXPECT_EQ(at(103, 10), QColor(220, 220, 220));
    EXPECT_EQ(at(104, 10), QColor(0, 0, 128));
    const QColor inverted(255, 255, 127);
    // Filled rectangle 104..120: the cross runs from 107 to 116 on both diagonals.
    EXPECT_EQ(at(104, 4), QColor(0, 0, 128));
    EXPECT_EQ(at(107, 107 - 100), inverted);
    EXPECT_EQ(at(110, 10), inverted);
    EXPECT_EQ(at(116, 16), inverted);
    EXPECT_EQ(at(117, 17), QColor(0, 0, 128)) << "the line's last pixel stays off";
    EXPECT_EQ(at(117, 7), inverted);
    EXPECT_EQ(at(108, 16), inverted);
    EXPECT_EQ(at(107, 17), QColor(0, 0, 128));
    EXPECT_EQ(at(108, 10), QColor(0, 0, 128));
}

}  // namespace
}  // namespace foundation::controls
