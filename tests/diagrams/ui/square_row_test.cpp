// The status-square row: its fixed width per line, the squares' colours and signs, hints and
// double clicks by position, presses only while the system is open, and screenshots.
#include "diagrams/ui/items/square_row.h"

#include "../line_fixture_list.h"
#include "dia_ui_support.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "measuring/line/dline.h"
#include "measuring/line/value_record.h"

#include <QApplication>

namespace {

using namespace diagrams;
using namespace diagrams::ui;
using namespace diagrams_test;
using measuring::line::TDLine;

// 800 days in seconds, 69,120,000, which fits into 32 bits.
constexpr std::int32_t kSquareT0 = 800 * 86400;

// The three lines share the limits 10 and 30, so a test picks a state by its sample: 40 is above,
// 5 is below and 20 is inside.
class SquareRowTest : public DiagramUiTest {
protected:
    void SetUp() override {
        DiagramUiTest::SetUp();
        for (int i = 0; i < 3; ++i) {
            lines.line(i)->kanalRecord()->setLowerLimit(10);
            lines.line(i)->kanalRecord()->setUpperLimit(30);
        }
    }
    // Lines are added between InitAddALine and DoneAddALine, and the tests check the row's size
    // after the closing call.
    void showAll(tSquareView& row) {
        row.InitAddALine();
        for (int i = 0; i < 3; ++i)
            row.AddALine(lines.line(i));
        row.DoneAddALine();
    }
    // The middle of square i's filled part, away from the sign.
    static QColor squareColour(tSquareView& row, int i) { return row.renderImage().pixelColor(i * 30 + 4, 26); }
    FixtureLines lines{3};
};

TEST_F(SquareRowTest, ARowIsThirtyPixelsASquareAndCannotBeResized) {
    tSquareView row;
    EXPECT_EQ(row.size(), QSize(30, 30));
    EXPECT_FALSE(row.Sizeable);
    EXPECT_FALSE(row.ReportStatusChanged());
    showAll(row);
    // Three squares share their borders and one closing pixel is added: 3 * 30 + 1 = 91. Minimum
    // and maximum width are equal, which is what fixes the size.
    EXPECT_EQ(row.size(), QSize(91, 30));
    EXPECT_EQ(row.GetMinWidth(), 91);
    EXPECT_EQ(row.GetMaxWidth(), 91);
    EXPECT_EQ(row.GetMinHeight(), 30);
    row.InitAddALine();
    for (int i = 0; i < 3; ++i)
        row.deleteALine(lines.line(i));
    row.DoneAddALine();
    // An empty row keeps the width of one square, 30, and does not shrink to the 0 * 30 + 1 = 1
    // that the formula for filled rows would give.
    EXPECT_EQ(row.size(), QSize(30, 30));
    EXPECT_EQ(row.GetMaxWidth(), 30);
    EXPECT_EQ(row.GetHbText(), QString());
}

TEST_F(SquareRowTest, SquaresTakeTheColoursOfTheirNewestSample) {
    tSquareView row;
    showAll(row);
    EXPECT_EQ(squareColour(row, 0), kButtonFace) << "no samples";
    addSample(*lines.line(0), kSquareT0, 40);  // above the upper limit
    addSample(*lines.line(1), kSquareT0, 5);   // below the lower limit
    addSample(*lines.line(2), kSquareT0, 20);
    EXPECT_EQ(squareColour(row, 0), QColor(255, 0, 0));
    EXPECT_EQ(squareColour(row, 1), QColor(0, 0, 255));
    // A value inside the limits looks the same as a line without samples.
    EXPECT_EQ(squareColour(row, 2), kButtonFace);
    // A sensor-broken value: grey whatever the limits say.
    addSample(*lines.line(0), kSquareT0 + 60, foundation::time::kNoValue);
    EXPECT_EQ(squareColour(row, 0), QColor(128, 128, 128));
    // The shared border and the frame are black.
    const QImage image = row.renderImage();
    // Borders lie on multiples of 30. Column 30 is shared by squares 0 and 1, and column 90 is the
    // last one of the 91-pixel row.
    EXPECT_EQ(image.pixelColor(30, 15), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(90, 15), QColor(Qt::black));
}

TEST_F(SquareRowTest, TheSignIsWrittenInTheSquaresTextColour) {
    tSquareView row;
    showAll(row);
    lines.line(0)->SetSignChar(QStringLiteral("ABCD"));
    addSample(*lines.line(0), kSquareT0, 40);
    const QImage image = row.renderImage();
    int white = 0;
    // The scanned area stays between the borders at columns 0 and 30. Pure white pixels are
    // counted against a low threshold instead of comparing a picture, since letter shapes and
    // smoothed edges depend on the installed font.
    for (int y = 7; y < 22; ++y)
        for (int x = 1; x < 30; ++x) white += image.pixelColor(x, y) == QColor(Qt::white) ? 1 : 0;
    EXPECT_GT(white, 10) << "white letters on red";
    dialogs_test::saveScreenshot(&row, QStringLiteral("square_row_sign"));
}

TEST_F(SquareRowTest, HintsAndDoubleClicksFindTheSquareUnderThePoint) {
    ScopedAccounts accounts;
    tSquareView row;
    showAll(row);
    // 45 / 30 gives index 1, the second square. At x = 90 the index would be 3, past the last
    // line, although that pixel column still belongs to the widget.
    EXPECT_EQ(row.GetHint(QPoint(45, 10)), TDLineView(*lines.line(1)).getErstelletext(3087));
    EXPECT_EQ(row.GetHint(QPoint(90, 10)), QString()) << "beyond the last square";
    std::vector<std::pair<int, TDLine*>> calls;
    row.SetsvDblClick([&](tSquareView&, std::int32_t index, TDLine& line) { calls.emplace_back(index, &line); });
    doubleClick(&row, QPoint(45, 10));
    doubleClick(&row, QPoint(90, 10));
    // Two double clicks were sent but one call is expected, because the point at x = 90 has no
    // line to report.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, 1);
    EXPECT_EQ(calls[0].second, lines.line(1));

    // Presses count only while the system is open; the hint waits while a press is held.
    accounts.accounts->open = false;
    press(&row, QPoint(10, 10));
    EXPECT_FALSE(row.mousePressed());
    accounts.accounts->open = true;
    press(&row, QPoint(10, 10));
    EXPECT_TRUE(row.mousePressed());
    // Cleared first, so that an empty tooltip after the move proves that the held button kept the
    // hint back.
    row.setToolTip({});
    moveTo(&row, QPoint(45, 10), Qt::LeftButton);
    EXPECT_EQ(row.toolTip(), QString());
    release(&row, QPoint(45, 10));
    EXPECT_FALSE(row.mousePressed());
    // The same position as before, now without a button, brings the hint of square 1.
    moveTo(&row, QPoint(45, 10));
    EXPECT_EQ(row.toolTip(), TDLineView(*lines.line(1)).getErstelletext(3087));
}

TEST_F(SquareRowTest, ScreenshotsOfEachState) {
    tSquareView row;
    FixtureLines more{6};
    row.InitAddALine();
    // From left to right: inside the limits, above, below, sensor broken and inside again. The
    // sixth line gets no sample and shows the state without data.
    const double values[] = {20, 40, 5, foundation::time::kNoValue, 20, 20};
    for (int i = 0; i < 6; ++i) {
        TDLine* line = more.line(i);
        line->kanalRecord()->setLowerLimit(10);
        line->kanalRecord()->setUpperLimit(30);
        line->SetSignChar(QStringLiteral("T%1").arg(i + 1));
        if (i < 5)
            addSample(*line, kSquareT0, values[i]);
        row.AddALine(line);
    }
    row.DoneAddALine();
    row.show();
    dialogs_test::saveScreenshot(&row, QStringLiteral("square_row_states"));
}

}  // namespace
